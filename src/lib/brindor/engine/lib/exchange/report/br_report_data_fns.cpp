// Report data: rows, filing into the category calendar, axis ranges, column sorts, marks.
#include <engine/lib/exchange/report/br_report_data.h>

#include <strings.h>

#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_category.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <engine/lib/exchange/report/br_report_datapair.h>
#include <engine/lib/exchange/report/br_report_day.h>
#include <engine/lib/exchange/report/br_report_mark.h>
#include <engine/lib/exchange/report/br_report_marks.h>
#include <engine/lib/exchange/report/br_report_month.h>
#include <engine/lib/exchange/report/br_report_year.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"

namespace {

// Adds amount to the bucket's negative sum when it is below zero, else to its positive sum.
template <typename Bucket, typename GetFn, typename SetFn>
void addToSums(Bucket *bucket, const STV_VALUE *amount, GetFn getNeg, GetFn getPos, SetFn setNeg,
               SetFn setPos) {
  // A NULL amount leaves both sums as they are; the caller still files its row, which then counts
  // in no sum.
  if (amount == nullptr)
    return;
  // The sign of each single amount picks the sum, not the running total, so inflow and outflow
  // never cancel: 100, -30 and 20 leave 120 in the positive sum and -30 in the negative one.
  const bool negative = STV_Value_IsNegative(amount);
  STV_VALUE *sum = negative ? getNeg(bucket) : getPos(bucket);
  if (sum == nullptr) {
    // A bucket read from a stored form may lack a sum: it counts as zero.
    (negative ? setNeg : setPos)(bucket, STV_Value_dup(amount));
    // The stored copy already counts this amount, and sum is still NULL here, so going on to the
    // addition below would be wrong.
    return;
  }
  // Changes the sum in place through the pointer the bucket handed out; no setter is called on
  // this path.
  STV_Value_AddValue(sum, amount);
}

// Type is pasted onto the accessor names, so it must be the exact prefix of the bucket's
// functions: BR_Report_Year becomes BR_Report_Year_GetNegAmount and so on. This lets one template
// serve category, year, month and day.
#define ADD_TO_SUMS(Type, bucket, amount)                                                  \
  addToSums(bucket, amount, Type##_GetNegAmount, Type##_GetPosAmount, Type##_SetNegAmount, \
            Type##_SetPosAmount)

// Walks the axis list to the axis at position idx, counted from 0. An index outside the list is a
// caller error and ends in the assertion.
BR_REPORT_AXIS *axisAt(BR_REPORT_DATA *rd, int idx) {
  // A negative index must become NULL here: the loop below would not run for it and the first axis
  // would be returned instead.
  BR_REPORT_AXIS *ax = idx < 0 ? nullptr : BR_Report_Axis_List_First(BR_Report_Data_GetAxisList(rd));
  for (int i = 0; ax && i < idx; i++)
    ax = BR_Report_Axis_List_Next(ax);
  VELK_ASSERT(ax);
  return ax;
}

// The sort parameter carries the column in its upper bits and the direction in bit 0.
int columnOf(int param) { return param >> 1; }
// For example, param 7 means column 3 ascending and param 6 means column 3 descending.
bool ascendingOf(int param) { return (param & 1) != 0; }

// Orders rows by an integer column. A row without the cell counts as 0, so it sorts among the
// zeros instead of at one end as in the other comparisons.
int compareInt(const BR_REPORT_DATAPAIR *a, const BR_REPORT_DATAPAIR *b, int param) {
  auto key = [&](const BR_REPORT_DATAPAIR *dp) {
    BR_REPORT_DATAFIELD *df = BR_Report_DataPair_GetDataField(dp, columnOf(param));
    return df ? BR_Report_DataField_GetDataAsInt(df) : 0;
  };
  const int ka = key(a), kb = key(b);
  // Compared rather than subtracted, since the difference of two distant integers could overflow
  // and flip the order.
  const int r = ka < kb ? -1 : (ka > kb ? 1 : 0);
  return ascendingOf(param) ? r : -r;
}

// Rows without a key compare as the largest (missingLast) or smallest key in ascending order.
template <typename K, typename KeyFn, typename CmpFn>
int compareOptional(const BR_REPORT_DATAPAIR *a, const BR_REPORT_DATAPAIR *b, int param,
                    KeyFn keyOf, CmpFn cmp, bool missingIsLargest) {
  // K is a pointer type. A row without the cell and a cell whose key reads as NULL are treated
  // alike, so cmp only ever sees two real keys.
  BR_REPORT_DATAFIELD *fa = BR_Report_DataPair_GetDataField(a, columnOf(param));
  BR_REPORT_DATAFIELD *fb = BR_Report_DataPair_GetDataField(b, columnOf(param));
  K ka = fa ? keyOf(fa) : nullptr;
  K kb = fb ? keyOf(fb) : nullptr;
  int r;
  // Two missing keys must compare equal; otherwise each would sort after the other and the order
  // would contradict itself.
  if (ka == nullptr && kb == nullptr)
    r = 0;
  else if (ka == nullptr)
    r = missingIsLargest ? 1 : -1;
  else if (kb == nullptr)
    r = missingIsLargest ? -1 : 1;
  else
    r = cmp(ka, kb);
  // The negation also moves the rows without a key: those last in ascending order come first in
  // descending order.
  return ascendingOf(param) ? r : -r;
}

// Rows without a value stand last in ascending order and first in descending order.
int compareValue(const BR_REPORT_DATAPAIR *a, const BR_REPORT_DATAPAIR *b, int param) {
  return compareOptional<const STV_VALUE *>(a, b, param, BR_Report_DataField_GetDataAsValue,
                                            STV_Value_Compare, true);
}

int compareDate(const BR_REPORT_DATAPAIR *a, const BR_REPORT_DATAPAIR *b, int param) {
  return compareOptional<const VELK_DATE *>(a, b, param, BR_Report_DataField_GetDataAsDate,
                                            VELK_Date_Compare, true);
}

// Ignores case, so texts that differ only in case compare equal. Unlike values and dates, missing
// texts stand first in ascending order.
int compareString(const BR_REPORT_DATAPAIR *a, const BR_REPORT_DATAPAIR *b, int param) {
  auto text = [](BR_REPORT_DATAFIELD *df) -> const char * { return BR_Report_DataField_GetData(df); };
  return compareOptional<const char *>(a, b, param, text, strcasecmp, false);
}

// Common path of the four public sorts. The comparison receives just one integer besides the two
// rows, so column and direction are packed into it.
void sortRows(BR_REPORT_DATA *rd, int ascending, int idx, BR_REPORT_DATAPAIR_LIST_SORT_FN fn) {
  VELK_ASSERT(rd);
  BR_REPORT_DATAPAIR_LIST *rows = BR_Report_Data_GetDataPairList(rd);
  VELK_ASSERT(rows);
  // The comparison belongs to the row list, so it is swapped in for this sort only and the
  // previous one is put back afterwards.
  BR_REPORT_DATAPAIR_LIST_SORT_FN previous = BR_Report_DataPair_List_SetSortFn(rows, fn);
  // Inverse of columnOf and ascendingOf: column 3 descending gives 3 * 2 + 0 = 6. Any nonzero
  // ascending counts as 1, so it cannot spill into the column bits.
  BR_Report_DataPair_List_Sort(rows, idx * 2 + (ascending ? 1 : 0));
  BR_Report_DataPair_List_SetSortFn(rows, previous);
}

// Range of one typed column: T the key, read with get, ordered with less, written with set.
template <typename Get, typename Less, typename Set>
void adjustRange(BR_REPORT_DATA *rd, BR_REPORT_AXIS *ax, int idx, Get get, Less less, Set set) {
  // get(nullptr) is not run here; decltype only takes its result type, an int or a pointer to a
  // value or date.
  decltype(get(nullptr)) lo{}, hi{};
  bool seen = false;
  for (BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_List_First(BR_Report_Data_GetDataPairList(rd));
       dp; dp = BR_Report_DataPair_List_Next(dp)) {
    BR_REPORT_DATAFIELD *df = BR_Report_DataPair_GetDataField(dp, idx);
    // A row without the cell is logged and left out of the range, but does not stop the scan.
    if (df == nullptr) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "No value");
      continue;
    }
    auto v = get(df);
    // Decided at compile time: an int key has no NULL, so the check exists only for the pointer
    // types.
    if constexpr (std::is_pointer_v<decltype(v)>) {
      if (v == nullptr) {
        VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid value");
        continue;
      }
    }
    // The first usable key seeds both bounds. Starting from the initial zero instead would give
    // the keys 5 and 9 a minimum of 0.
    if (!seen) {
      lo = hi = v;
      seen = true;
      continue;
    }
    if (less(v, lo))
      lo = v;
    if (less(hi, v))
      hi = v;
  }
  // Without a single usable key the axis keeps the range it had.
  if (!seen)
    return;
  // The cells hand out their own objects: write the new cells before the rows change.
  BR_REPORT_DATAFIELD *minCell = BR_Report_DataField_new();
  BR_REPORT_DATAFIELD *maxCell = BR_Report_DataField_new();
  set(minCell, lo);
  set(maxCell, hi);
  BR_Report_Axis_SetMinDataValue(ax, minCell);
  BR_Report_Axis_SetMaxDataValue(ax, maxCell);
}

