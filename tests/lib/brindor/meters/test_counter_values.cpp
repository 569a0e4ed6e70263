// Meter readings: sorting, differences and rates, totals since the first reading, figures by
// name, and the look-up of a meter by its name.
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value_fns.h>

#include "brindor_test_support.h"

namespace {

using namespace brindortest;
using Reading = be::CounterValuePtr;
using ReadingList = be::CounterValueListPtr;
using CounterTypeList = be::CounterTypeListPtr;

// A reading on a day ("" for none) with X (NULL for absent); Y and Z stay zero.
BE_COUNTER_VALUE *newReading(const char *day, const char *x) {
  // Returned as a raw pointer so that the caller decides where it goes: into a Reading holder, or
  // straight into a list.
  BE_COUNTER_VALUE *r = BE_CounterValue_new();
  if (*day) BE_CounterValue_SetDate(r, date(day).get());
  BE_CounterValue_SetValueX(r, value(x).get());
  return r;
}

// Going through text lets a figure be compared with valueText of a plain literal. The value looked
// up belongs to the reading, so it is not freed here.
std::string figure(const BE_COUNTER_VALUE *r, const char *name) {
  return text(BE_CounterValues_GetFieldValueByName(r, name));
}

// One row: the predecessor, the reading, and the figures expected in the reading afterwards. The
// day count runs from predecessor to reading, so it is negative when the reading is the older one.
struct DiffCase {
  const char *what;
  const char *previousDay, *previousX, *day, *x;
  int diffDays;
  const char *diffX, *perDay, *perMonth, *perYear;
};

TEST(CounterValueDiff, DaysDifferencesAndRates) {
  // In the first row 300 over 30 days is 10 a day, times 30 is 300 a month and times 365 is 3650 a
  // year, although 2024 is a leap year. In the descending row both differences are negative, -300
  // / -30, so the rates come out positive. An absent X still leaves the days counted, because they
  // depend on the dates alone.
  const DiffCase cases[] = {
      {"30 days", "20240101", "1000", "20240131", "1300", 30, "300", "10", "300", "3650"},
      {"descending", "20240131", "1300", "20240101", "1000", -30, "-300", "10", "300", "3650"},
      {"same day keeps zero figures", "20240101", "1000", "20240101", "1300", 0, "0", "0", "0", "0"},
      {"reading undated", "20240101", "1000", "", "1300", 0, "0", "0", "0", "0"},
      {"predecessor undated", "", "1000", "20240131", "1300", 0, "0", "0", "0", "0"},
      {"X absent", "20240101", nullptr, "20240131", "1300", 30, "0", "0", "0", "0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Reading previous(newReading(c.previousDay, c.previousX));
    Reading reading(newReading(c.day, c.x));
    // The reading comes first and receives the results; the predecessor is only compared against.
    BE_CounterValues_CalculateDiffValues(reading.get(), previous.get());
    EXPECT_EQ(c.diffDays, BE_CounterValue_GetDiffDays(reading.get()));
    EXPECT_EQ(valueText(c.diffX), figure(reading.get(), "diffX"));
    EXPECT_EQ(valueText(c.perDay), figure(reading.get(), "xPerDay"));
    EXPECT_EQ(valueText(c.perMonth), figure(reading.get(), "xPerMonth"));
    EXPECT_EQ(valueText(c.perYear), figure(reading.get(), "xPerYear"));
  }
}

TEST(CounterValueDiff, MonthRateIsThirtyTimesTheDayRate) {
  // 100 over 30 days does not terminate; 30 x (100 / 30) is exactly 100 again.
  Reading previous(newReading("20240101", "0"));
  Reading reading(newReading("20240131", "100"));
  BE_CounterValues_CalculateDiffValues(reading.get(), previous.get());
  // A day rate rounded before the multiplication would show here: 3.33 x 30 is 99.9, not 100.
  EXPECT_EQ(valueText("100"), figure(reading.get(), "xPerMonth"));
}

TEST(CounterValueDiff, UndatedOrMissingKeepsEarlierFigures) {
  Reading previous(newReading("20240101", "1000"));
  Reading reading(newReading("20240131", "1300"));
  BE_CounterValues_CalculateDiffValues(reading.get(), previous.get());
  BE_CounterValue_SetDate(reading.get(), nullptr);
  // With the date gone this call must change nothing. The zeros expected for undated rows in the
  // table above are thus the figures of a fresh reading, not zeros written by the calculation.
  BE_CounterValues_CalculateDiffValues(reading.get(), previous.get());
  // The count of days is kept with the figures it belongs to.
  EXPECT_EQ(30, BE_CounterValue_GetDiffDays(reading.get()));
  EXPECT_EQ(valueText("300"), figure(reading.get(), "diffX"));
  // A null predecessor is accepted and likewise leaves the figures as they were.
  BE_CounterValues_CalculateDiffValues(reading.get(), nullptr);
  EXPECT_EQ(valueText("10"), figure(reading.get(), "xPerDay"));
}

TEST(CounterValueDiff, AbsentQuantityLeavesOnlyItsOwnFigures) {
  Reading previous(newReading("20240101", "1000"));
  BE_CounterValue_SetValueY(previous.get(), value("50").get());
  Reading reading(newReading("20240131", "1300"));
  // Y is missing only in the reading while its predecessor has 50. Taking absent as zero would
  // give a difference of -50; instead the Y figures keep their initial 0, and X and Z are still
  // worked out.
  BE_CounterValue_SetValueY(reading.get(), nullptr);
  BE_CounterValue_SetValueZ(reading.get(), value("30").get());
  BE_CounterValues_CalculateDiffValues(reading.get(), previous.get());
  EXPECT_EQ(valueText("300"), figure(reading.get(), "diffX"));
  EXPECT_EQ(valueText("0"), figure(reading.get(), "diffY"));
  // The predecessor's Z was never set and counts as zero, so the difference is 30 - 0 = 30, which
  // over 30 days makes 1 per day.
  EXPECT_EQ(valueText("30"), figure(reading.get(), "diffZ"));
  EXPECT_EQ(valueText("1"), figure(reading.get(), "zPerDay"));
}

TEST(CounterValueTotals, LeapYearSixtyDays) {
  Reading first(newReading("20240101", "1000"));
  // From 1 January to 1 March 2024 are 31 + 29 = 60 days, and 600 / 60 = 10 per day. The month and
  // year figures are again 30 and 365 times that.
  Reading reading(newReading("20240301", "1600"));
  BE_CounterValues_CalculateTotalValues(reading.get(), first.get());
  EXPECT_EQ(valueText("10"), figure(reading.get(), "totalXPerDay"));
  EXPECT_EQ(valueText("300"), figure(reading.get(), "totalXPerMonth"));
  EXPECT_EQ(valueText("3650"), figure(reading.get(), "totalXPerYear"));
  EXPECT_EQ(0, BE_CounterValue_GetDiffDays(reading.get()));  // totals leave the differences alone
}

// Readings in a list in the order given: day, X.
ReadingList listOf(std::initializer_list<std::pair<const char *, const char *>> readings) {
  ReadingList list(BE_CounterValue_List_new());
  for (const auto &[day, x] : readings) BE_CounterValue_List_Add(newReading(day, x), list.get());
  return list;
}

// Dates in list order, which is how the tests see the effect of a sort. An undated reading shows
// as "<null>".
std::vector<std::string> days(const BE_COUNTER_VALUE_LIST *list) {
  std::vector<std::string> out;
  for (BE_COUNTER_VALUE *r = BE_CounterValue_List_First(list); r; r = BE_CounterValue_List_Next(r))
    out.push_back(text(BE_CounterValue_GetDate(r)));
  return out;
}

TEST(CounterValueList, ListFormsSortByDateFirst) {
  // Back-filled readings: the list arrives out of order.
  ReadingList list = listOf({{"20240301", "1600"}, {"20240101", "1000"}, {"20240131", "1300"}});
  BE_CounterValue_List_CalculateDiffValues(list.get());
  BE_CounterValue_List_CalculateTotalValues(list.get());
  EXPECT_EQ((std::vector<std::string>{"20240101", "20240131", "20240301"}), days(list.get()));
  // Taken only after the calculations, because those reorder the list itself; positions fetched
  // earlier would follow the order of entry.
  BE_COUNTER_VALUE *first = BE_CounterValue_List_First(list.get());
  BE_COUNTER_VALUE *second = BE_CounterValue_List_Next(first);
  BE_COUNTER_VALUE *third = BE_CounterValue_List_Next(second);
  // The earliest reading has no predecessor and is itself the base of the totals, so its figures
  // stay zero.
  EXPECT_EQ(0, BE_CounterValue_GetDiffDays(first));
  EXPECT_EQ(valueText("0"), figure(first, "totalXPerDay"));
  EXPECT_EQ(valueText("300"), figure(second, "diffX"));
  EXPECT_EQ(30, BE_CounterValue_GetDiffDays(third));  // February 2024 has 29 days
  EXPECT_EQ(valueText("10"), figure(third, "xPerDay"));
  // Totals reach back to the first reading, not the previous one: 600 over 60 days is 10 a day,
  // and 10 x 365 = 3650.
  EXPECT_EQ(valueText("3650"), figure(third, "totalXPerYear"));
}

TEST(CounterValueList, UndatedFirstReadingBlocksTotals) {
  // The undated reading sorts to the front, which makes it both the predecessor of the first dated
  // reading and the base of the totals. Neither can be worked out without its date, so 1300 - 900
  // is not taken and the total rates of the whole list stay zero.
  ReadingList list = listOf({{"20240131", "1300"}, {"", "900"}, {"20240301", "1600"}});
  BE_CounterValue_List_CalculateDiffValues(list.get());
  BE_CounterValue_List_CalculateTotalValues(list.get());
  EXPECT_EQ((std::vector<std::string>{"<null>", "20240131", "20240301"}), days(list.get()));
  BE_COUNTER_VALUE *firstDated = BE_CounterValue_List_Next(BE_CounterValue_List_First(list.get()));
  EXPECT_EQ(valueText("0"), figure(firstDated, "diffX"));
  for (BE_COUNTER_VALUE *r = BE_CounterValue_List_First(list.get()); r; r = BE_CounterValue_List_Next(r))
    EXPECT_EQ(valueText("0"), figure(r, "totalXPerDay"));
}

TEST(CounterValueList, EmptyAndSingleListsChangeNothing) {
  ReadingList empty(BE_CounterValue_List_new());
  BE_CounterValue_List_CalculateDiffValues(empty.get());
  BE_CounterValue_List_CalculateTotalValues(empty.get());
  ReadingList one = listOf({{"20240101", "5"}});
  BE_CounterValue_List_CalculateDiffValues(one.get());
  BE_CounterValue_List_CalculateTotalValues(one.get());
  EXPECT_EQ(0, BE_CounterValue_GetDiffDays(BE_CounterValue_List_First(one.get())));
}

// Calls every pair equal, so it could not produce the orders expected below. It serves as a
// recognisable pointer for the check that the list's own sort function survives.
int keepOrder(const BE_COUNTER_VALUE *, const BE_COUNTER_VALUE *, int) { return 0; }

TEST(CounterValueList, SortsPutMissingKeysFirstAscendingAndKeepTheListsSortFunction) {
  // X runs against the dates, 3 in February and 7 in January, so sorting by X gives an order that
  // sorting by date would not. The undated reading has no X either and therefore leads in both
  // ascending sorts.
  ReadingList list = listOf({{"20240201", "3"}, {"", nullptr}, {"20240101", "7"}});
  BE_CounterValue_List_SetSortFn(list.get(), keepOrder);
  BE_CounterValue_List_SortByDate(list.get(), 1);
  EXPECT_EQ((std::vector<std::string>{"<null>", "20240101", "20240201"}), days(list.get()));
  BE_CounterValue_List_SortByDate(list.get(), 0);
  EXPECT_EQ((std::vector<std::string>{"20240201", "20240101", "<null>"}), days(list.get()));
  BE_CounterValue_List_SortByValueX(list.get(), 1);
  EXPECT_EQ((std::vector<std::string>{"<null>", "20240201", "20240101"}), days(list.get()));
  // SetSortFn hands back the function set before, so this call reads it while clearing it. A sort
  // that left its own function behind would show up here.
  EXPECT_EQ(keepOrder, BE_CounterValue_List_SetSortFn(list.get(), nullptr));
}

TEST(CounterValueFields, LookUpByNameIgnoringCase) {
  Reading r(newReading("20240101", "42"));
  LogCapture log;
  // Comparing pointers shows that the look-up returns the reading's own value and not a copy, so
  // callers must not free it.
  EXPECT_EQ(BE_CounterValue_GetValueX(r.get()), BE_CounterValues_GetFieldValueByName(r.get(), "VALUEX"));
  EXPECT_EQ(BE_CounterValue_GetTotalZPerYear(r.get()),
            BE_CounterValues_GetFieldValueByName(r.get(), "totalzperyear"));
  // An unknown name logs an error, so a log still empty here means both spellings were recognised.
  EXPECT_TRUE(log.empty());
  // The day count is a plain int and not a value, so it cannot be had by name;
  // BE_CounterValue_GetDiffDays returns it.
  EXPECT_EQ(nullptr, BE_CounterValues_GetFieldValueByName(r.get(), "diffDays"));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Invalid field name \"diffDays\""));
  EXPECT_EQ(nullptr, BE_CounterValues_GetFieldValueByName(r.get(), ""));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Error, "Missing field name"));
  BE_CounterValue_SetValueY(r.get(), nullptr);
  // A known field without a value gives null as well, so null alone does not tell an absent value
  // from a wrong name.
  EXPECT_EQ(nullptr, BE_CounterValues_GetFieldValueByName(r.get(), "valueY"));
}

