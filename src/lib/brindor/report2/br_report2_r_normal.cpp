// The account graph report: bookings of the named accounts over time, one series per line.
#include <report2/br_report2.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_report2.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_split.h>
#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include "br_report2_lines_p.h"
#include "br_report2_render_p.h"

using namespace br_report2_detail;

int BR_Report2_CreateReport(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const char *pngFileName) {
  br::GraphDataSetPtr ds = newDataSet(settings, BR_Graph_DataSet_DataType_Date, VELK_I18N_Translate("brindor", "Date"));
  const int dateUnits = BR_Report2_Settings_GetDateUnits(settings);
  const Span span = timeSpanOf(settings);
  if (BR_Report2_Settings_GetGraphList(settings)) {
    AccountLines accounts(book, span, currencyOf(settings));
    int rv = accounts.readTree();
    if (rv < 0)
      return rv;
    int level = 1;
    rv = forEachEnabledLine(settings, [&](const BR_REPORT2_SETTINGS_GRAPH *line) {
      br::Report2Ptr report;
      int lineRv = accounts.fill(line, &report);
      if (lineRv == VELK_ERROR_NO_DATA)
        return 0;  // a line without bookings uses no level
      if (lineRv < 0)
        return lineRv;
      BR_Report2_CollapseAllCategories(report.get());
      addTimeSeries(report.get(), ds.get(), dateUnits, line, level++);
      return 0;
    });
    if (rv < 0)
      return rv;
  }
  BR_Report2_SetTimeAxesForSpan(ds.get(), dateUnits, span.first.get(), span.last.get());
  return drawPicture(settings, ds.get(), pngFileName);
}