// The bucket of key in the list, added with that key when the list has none.
template <typename Bucket, typename List>
Bucket *bucketOf(List *list, int32_t key, Bucket *(*find)(const List *, int32_t), Bucket *(*make)(void),
                 void (*setKey)(Bucket *, int32_t), void (*add)(Bucket *, List *)) {
  // A later call with the same key finds the bucket made by the first one, so rows of one period
  // gather in one bucket.
  Bucket *bucket = find(list, key);
  if (bucket == nullptr) {
    bucket = make();
    setKey(bucket, key);
    add(bucket, list);
  }
  return bucket;
}

}  // namespace

// Adds the row to the flat list only; the categories and their sums are not touched.
void BR_Report_Data_AddDataPairToList(BR_REPORT_DATA *rd, BR_REPORT_DATAPAIR *dp) {
  VELK_ASSERT(rd);
  VELK_ASSERT(dp);
  BR_Report_DataPair_List_Add(dp, BR_Report_Data_GetDataPairList(rd));
}

// Files one row by category, year, month and day, making the buckets that are lacking on the way
// down. The amount goes into the sums of all four levels, while the row itself hangs only in the
// day. An amount of -25 dated 2024/03/15 thus adds -25 to the negative sums of its category, of
// 2024, of that March and of the 15th.
void BR_Report_Data_AddDataPairToCategories(BR_REPORT_DATA *rd, uint32_t category,
                                            const char *label, const VELK_DATE *date,
                                            const STV_VALUE *amount, BR_REPORT_DATAPAIR *dp) {
  VELK_ASSERT(rd);
  VELK_ASSERT(date);
  VELK_ASSERT(dp);
  BR_REPORT_CATEGORY_LIST *categories = BR_Report_Data_GetCategoryList(rd);
  BR_REPORT_CATEGORY *cat = BR_Report_Category_List_GetByCategory(categories, category);
  // The label is used only when the category is made; a different label given later for the same
  // category is ignored.
  if (cat == nullptr) {
    cat = BR_Report_Category_new();
    BR_Report_Category_SetCategory(cat, category);
    BR_Report_Category_SetLabel(cat, label);
    BR_Report_Category_List_Add(cat, categories);
  }
  ADD_TO_SUMS(BR_Report_Category, cat, amount);

  BR_REPORT_YEAR *year = bucketOf(BR_Report_Category_GetYearList(cat), VELK_Date_GetYear(date),
                                  BR_Report_Year_List_GetByYear, BR_Report_Year_new, BR_Report_Year_SetYear,
                                  BR_Report_Year_List_Add);
  ADD_TO_SUMS(BR_Report_Year, year, amount);
  BR_REPORT_MONTH *month = bucketOf(BR_Report_Year_GetMonthList(year), VELK_Date_GetMonth(date),
                                    BR_Report_Month_List_GetByMonth, BR_Report_Month_new,
                                    BR_Report_Month_SetMonth, BR_Report_Month_List_Add);
  ADD_TO_SUMS(BR_Report_Month, month, amount);
  BR_REPORT_DAY *day = bucketOf(BR_Report_Month_GetDayList(month), VELK_Date_GetDay(date),
                                BR_Report_Day_List_GetByDay, BR_Report_Day_new, BR_Report_Day_SetDay,
                                BR_Report_Day_List_Add);
  ADD_TO_SUMS(BR_Report_Day, day, amount);
  BR_Report_DataPair_List_Add(dp, BR_Report_Day_GetDataPairList(day));
}

