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

// The decimal and date views: each a cached object of the cell (member), valid while the
// cell's data type is its type.
template <typename T>
struct CachedView {
  T *BR_REPORT_DATAFIELD::*member;
  int dataType;
  T *(*fromString)(const char *);
  T *(*dup)(const T *);
  void (*free)(T *);
};
const CachedView<STV_VALUE> kValueView{&BR_REPORT_DATAFIELD::dataAsValue, BR_REPORT_DATATYPE_VALUE,
                                       STV_Value_fromString, STV_Value_dup, STV_Value_free};
const CachedView<VELK_DATE> kDateView{&BR_REPORT_DATAFIELD::dataAsDate, BR_REPORT_DATATYPE_DATE,
                                      VELK_Date_fromString, VELK_Date_dup, VELK_Date_free};

// Sets the cell to a copy of v with the text of it (NULL: no text and no view). v may be the
// cell's own view: it is copied before the old view goes.
template <typename T>
void setView(BR_REPORT_DATAFIELD *df, const CachedView<T> &view, const T *v, const char *text) {
  T *copy = v ? view.dup(v) : nullptr;
  setText(df, v ? text : nullptr);
  view.free(df->*view.member);
  df->*view.member = copy;
  df->dataType = view.dataType;
}

// The view of the cell, read from its text and cached on first use; NULL without a text or
// for a text that does not read as one.
template <typename T>
const T *viewOf(BR_REPORT_DATAFIELD *df, const CachedView<T> &view) {
  if (df->dataType == view.dataType && df->*view.member)
    return df->*view.member;
  if (df->data == nullptr)
    return nullptr;
  T *v = view.fromString(df->data);
  if (v == nullptr)
    return nullptr;
  view.free(df->*view.member);
  df->*view.member = v;
  df->dataType = view.dataType;
  return v;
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
  velk::BufferPtr buf = velk::newBuffer(64);
  if (value)
    STV_Value_toString(value, buf.get());
  setView(df, kValueView, value, VELK_Buffer_GetStart(buf.get()));
}

const STV_VALUE *BR_Report_DataField_GetDataAsValue(BR_REPORT_DATAFIELD *df) {
  VELK_ASSERT(df);
  return viewOf(df, kValueView);
}

void BR_Report_DataField_SetDataAsDate(BR_REPORT_DATAFIELD *df, const VELK_DATE *date) {
  VELK_ASSERT(df);
  setView(df, kDateView, date, date ? VELK_Date_GetString(date) : nullptr);
}

const VELK_DATE *BR_Report_DataField_GetDataAsDate(BR_REPORT_DATAFIELD *df) {
  VELK_ASSERT(df);
  return viewOf(df, kDateView);
}
