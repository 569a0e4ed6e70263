// The HTML table report builder. Texts from the report are escaped, so that names from the
// book cannot add mark-up to the page.
#include <engine/plugins/report/htmlbase/htmlbase.h>

#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_data.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <engine/lib/exchange/report/br_report_datapair.h>
#include <engine/lib/exchange/report/br_report_outfile.h>
#include <engine/plugins/report/htmlbase/br_report_cfg_htmlbase.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/plugins/report/br_report_builder_p.h"

using br_report_builder::CellText;
using br_report_builder::Writer;

// Replaces the five characters with a special meaning in HTML, each looked at once, so the
// ampersands it inserts are not escaped again: "R&D" grows from 3 to 7 characters. Null gives an
// empty text. As both kinds of quotes are covered, the result also fits inside an attribute value.
std::string BR_Report_HtmlEscape(const char *text) {
  std::string out;
  for (const char *p = text ? text : ""; *p; p++) {
    switch (*p) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out += *p;
    }
  }
  return out;
}

namespace {

bool isSet(const char *s) { return s && *s; }

}  // namespace

// Leaves the document's body open. Whoever calls this has to write the closing tags after the
// content, as BR_Report_Builder_HtmlBase_toSio does.
void br_report_builder::writeHtmlPrologue(Writer &w, const char *title) {
  w.put("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n");
  w.put("<html>\n<head>\n");
  w.put("<meta name=\"generator\" content=\"Brindor\" />\n");
  w.put("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf8\" />\n");
  if (isSet(title))
    w.put("<title>" + BR_Report_HtmlEscape(title) + "</title>\n");
  w.put("</head>\n<body>\n");
}

namespace {

// The options hold widths for the first four columns only. From the fifth column on the result is
// 0, which the header row takes as no width given.
int columnWidth(const BR_REPORT_CFG_HTMLBASE *o, int column) {
  switch (column) {
  case 0: return BR_Report_Cfg_HtmlBase_GetColumnWidth0(o);
  case 1: return BR_Report_Cfg_HtmlBase_GetColumnWidth1(o);
  case 2: return BR_Report_Cfg_HtmlBase_GetColumnWidth2(o);
  case 3: return BR_Report_Cfg_HtmlBase_GetColumnWidth3(o);
  default: return 0;
  }
}

// Writes the header row and then one row for each data pair, matching fields to axes by position.
// Write failures collect in the Writer, formatting failures are returned at once.
int writeTable(Writer &w, BR_REPORT_DATA *rd, const BR_REPORT_CFG_HTMLBASE *o) {
  BR_REPORT_AXIS_LIST *axes = BR_Report_Data_GetAxisList(rd);
  BR_REPORT_DATAPAIR_LIST *rows = BR_Report_Data_GetDataPairList(rd);
  VELK_ASSERT(axes);
  VELK_ASSERT(rows);
  const uint32_t flags = BR_Report_Cfg_HtmlBase_GetFlags(o);
  const int border = BR_Report_Cfg_HtmlBase_GetBorderWidth(o);
  // A border width below 1 leaves the attribute out altogether.
  w.put(border >= 1 ? "<table border=\"" + std::to_string(border) + "\">" : std::string("<table>"));
  w.put("<tr>");
  // Counts along with the axes, since an axis does not supply its own column number here.
  int column = 0;
  for (BR_REPORT_AXIS *ax = BR_Report_Axis_List_First(axes); ax;
       ax = BR_Report_Axis_List_Next(ax), column++) {
    w.put("<th");
    const int width = columnWidth(o, column);
    if (width > 0)
      w.put(" width=\"" + std::to_string(width) + "\"");
    w.put(">" + BR_Report_HtmlEscape(BR_Report_Axis_GetLabel(ax)) + "</th>");
  }
  w.put("</tr>\n");
  // The group separator is a no-break space, which keeps a browser from wrapping an amount between
  // its digit groups. Without the flag it is null and the digits stay together.
  const br_report_builder::CellFormat fmt{BR_Report_Cfg_HtmlBase_GetDateFormat(o),
                                          BR_Report_Cfg_HtmlBase_GetValuePrecision(o),
                                          (flags & BR_REPORT_HTMLBASE_FLAGS_LOCALNUMBERS) != 0,
                                          (flags & BR_REPORT_HTMLBASE_FLAGS_GROUPDIGITS) ? "\u00a0" : nullptr};
  CellText cell;
  for (BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_List_First(rows); dp;
       dp = BR_Report_DataPair_List_Next(dp)) {
    w.put("<tr>");
    BR_REPORT_AXIS *ax = BR_Report_Axis_List_First(axes);
    BR_REPORT_DATAFIELD *df = BR_Report_DataField_List_First(BR_Report_DataPair_GetDataFieldList(dp));
    for (; ax && df; ax = BR_Report_Axis_List_Next(ax), df = BR_Report_DataField_List_Next(df)) {
      // Asked from the axis directly, because the cell tag is written before cellText runs; at
      // this point cell still describes the previous cell.
      const bool isValue = BR_Report_Axis_GetDataType(ax) == BR_REPORT_DATATYPE_VALUE;
      w.put(isValue ? "<td align=\"right\">" : "<td>");
      // Returning here leaves the row and the table open, so the output is not usable after a
      // negative result.
      const int rv = br_report_builder::cellText(ax, df, fmt, &cell);
      if (rv < 0)
        return rv;
      // Only amounts can turn red, as cellText resets the negative mark for each cell and sets it
      // for values alone.
      const bool red = (flags & BR_REPORT_HTMLBASE_FLAGS_NEGATIVERED) && cell.negativeValue;
      if (red)
        w.put("<font color=\"red\">");
      // Only the cell's text is escaped. The colour tags around it are written separately,
      // otherwise they would show up as text on the page.
      w.put(BR_Report_HtmlEscape(cell.text.c_str()));
      if (red)
        w.put("</font>");
      w.put("</td>");
    }
    w.put("</tr>\n");
    if (w.result() < 0)
      return w.result();
  }
  w.put("</table>");
  return w.result();
}

}  // namespace