// Sets the axis's minimum and maximum from the rows. The same idx picks the axis and the cell of
// each row, so axes and cells must stand in the same order.
void BR_Report_Data_AdjustAxisRange(BR_REPORT_DATA *rd, int idx) {
  VELK_ASSERT(rd);
  VELK_ASSERT(BR_Report_Data_GetDataPairList(rd));
  BR_REPORT_AXIS *ax = axisAt(rd, idx);
  // The axis's declared type decides how the cells are read, not the cells themselves.
  switch (BR_Report_Axis_GetDataType(ax)) {
  case BR_REPORT_DATATYPE_INT:
    adjustRange(
        rd, ax, idx, [](BR_REPORT_DATAFIELD *df) { return df ? BR_Report_DataField_GetDataAsInt(df) : 0; },
        [](int a, int b) { return a < b; }, BR_Report_DataField_SetDataAsInt);
    break;
  case BR_REPORT_DATATYPE_VALUE:
    adjustRange(
        rd, ax, idx,
        [](BR_REPORT_DATAFIELD *df) { return df ? BR_Report_DataField_GetDataAsValue(df) : nullptr; },
        [](const STV_VALUE *a, const STV_VALUE *b) { return STV_Value_Compare(a, b) < 0; },
        BR_Report_DataField_SetDataAsValue);
    break;
  case BR_REPORT_DATATYPE_DATE:
    adjustRange(
        rd, ax, idx,
        [](BR_REPORT_DATAFIELD *df) { return df ? BR_Report_DataField_GetDataAsDate(df) : nullptr; },
        [](const VELK_DATE *a, const VELK_DATE *b) { return VELK_Date_Compare(a, b) < 0; },
        BR_Report_DataField_SetDataAsDate);
    break;
  // Other types, text among them, get no range.
  default:
    break;
  }
}