TEST(CounterTypeByName, CaseAndUnnamedTypes) {
  CounterTypeList list(BE_CounterType_List_new());
  // "Gas" and "GAS" differ only in case, so a search for either matches both, and the one added
  // first has to win. The null and the empty name are separate entries, to show that the look-up
  // keeps them apart.
  const char *names[] = {"Water", "Gas", "GAS", nullptr, ""};
  for (const char *n : names) {
    BE_COUNTER_TYPE *ct = BE_CounterType_new();
    BE_CounterType_SetName(ct, n);
    BE_CounterType_List_Add(ct, list.get());
  }
  // Counts from 0 and does not check for the end of the list, so n must stay below the number of
  // names.
  auto nth = [&](int n) {
    BE_COUNTER_TYPE *ct = BE_CounterType_List_First(list.get());
    while (n--) ct = BE_CounterType_List_Next(ct);
    return ct;
  };
  EXPECT_EQ(nth(1), BE_CounterType_List_GetByName(list.get(), "gas"));
  EXPECT_EQ(nth(1), BE_CounterType_List_GetByName(list.get(), "GAS"));
  // The whole name has to match; sharing the beginning "Gas" is not enough.
  EXPECT_EQ(nullptr, BE_CounterType_List_GetByName(list.get(), "Gasoline"));
  EXPECT_EQ(nth(3), BE_CounterType_List_GetByName(list.get(), nullptr));
  EXPECT_EQ(nth(4), BE_CounterType_List_GetByName(list.get(), ""));
}

}  // namespace
