// Report cells: a text with cached integer, decimal and date views.
#include <engine/lib/exchange/report/br_report_datafield.h>

#include <cstdio>
#include <string>

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/init.h>

#include "engine/lib/exchange/report/br_report_datafield_p.h"
#include "recgen_forms.h"

namespace {

void setText(BR_REPORT_DATAFIELD *df, const char *text) {
  RecGen_StrFree(df->data);
  df->data = RecGen_StrDup(text);
}

void clearExtraData(BR_REPORT_DATAFIELD *df) {
  STV_Value_free(df->dataAsValue);
  df->dataAsValue = nullptr;
  VELK_Date_free(df->dataAsDate);
  df->dataAsDate = nullptr;
  df->dataType = 0;
}

}  // namespace

void BR_Report_DataField_SetData(BR_REPORT_DATAFIELD *df, const char *text) {
  VELK_ASSERT(df);
  setText(df, text);
  clearExtraData(df);
}

void BR_Report_DataField_SetDataAsInt(BR_REPORT_DATAFIELD *df, int v) {
  VELK_ASSERT(df);
  setText(df, std::to_string(v).c_str());
  df->dataAsInt = v;
  df->dataType = BR_REPORT_DATATYPE_INT;
}

int BR_Report_DataField_GetDataAsInt(BR_REPORT_DATAFIELD *df) {
  VELK_ASSERT(df);
  if (df->dataType == BR_REPORT_DATATYPE_INT)
    return df->dataAsInt;
  int v = 0;
  if (df->data == nullptr || sscanf(df->data, "%i", &v) != 1)
    return 0;
  df->dataAsInt = v;
  df->dataType = BR_REPORT_DATATYPE_INT;
  return v;
}

void BR_Report_DataField_SetDataAsValue(BR_REPORT_DATAFIELD *df, const STV_VALUE *value) {
  VELK_ASSERT(df);
  STV_Value_free(df->dataAsValue);
  df->dataAsValue = nullptr;
  if (value) {
    velk::BufferPtr buf = velk::newBuffer(64);
    STV_Value_toString(value, buf.get());
    setText(df, VELK_Buffer_GetStart(buf.get()));
    df->dataAsValue = STV_Value_dup(value);
  } else {
    setText(df, nullptr);
  }
  df->dataType = BR_REPORT_DATATYPE_VALUE;
}

const STV_VALUE *BR_Report_DataField_GetDataAsValue(BR_REPORT_DATAFIELD *df) {
  VELK_ASSERT(df);
  if (df->dataType == BR_REPORT_DATATYPE_VALUE && df->dataAsValue)
    return df->dataAsValue;
  if (df->data == nullptr)
    return nullptr;
  STV_VALUE *v = STV_Value_fromString(df->data);
  if (v == nullptr)
    return nullptr;
  STV_Value_free(df->dataAsValue);
  df->dataAsValue = v;
  df->dataType = BR_REPORT_DATATYPE_VALUE;
  return v;
}

void BR_Report_DataField_SetDataAsDate(BR_REPORT_DATAFIELD *df, const VELK_DATE *date) {
  VELK_ASSERT(df);
  VELK_Date_free(df->dataAsDate);
  df->dataAsDate = nullptr;
  if (date) {
    setText(df, VELK_Date_GetString(date));
    df->dataAsDate = VELK_Date_dup(date);
  } else {
    setText(df, nullptr);
  }
  df->dataType = BR_REPORT_DATATYPE_DATE;
}

const VELK_DATE *BR_Report_DataField_GetDataAsDate(BR_REPORT_DATAFIELD *df) {
  VELK_ASSERT(df);
  if (df->dataType == BR_REPORT_DATATYPE_DATE && df->dataAsDate)
    return df->dataAsDate;
  if (df->data == nullptr)
    return nullptr;
  VELK_DATE *d = VELK_Date_fromString(df->data);
  if (d == nullptr)
    return nullptr;
  VELK_Date_free(df->dataAsDate);
  df->dataAsDate = d;
  df->dataType = BR_REPORT_DATATYPE_DATE;
  return d;
}