void BR_Report_Data_SortIntByIdx(BR_REPORT_DATA *rd, int ascending, int idx) {
  sortRows(rd, ascending, idx, compareInt);
}

void BR_Report_Data_SortValueByIdx(BR_REPORT_DATA *rd, int ascending, int idx) {
  sortRows(rd, ascending, idx, compareValue);
}

void BR_Report_Data_SortDateByIdx(BR_REPORT_DATA *rd, int ascending, int idx) {
  sortRows(rd, ascending, idx, compareDate);
}

void BR_Report_Data_SortStringByIdx(BR_REPORT_DATA *rd, int ascending, int idx) {
  sortRows(rd, ascending, idx, compareString);
}

// Collects the column's texts first and then makes one mark per collected entry, appended to the
// marks the axis already has.
void BR_Report_Data_AddTicksForString(BR_REPORT_DATA *rd, int idx, uint32_t level, uint32_t flags,
                                      uint32_t color) {
  VELK_ASSERT(rd);
  BR_REPORT_AXIS *ax = axisAt(rd, idx);
  BR_REPORT_MARKS *rm = BR_Report_Axis_GetMarks(ax);
  VELK_ASSERT(rm);
  BR_REPORT_MARK_LIST *ml = BR_Report_Marks_GetMarkList(rm);
  VELK_ASSERT(ml);
  velk::StringListPtr texts(VELK_StringList_new());
  for (BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_List_First(BR_Report_Data_GetDataPairList(rd));
       dp; dp = BR_Report_DataPair_List_Next(dp)) {
    BR_REPORT_DATAFIELD *df = BR_Report_DataPair_GetDataField(dp, idx);
    // A row without the cell adds nothing, whereas a cell without text counts as the empty text.
    if (df == nullptr)
      continue;
    const char *text = BR_Report_DataField_GetData(df);
    VELK_StringList_AppendString(texts.get(), text ? text : "", 0, 1);
  }
  for (VELK_STRINGLISTENTRY *se = VELK_StringList_FirstEntry(texts.get()); se;
       se = VELK_StringListEntry_Next(se)) {
    BR_REPORT_MARK *mark = BR_Report_Mark_new();
    BR_Report_Mark_SetLevel(mark, (int32_t)level);
    BR_Report_Mark_SetColor(mark, (int32_t)color);
    // The text serves as both position and label of the mark.
    BR_Report_Mark_SetValue(mark, VELK_StringListEntry_Data(se));
    BR_Report_Mark_SetLabel(mark, VELK_StringListEntry_Data(se));
    BR_Report_Mark_SetFlags(mark, flags);
    BR_Report_Mark_List_Add(mark, ml);
  }
}
