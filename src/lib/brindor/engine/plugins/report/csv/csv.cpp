// The CSV report builder. Every cell is quoted, and quotes inside it are doubled, so that
// separators, quotes and line breaks in texts from the book keep the table's shape.
#include <engine/plugins/report/csv/csv.h>

#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_data.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <engine/lib/exchange/report/br_report_datapair.h>
#include <engine/lib/exchange/report/br_report_outfile.h>
#include <engine/plugins/report/csv/br_report_cfg_csv.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/plugins/report/br_report_builder_p.h"

using br_report_builder::CellText;
using br_report_builder::Writer;

namespace {

// Puts the text between quotes and writes each inner quote twice: the 3 characters a"b become the
// 6 characters "a""b". A null text gives an empty quoted cell, so the column is still there.
std::string quoted(const char *text) {
  std::string out = "\"";
  for (const char *p = text ? text : ""; *p; p++) {
    if (*p == '"')
      out += '"';
    out += *p;
  }
  out += '"';
  return out;
}

// Writes the header line from the axis labels, then one line for each data pair. The axes define
// the column order, and the fields of a row are matched to them by position.
int writeReport(Writer &w, BR_REPORT_DATA *rd, const BR_REPORT_CFG_CSV *options) {
  BR_REPORT_AXIS_LIST *axes = BR_Report_Data_GetAxisList(rd);
  BR_REPORT_DATAPAIR_LIST *rows = BR_Report_Data_GetDataPairList(rd);
  VELK_ASSERT(axes);
  VELK_ASSERT(rows);
  for (BR_REPORT_AXIS *ax = BR_Report_Axis_List_First(axes); ax; ax = BR_Report_Axis_List_Next(ax)) {
    // The separator goes in front of every label but the first, so the line does not end with one.
    if (ax != BR_Report_Axis_List_First(axes))
      w.put(";");
    w.put(quoted(BR_Report_Axis_GetLabel(ax)));
  }
  w.put("\n");
  // Bit 0x01 of the flags selects local number formatting. The group separator is not given and
  // keeps its null default, so amounts are written without digit grouping.
  const br_report_builder::CellFormat fmt{BR_Report_Cfg_Csv_GetDateFormat(options),
                                          BR_Report_Cfg_Csv_GetValuePrecision(options),
                                          (BR_Report_Cfg_Csv_GetFlags(options) & 0x01) != 0};
  CellText cell;
  for (BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_List_First(rows); dp;
       dp = BR_Report_DataPair_List_Next(dp)) {
    BR_REPORT_AXIS *ax = BR_Report_Axis_List_First(axes);
    BR_REPORT_DATAFIELD *df = BR_Report_DataField_List_First(BR_Report_DataPair_GetDataFieldList(dp));
    // Axes and fields advance together and the shorter list ends the row. With 3 axes and 2 fields
    // the line has 2 cells and 1 separator.
    for (; ax && df; ax = BR_Report_Axis_List_Next(ax), df = BR_Report_DataField_List_Next(df)) {
      // A cell that cannot be formatted stops the report in mid-line; the caller then does not
      // commit the file.
      const int rv = br_report_builder::cellText(ax, df, fmt, &cell);
      if (rv < 0)
        return rv;
      w.put(quoted(cell.text.c_str()));
      // Looks ahead in both lists, because a further cell follows only if both have another entry.
      if (BR_Report_Axis_List_Next(ax) && BR_Report_DataField_List_Next(df))
        w.put(";");
    }
    w.put("\n");
    // Checked once for each row, so a failing stream does not keep a long report running to its
    // end.
    if (w.result() < 0)
      return w.result();
  }
  return w.result();
}

}  // namespace

int BR_Report_Builder_Csv(const char *fileName, BR_REPORT_DATA *reportData,
                          const BR_REPORT_CFG_CSV *options) {
  VELK_ASSERT(reportData);
  VELK_ASSERT(options);
  br_report::OutFile out(fileName ? fileName : "");
  int rv = out.open();
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to open the CSV output file (%d)", rv);
    return rv;
  }
  Writer w(out.stream());
  rv = writeReport(w, reportData, options);
  // The commit depends on a complete report. After a failure it is left out, and the result of the
  // commit itself becomes the final result.
  if (rv == 0)
    rv = out.commit();
  if (rv < 0)
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the CSV output file (%d)", rv);
  return rv;
}
