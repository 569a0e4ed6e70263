// Cell texts and the stream writer shared by the CSV and HTML report builders.
#include "engine/plugins/report/br_report_builder_p.h"

#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/decimal_text.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>
#include <velkano/syncio.h>

#include "engine/be_engine_p.h"

namespace br_report_builder {

namespace {

// Adds the axis's units after a single space, so "12" with the units "pcs" becomes "12 pcs". Null
// or empty units add nothing, not even the space.
void appendUnits(const BR_REPORT_AXIS *ax, std::string *text) {
  const char *units = BR_Report_Axis_GetUnits(ax);
  if (units && *units) {
    *text += ' ';
    *text += units;
  }
}

}  // namespace

int cellText(const BR_REPORT_AXIS *ax, BR_REPORT_DATAFIELD *df, const CellFormat &fmt,
             CellText *out) {
  // The builders reuse one CellText for a whole table. Without this reset an empty cell would show
  // the text or the sign of the cell before it.
  out->text.clear();
  out->negativeValue = false;
  const int type = BR_Report_Axis_GetDataType(ax);
  // Depends on the axis alone, so it is set even when the cell has no amount.
  out->isValue = type == BR_REPORT_DATATYPE_VALUE;
  switch (type) {
  case BR_REPORT_DATATYPE_INT:
    out->text = std::to_string(BR_Report_DataField_GetDataAsInt(df));
    appendUnits(ax, &out->text);
    return 0;
  case BR_REPORT_DATATYPE_STRING: {
    const char *s = BR_Report_DataField_GetData(df);
    if (s)
      out->text = s;
    return 0;
  }
  case BR_REPORT_DATATYPE_DATE: {
    const VELK_DATE *d = BR_Report_DataField_GetDataAsDate(df);
    // A cell without a date stays empty and counts as success.
    if (d == nullptr)
      return 0;
    const char *tmpl = (fmt.dateFormat && *fmt.dateFormat)
                           ? fmt.dateFormat
                           : VELK_I18N_Translate("brindor", "YYYY/MM/DD");
    velk::BufferPtr buf = velk::newBuffer(64);
    const int rv = VELK_Date_toStringWithTemplate(d, tmpl, buf.get());
    if (rv < 0)
      return rv;
    out->text = VELK_Buffer_GetStart(buf.get());
    return 0;
  }
  case BR_REPORT_DATATYPE_VALUE: {
    const STV_VALUE *v = BR_Report_DataField_GetDataAsValue(df);
    if (v == nullptr)
      return 0;
    velk::BufferPtr buf = velk::newBuffer(64);
    if (fmt.localNumbers)
      STV_Value_toLocalHumanReadableString(v, buf.get(), fmt.precision);
    else
      STV_Value_toHumanReadableString(v, buf.get(), fmt.precision);
    out->text = VELK_Buffer_GetStart(buf.get());
    // Grouping has to happen before the units are added, so that groupDigits is given nothing but
    // the number.
    if (fmt.groupSeparator)
      out->text = velk::groupDigits(out->text, fmt.groupSeparator);
    // Taken from the amount itself, so it does not depend on how the text was formatted or
    // rounded.
    out->negativeValue = STV_Value_IsNegative(v);
    appendUnits(ax, &out->text);
    return 0;
  }
  default:
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unhandled data type [%d]", type);
    return 0;
  }
}

// After the first failure further pieces are dropped and the first code is kept. Callers can
// therefore write many pieces in a row and ask result() once at the end of a row or table.
void Writer::put(const char *text) {
  if (rv_ < 0)
    return;
  const int rv = VELK_SyncIo_WriteString(io_, text);
  if (rv < 0)
    rv_ = rv;
}

}  // namespace br_report_builder