// Writes to a stream that the caller has opened and remains responsible for. Without the document
// flag the result is a fragment, headings and table, that can be placed inside another page.
int BR_Report_Builder_HtmlBase_toSio(VELK_SYNCIO *sio, BR_REPORT_DATA *reportData,
                                     const BR_REPORT_CFG_HTMLBASE *options) {
  VELK_ASSERT(sio);
  VELK_ASSERT(reportData);
  VELK_ASSERT(options);
  Writer w(sio);
  const uint32_t flags = BR_Report_Cfg_HtmlBase_GetFlags(options);
  const char *title = BR_Report_Data_GetTitle(reportData);
  const char *subTitle = BR_Report_Data_GetSubTitle(reportData);
  if (flags & BR_REPORT_HTMLBASE_FLAGS_DOCUMENT)
    br_report_builder::writeHtmlPrologue(w, title);
  // Independent of the document flag: with both set, the title appears in the page head and again
  // as a heading.
  if (flags & BR_REPORT_HTMLBASE_FLAGS_TITLES) {
    if (isSet(title))
      w.put("<h1>" + BR_Report_HtmlEscape(title) + "</h1>\n");
    if (isSet(subTitle))
      w.put("<h2>" + BR_Report_HtmlEscape(subTitle) + "</h2>\n");
  }
  // Also reports a failure from the prologue or the headings, because all of them go through the
  // same Writer.
  const int rv = writeTable(w, reportData, options);
  if (rv < 0)
    return rv;
  // Has to test the same flag as the prologue, so that the tags opened there are closed here.
  if (flags & BR_REPORT_HTMLBASE_FLAGS_DOCUMENT)
    w.put("</body>\n</html>\n");
  return w.result();
}

// The file version of the stream builder: open, write, commit, each step running only if the one
// before returned 0. A single log message covers a failure in whichever step it happened.
int BR_Report_Builder_HtmlBase(const char *fileName, BR_REPORT_DATA *reportData,
                               const BR_REPORT_CFG_HTMLBASE *options) {
  br_report::OutFile out(fileName ? fileName : "");
  int rv = out.open();
  if (rv == 0)
    rv = BR_Report_Builder_HtmlBase_toSio(out.stream(), reportData, options);
  if (rv == 0)
    rv = out.commit();
  if (rv < 0)
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the HTML output file (%d)", rv);
  return rv;
}
