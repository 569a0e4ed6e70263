// The HTML split report: per account group a table of deposit, withdrawal and balance per
// account, built on the first-generation report model and the HTML table builder.
#include <engine/lib/exchange/report/br_report.h>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book_report.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_split_fns.h>
#include <engine/lib/exchange/report/br_report_cfg.h>
#include <engine/lib/exchange/report/br_report_data.h>
#include <engine/plugins/report/htmlbase/br_report_cfg_htmlbase.h>
#include <engine/plugins/report/htmlbase/htmlbase.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/syncio.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_book_report_p.h"
#include "engine/plugins/report/br_report_builder_p.h"

namespace {

struct Section {
  uint32_t flag;
  int accountGroup;
  bool negate;
  const char *headingKey;
};

// In the order the document shows them.
constexpr Section kSections[] = {
    {BR_REPORT_SPLIT_ASSETS, 0, false, "REPORT_HEADER|Assets"},
    {BR_REPORT_SPLIT_LIABILITIES, 1, true, "REPORT_HEADER|Liabilities"},
    {BR_REPORT_SPLIT_INCOME, 3, true, "REPORT_HEADER|Income"},
    {BR_REPORT_SPLIT_EXPENSE, 4, false, "REPORT_HEADER|Expense"},
    {BR_REPORT_SPLIT_EQUITY, 2, false, "REPORT_HEADER|Equity"},
};

int writeSection(BE_BOOK *book, const BE_SPLIT_LIST *splits, const Section &section,
                 bool sumParents, VELK_SYNCIO *stream) {
  br::ReportDataPtr data(BR_Report_Data_new());
  BR_Report_Data_SetSubTitle(data.get(), VELK_I18N_Translate("brindor", section.headingKey));
  br::ReportCfgPtr cfg(BR_Report_Cfg_new());
  if (section.negate)
    BR_Report_Cfg_AddFlags(cfg.get(), BR_REPORT_CFG_FLAGS_NEGATE);
  BR_Report_Cfg_SetColumnList(cfg.get(), BE_Split_CreateReportColumnList());
  BE_Book_Report_CreateColumns(book, cfg.get(), data.get());

  // Only the sums per account are shown: the splits of the section are summed where they
  // stand, without copies or a row per split.
  auto inSection = [&section](const BE_SPLIT *sp) {
    return BE_AccountType_GetGroup(BE_Split_GetTmpAccountType(sp)) == section.accountGroup;
  };
  if (sumParents) {
    const int rv = be_book_report_detail::sumSplitsRolledUp(book, data.get(), cfg.get(), splits, inSection);
    if (rv < 0)
      return rv;
  } else {
    be_book_report_detail::sumSplitsPerAccount(data.get(), cfg.get(), splits, inSection);
  }

  BE_Book_Report_ToFlatCategoryList(book, data.get(), BE_BOOK_REPORT_FLAT_DEPOSIT |
                                                          BE_BOOK_REPORT_FLAT_WITHDRAWAL |
                                                          BE_BOOK_REPORT_FLAT_BALANCE);
  BR_Report_Data_SortValueByIdx(data.get(), 0, 3);
  BR_Report_Data_AdjustAxisRange(data.get(), 1);

  br::ReportCfgHtmlBasePtr options(BR_Report_Cfg_HtmlBase_new());
  BR_Report_Cfg_HtmlBase_SetFlags(options.get(), BR_REPORT_HTMLBASE_FLAGS_LOCALNUMBERS |
                                                     BR_REPORT_HTMLBASE_FLAGS_TITLES |
                                                     BR_REPORT_HTMLBASE_FLAGS_NEGATIVERED);
  BR_Report_Cfg_HtmlBase_SetBorderWidth(options.get(), 1);
  const int rv = BR_Report_Builder_HtmlBase_toSio(stream, data.get(), options.get());
  if (rv < 0)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Error building file (%d)", rv);
  return rv;
}

}  // namespace

int BR_Report_BuildHtmlSplitReport(BE_BOOK *book, const char *title, const BE_SPLIT_LIST *splits,
                                   uint32_t flags, VELK_SYNCIO *stream) {
  VELK_ASSERT(splits);
  VELK_ASSERT(stream);
  br_report_builder::Writer w(stream);
  br_report_builder::writeHtmlPrologue(w, "Brindor Report");
  if (title && *title)
    w.put("<h1>" + BR_Report_HtmlEscape(title) + "</h1>\n");
  if (w.result() < 0)
    return w.result();
  for (const Section &section : kSections) {
    if (!(flags & section.flag))
      continue;
    const int rv = writeSection(book, splits, section, flags & BR_REPORT_SPLIT_SUMPARENTS, stream);
    if (rv < 0)
      return rv;
  }
  w.put("</body>\n</html>\n");
  if (w.result() < 0)
    return w.result();
  return VELK_SyncIo_Flush(stream);
}
