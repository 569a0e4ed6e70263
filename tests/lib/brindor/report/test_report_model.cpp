// The report model: typed cells, filing into the bucket calendar with its sums, column
// sorts, axis ranges, marks from texts and the tick functions of an axis.
#include <gtest/gtest.h>

#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_category.h>
#include <engine/lib/exchange/report/br_report_data.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <engine/lib/exchange/report/br_report_datapair.h>
#include <engine/lib/exchange/report/br_report_day.h>
#include <engine/lib/exchange/report/br_report_mark.h>
#include <engine/lib/exchange/report/br_report_marks.h>
#include <engine/lib/exchange/report/br_report_month.h>
#include <engine/lib/exchange/report/br_report_year.h>
#include <velkano/logger.h>

#include "brindor_test_support.h"

using namespace brindortest;

namespace {

using Cell = br::ReportDataFieldPtr;
using ReportModelReport = br::ReportDataPtr;
using Axis = br::ReportAxisPtr;

// A row whose cells hold the given texts; nullptr makes a cell without text.
BR_REPORT_DATAPAIR *row(std::initializer_list<const char *> texts) {
  // The caller owns the returned row and either hands it to a report or wraps it in a holder.
  BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_new();
  for (const char *t : texts) {
    BR_REPORT_DATAFIELD *df = BR_Report_DataField_new();
    BR_Report_DataField_SetData(df, t);
    BR_Report_DataField_List_Add(df, BR_Report_DataPair_GetDataFieldList(dp));
  }
  return dp;
}

// Appends a column that has a type and nothing else; label and units play no part in these tests.
// Type 2 is used for text columns and 6 for value columns.
void reportModelAddAxis(BR_REPORT_DATA *rd, int type) {
  BR_REPORT_AXIS *ax = BR_Report_Axis_new();
  BR_Report_Axis_SetDataType(ax, type);
  BR_Report_Axis_List_Add(ax, BR_Report_Data_GetAxisList(rd));
}

// Column idx of every row, "-" for a row without text there.
std::vector<std::string> column(BR_REPORT_DATA *rd, int idx) {
  std::vector<std::string> out;
  for (BR_REPORT_DATAPAIR *dp = BR_Report_DataPair_List_First(BR_Report_Data_GetDataPairList(rd)); dp;
       dp = BR_Report_DataPair_List_Next(dp)) {
    // The look-up gives nullptr when the row is too short, so a missing cell and a cell without
    // text both come out as "-".
    BR_REPORT_DATAFIELD *df = BR_Report_DataPair_GetDataField(dp, idx);
    out.push_back(df && BR_Report_DataField_GetData(df) ? BR_Report_DataField_GetData(df) : "-");
  }
  return out;
}

// A cell text, the integer it reads as, and the type the cell has once it was read.
struct IntCase {
  const char *text;
  int value;
  // 1 when a number was found; 0 when none was, in which case the cell keeps the type it started
  // with.
  int typeAfter;
};

// The prefix picks the base: 0x10 is 16, and 010 is octal and gives 8. Leading blanks are skipped
// and reading stops at the first character that does not fit, so "12 apples" is 12. A text without
// a number, or no text, gives 0.
TEST(ReportCell, IntegerViewReadsLikePercentI) {
  for (const IntCase &c : {IntCase{"0x10", 16, 1}, IntCase{"12 apples", 12, 1}, IntCase{"010", 8, 1},
                           IntCase{" -7", -7, 1}, IntCase{"apples", 0, 0}, IntCase{nullptr, 0, 0}}) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    Cell df(BR_Report_DataField_new());
    BR_Report_DataField_SetData(df.get(), c.text);
    // The read has a side effect: it turns the cell into an integer cell. The type is therefore
    // checked after it, not before.
    EXPECT_EQ(c.value, BR_Report_DataField_GetDataAsInt(df.get()));
    EXPECT_EQ(c.typeAfter, BR_Report_DataField_GetDataType(df.get()));
  }
  Cell df(BR_Report_DataField_new());
  // Setting the integer also writes the text, which is what the other views and the storage work
  // from.
  BR_Report_DataField_SetDataAsInt(df.get(), -7);
  EXPECT_EQ("-7", text(BR_Report_DataField_GetData(df.get())));
}

// Walks one cell through its states: untyped, date, date without content, value. A typed view is
// derived from the text, and asking for another view switches the cell without losing that text.
TEST(ReportCell, TypedViewsSwitchAndSurviveOnlyAsText) {
  Cell df(BR_Report_DataField_new());
  // Asking an empty cell for a view gives nullptr and leaves it untyped.
  EXPECT_EQ(nullptr, BR_Report_DataField_GetDataAsValue(df.get()));
  EXPECT_EQ(nullptr, BR_Report_DataField_GetDataAsDate(df.get()));
  EXPECT_EQ(0, BR_Report_DataField_GetDataType(df.get()));

  Date d = date("20160315");
  BR_Report_DataField_SetDataAsDate(df.get(), d.get());
  EXPECT_EQ(0, VELK_Date_Compare(d.get(), BR_Report_DataField_GetDataAsDate(df.get())));
  // The stored form holds the text but not the type: the date cell comes back with type 0 and
  // "20160315", and a reader has to ask for the date view again.
  DbNode db(VELK_DB_Group_new("cell"));
  ASSERT_EQ(0, BR_Report_DataField_toDb(df.get(), db.get()));
  Cell back(BR_Report_DataField_fromDb(db.get()));
  EXPECT_EQ(0, BR_Report_DataField_GetDataType(back.get()));
  EXPECT_EQ("20160315", text(BR_Report_DataField_GetData(back.get())));

  // Clearing the date keeps the cell a date cell (type 4) without content, unlike a new cell,
  // which has type 0.
  BR_Report_DataField_SetDataAsDate(df.get(), nullptr);
  EXPECT_EQ(4, BR_Report_DataField_GetDataType(df.get()));
  EXPECT_EQ(nullptr, BR_Report_DataField_GetDataAsDate(df.get()));

  Value v = value("-12.5");
  BR_Report_DataField_SetDataAsValue(df.get(), v.get());
  EXPECT_EQ(0, STV_Value_Compare(v.get(), BR_Report_DataField_GetDataAsValue(df.get())));
  // The integer view drops the fraction, -12.5 giving -12. The text must stay whole, for the next
  // line switches back and expects exactly -12.5 again.
  EXPECT_EQ(-12, BR_Report_DataField_GetDataAsInt(df.get()));
  EXPECT_EQ(0, STV_Value_Compare(v.get(), BR_Report_DataField_GetDataAsValue(df.get())));
}

// A cell set from its own view keeps it: the view is copied before the old one goes.
TEST(ReportCell, SetFromItsOwnViewKeepsIt) {
  Cell df(BR_Report_DataField_new());
  Date d = date("20160315");
  BR_Report_DataField_SetDataAsDate(df.get(), d.get());
  // The argument is the date the cell itself holds, so old and new content are the same object
  // during the call.
  BR_Report_DataField_SetDataAsDate(df.get(), BR_Report_DataField_GetDataAsDate(df.get()));
  EXPECT_EQ(0, VELK_Date_Compare(d.get(), BR_Report_DataField_GetDataAsDate(df.get())));
  // The text is checked as well as the view, since the two are set together and could come apart.
  EXPECT_EQ("20160315", text(BR_Report_DataField_GetData(df.get())));

  Value v = value("-12.5");
  BR_Report_DataField_SetDataAsValue(df.get(), v.get());
  BR_Report_DataField_SetDataAsValue(df.get(), BR_Report_DataField_GetDataAsValue(df.get()));
  EXPECT_EQ(0, STV_Value_Compare(v.get(), BR_Report_DataField_GetDataAsValue(df.get())));
  EXPECT_EQ(-12, BR_Report_DataField_GetDataAsInt(df.get()));
}

// Indexes start at 0. A negative index, one equal to the number of cells, and index 0 of an empty
// row give nullptr instead of the nearest cell, so callers have to test the result.
TEST(ReportRow, CellLookUp) {
  br::ReportDataPairPtr empty(row({}));
  br::ReportDataPairPtr two(row({"a", "b"}));
  EXPECT_EQ(nullptr, BR_Report_DataPair_GetDataField(empty.get(), 0));
  EXPECT_EQ(nullptr, BR_Report_DataPair_GetDataField(two.get(), -1));
  EXPECT_EQ(nullptr, BR_Report_DataPair_GetDataField(two.get(), 2));
  EXPECT_EQ("b", text(BR_Report_DataField_GetData(BR_Report_DataPair_GetDataField(two.get(), 1))));
}

// The arguments of one filing into the category buckets, apart from the row itself.
struct Filing {
  uint32_t category;
  // Counts at the first filing of a category; in the second case below the later "other label"
  // does not replace "A".
  const char *label;
  const char *date;
  const char *amount;  // nullptr: no amount
};

// category:label year/month/day neg pos, walking the buckets in list order.
std::vector<std::string> calendar(BR_REPORT_DATA *rd) {
  // Four nested loops follow category, year, month and day, and each bucket gives one line,
  // indented by its depth. Buckets are not sorted here, so the result shows the order in which the
  // report keeps them. A missing label shows as "<null>".
  std::vector<std::string> out;
  // Negative sum first, then positive, each with a space before it.
  auto sums = [](STV_VALUE *neg, STV_VALUE *pos) { return " " + text(neg) + " " + text(pos); };
  for (BR_REPORT_CATEGORY *c = BR_Report_Category_List_First(BR_Report_Data_GetCategoryList(rd)); c;
       c = BR_Report_Category_List_Next(c)) {
    out.push_back("c" + std::to_string(BR_Report_Category_GetCategory(c)) + ":" +
                  text(BR_Report_Category_GetLabel(c)) +
                  sums(BR_Report_Category_GetNegAmount(c), BR_Report_Category_GetPosAmount(c)));
    for (BR_REPORT_YEAR *y = BR_Report_Year_List_First(BR_Report_Category_GetYearList(c)); y;
         y = BR_Report_Year_List_Next(y)) {
      out.push_back(" y" + std::to_string(BR_Report_Year_GetYear(y)) +
                    sums(BR_Report_Year_GetNegAmount(y), BR_Report_Year_GetPosAmount(y)));
      for (BR_REPORT_MONTH *m = BR_Report_Month_List_First(BR_Report_Year_GetMonthList(y)); m;
           m = BR_Report_Month_List_Next(m)) {
        out.push_back("  m" + std::to_string(BR_Report_Month_GetMonth(m)) +
                      sums(BR_Report_Month_GetNegAmount(m), BR_Report_Month_GetPosAmount(m)));
        // The day is the level that holds the rows, so its line also gives their number.
        for (BR_REPORT_DAY *d = BR_Report_Day_List_First(BR_Report_Month_GetDayList(m)); d;
             d = BR_Report_Day_List_Next(d))
          out.push_back("   d" + std::to_string(BR_Report_Day_GetDay(d)) +
                        sums(BR_Report_Day_GetNegAmount(d), BR_Report_Day_GetPosAmount(d)) + " rows " +
                        std::to_string(BR_Report_DataPair_List_GetCount(BR_Report_Day_GetDataPairList(d))));
      }
    }
  }
  return out;
}

// A sequence of filings and the full calendar it must produce, line by line.
struct FilingCase {
  const char *name;
  std::vector<Filing> filings;
  std::vector<std::string> expected;
};

// Each filing adds its amount to the four buckets on its path. With -1 on 31 January and -2 on 1
// February, category and year show -3 while the months keep -1 and -2. Negative and positive
// amounts are summed apart, so -5 and 3 on one day stay -5 and 3 and do not become -2.
TEST(ReportFiling, BucketsAndSums) {
  // The text of a zero sum. A bucket that never got an amount on one side shows this, not
  // "<null>".
  const std::string z = valueText("0");
  const FilingCase cases[] = {
      {"negative and positive on one day",
       {{7, "Car", "20160315", "-5"}, {7, "Car", "20160315", "3"}},
       {"c7:Car " + valueText("-5") + " " + valueText("3"), " y2016 " + valueText("-5") + " " + valueText("3"),
        "  m3 " + valueText("-5") + " " + valueText("3"),
        "   d15 " + valueText("-5") + " " + valueText("3") + " rows 2"}},
      {"zero counts as positive and changes nothing; no amount still files",
       {{1, "A", "20160101", "0"}, {1, "other label", "20160101", nullptr}},
       {"c1:A " + z + " " + z, " y2016 " + z + " " + z, "  m1 " + z + " " + z, "   d1 " + z + " " + z + " rows 2"}},
      {"buckets keep the order of their first filing",
       {{9, nullptr, "20170101", "1"}, {4, nullptr, "20150101", "1"}, {9, nullptr, "20150101", "1"}},
       {"c9:<null> " + z + " " + valueText("2"), " y2017 " + z + " " + valueText("1"),
        "  m1 " + z + " " + valueText("1"), "   d1 " + z + " " + valueText("1") + " rows 1",
        " y2015 " + z + " " + valueText("1"), "  m1 " + z + " " + valueText("1"),
        "   d1 " + z + " " + valueText("1") + " rows 1", "c4:<null> " + z + " " + valueText("1"),
        " y2015 " + z + " " + valueText("1"), "  m1 " + z + " " + valueText("1"),
        "   d1 " + z + " " + valueText("1") + " rows 1"}},
      {"month boundary",
       {{2, "B", "20160131", "-1"}, {2, "B", "20160201", "-2"}},
       {"c2:B " + valueText("-3") + " " + z, " y2016 " + valueText("-3") + " " + z,
        "  m1 " + valueText("-1") + " " + z, "   d31 " + valueText("-1") + " " + z + " rows 1",
        "  m2 " + valueText("-2") + " " + z, "   d1 " + valueText("-2") + " " + z + " rows 1"}},
  };
  for (const FilingCase &c : cases) {
    SCOPED_TRACE(c.name);
    ReportModelReport rd(BR_Report_Data_new());
    for (const Filing &f : c.filings) {
      // An empty holder passes nullptr on as the amount; the row is still filed and counted, and
      // the sums stay as they are.
      Value amount = f.amount ? value(f.amount) : Value();
      // The date holder is a temporary that ends with this statement, whereas the row goes over to
      // the report.
      BR_Report_Data_AddDataPairToCategories(rd.get(), f.category, f.label, date(f.date).get(), amount.get(),
                                             row({"x"}));
    }
    // Order counts too: category 9 is filed for 2017 and then for 2015, and its years must come
    // out in that order.
    EXPECT_EQ(c.expected, calendar(rd.get()));
  }
}

// "fuel" finds the category filed as "FUEL". A nullptr label is a key of its own and finds the
// category filed without one, rather than failing or matching the first entry.
TEST(ReportFiling, CategoryLookUpByLabelIgnoresCase) {
  ReportModelReport rd(BR_Report_Data_new());
  BR_Report_Data_AddDataPairToCategories(rd.get(), 0, nullptr, date("20160101").get(), nullptr, row({}));
  BR_Report_Data_AddDataPairToCategories(rd.get(), 3, "FUEL", date("20160101").get(), nullptr, row({}));
  BR_REPORT_CATEGORY_LIST *list = BR_Report_Data_GetCategoryList(rd.get());
  EXPECT_EQ(3u, BR_Report_Category_GetCategory(BR_Report_Category_List_GetByLabel(list, "fuel")));
  EXPECT_EQ(0u, BR_Report_Category_GetCategory(BR_Report_Category_List_GetByLabel(list, nullptr)));
  // 0 is an ordinary category number and must be found like the others.
  EXPECT_NE(nullptr, BR_Report_Category_List_GetByCategory(list, 0));
}

// One sort function with its direction and the column before and after.
struct SortCase {
  const char *name;
  void (*sort)(BR_REPORT_DATA *, int, int);
  int ascending;
  std::vector<const char *> texts;  // column 1 of the rows
  std::vector<std::string> expected;
};

// Where a missing cell goes depends on the type: it ranks above the values and dates, below the
// strings, and equals 0 among integers. Descending order turns the whole sequence round, missing
// cells included, which is why they lead in the descending value and date cases.
TEST(ReportData, SortByColumn) {
  const SortCase cases[] = {
      {"value ascending: missing last", BR_Report_Data_SortValueByIdx, 1, {"5", nullptr, "-3"}, {"-3", "5", "-"}},
      {"value descending: missing first", BR_Report_Data_SortValueByIdx, 0, {"5", nullptr, "-3"}, {"-", "5", "-3"}},
      {"string ascending: missing first, case ignored", BR_Report_Data_SortStringByIdx, 1,
       {"beta", nullptr, "Alpha"}, {"-", "Alpha", "beta"}},
      {"int: missing counts as 0", BR_Report_Data_SortIntByIdx, 1, {nullptr, "-1"}, {"-1", "-"}},
      {"date descending", BR_Report_Data_SortDateByIdx, 0, {"20160101", "20170101", nullptr},
       {"-", "20170101", "20160101"}},
  };
  for (const SortCase &c : cases) {
    SCOPED_TRACE(c.name);
    ReportModelReport rd(BR_Report_Data_new());
    // Column 0 holds the same text in each row, so a sort that looked at the wrong column would
    // find nothing to reorder and fail.
    for (const char *t : c.texts)
      BR_Report_Data_AddDataPairToList(rd.get(), row({"key", t}));
    c.sort(rd.get(), c.ascending, 1);
    EXPECT_EQ(c.expected, column(rd.get(), 1));
  }
}

// The range is taken from the cells that read as values: 10 and -2 give -2 to 10. "ten" and the
// row that has no second cell are each logged once and passed over, and neither stops the scan nor
// counts as 0.
TEST(ReportData, AxisRangeOfValueColumn) {
  ReportModelReport rd(BR_Report_Data_new());
  reportModelAddAxis(rd.get(), 2);
  reportModelAddAxis(rd.get(), 6);
  for (const char *t : {"10", "ten", "-2"})
    BR_Report_Data_AddDataPairToList(rd.get(), row({"x", t}));
  BR_Report_Data_AddDataPairToList(rd.get(), row({"short"}));
  // Capturing starts after the rows are added, so the counts below belong to the range scan.
  LogCapture log;
  BR_Report_Data_AdjustAxisRange(rd.get(), 1);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Invalid value"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "No value"));
  // Index 1 of the call above is the second axis in the list.
  BR_REPORT_AXIS *ax = BR_Report_Axis_List_Next(BR_Report_Axis_List_First(BR_Report_Data_GetAxisList(rd.get())));
  EXPECT_EQ(valueText("-2"), text(BR_Report_DataField_GetData(BR_Report_Axis_GetMinDataValue(ax))));
  EXPECT_EQ(valueText("10"), text(BR_Report_DataField_GetData(BR_Report_Axis_GetMaxDataValue(ax))));
  // A text axis is left alone.
  BR_Report_Data_AdjustAxisRange(rd.get(), 0);
  // The minimum of the text axis must still have no text, although its column holds "x" in the
  // first three rows.
  EXPECT_EQ(nullptr, BR_Report_DataField_GetData(
                         BR_Report_Axis_GetMinDataValue(BR_Report_Axis_List_First(BR_Report_Data_GetAxisList(rd.get())))));
}

// One "value|label|colour" line per mark of the axis, in list order.
std::vector<std::string> marks(const BR_REPORT_AXIS *ax) {
  std::vector<std::string> out;
  for (BR_REPORT_MARK *m = BR_Report_Mark_List_First(BR_Report_Marks_GetMarkList(BR_Report_Axis_GetMarks(ax))); m;
       m = BR_Report_Mark_List_Next(m))
    out.push_back(text(BR_Report_Mark_GetValue(m)) + "|" + text(BR_Report_Mark_GetLabel(m)) + "|" +
                  std::to_string(BR_Report_Mark_GetColor(m)));
  return out;
}

// Each different text gives one mark, in order of first appearance and not sorted: b, the empty
// text, a. The second "b" adds nothing. An empty text counts as a text, but the row without a cell
// in this column makes no mark.
TEST(ReportData, MarksFromDistinctTexts) {
  ReportModelReport rd(BR_Report_Data_new());
  reportModelAddAxis(rd.get(), 2);
  reportModelAddAxis(rd.get(), 2);
  for (const char *t : {"b", "", "a", "b"})
    BR_Report_Data_AddDataPairToList(rd.get(), row({"x", t}));
  BR_Report_Data_AddDataPairToList(rd.get(), row({"x"}));
  // The 1 selects the second column, and the final 5 comes back as the colour of each mark.
  BR_Report_Data_AddTicksForString(rd.get(), 1, 2, 0, 5);
  BR_REPORT_AXIS *ax = BR_Report_Axis_List_Next(BR_Report_Axis_List_First(BR_Report_Data_GetAxisList(rd.get())));
  EXPECT_EQ((std::vector<std::string>{"b|b|5", "||5", "a|a|5"}), marks(ax));
}

// An axis range given as texts, the tick function to run on it, and the marks it must leave.
struct TickCase {
  const char *name;
  const char *minValue;
  // nullptr leaves the axis without an upper bound; the integer ticks then make no marks at all.
  const char *maxValue;
  std::function<void(BR_REPORT_AXIS *)> add;
  std::vector<std::string> expected;
};

// Both ends of a range can carry a mark: 1 to 10 in steps of 3 gives 1, 4, 7 and 10. Limits are
// read like integer cells, so 0x10 starts at 16. A step of 0 gives one mark at the lower end and
// stops there, where a plain loop would never finish. Zero to one in steps of 1e-7 would need ten
// million marks, and the days of a century 36524; both exceed the limit and leave the axis empty
// rather than partly marked.
TEST(ReportAxis, TickFunctions) {
  // Calendar ticks begin at the first full unit inside the range. From 15 January the first month
  // mark is 1 February; from Friday 1 January 2016 the first week mark is Monday the 4th, then the
  // 11th, as the 18th lies past the end. 2 and 3 January 2016 are a weekend and take the second
  // colour. An unreadable lower date leaves one mark at the upper date, and a lower date after the
  // upper one gives none.
  const TickCase cases[] = {
      {"int steps", "1", "10", [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForInt(a, 1, 0, 3, 3); },
       {"1|1|3", "4|4|3", "7|7|3", "10|10|3"}},
      {"int from hex", "0x10", "20", [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForInt(a, 1, 0, 0, 2); },
       {"16|16|0", "18|18|0", "20|20|0"}},
      {"int without upper bound", "5", nullptr, [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForInt(a, 1, 0, 0, 1); }, {}},
      {"int with zero step ends", "1", "3", [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForInt(a, 1, 0, 0, 0); }, {"1|1|0"}},
      {"double quarters", "0", "1", [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForDouble(a, 1, 0, 0, 0.25, 0); },
       {"0.000000|0.00|0", "0.250000|0.25|0", "0.500000|0.50|0", "0.750000|0.75|0", "1.000000|1.00|0"}},
      {"days with weekend colour", "20160101", "20160104",
       [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForDays(a, 1, 0, "DD", 1, 2); },
       {"20160101|01|1", "20160102|02|2", "20160103|03|2", "20160104|04|1"}},
      {"bad lower date", "nodate", "20160105",
       [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForDays(a, 1, 0, "DD", 1, 2); }, {"20160105|05|1"}},
      {"lower after upper", "20160105", "20160101",
       [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForDays(a, 1, 0, "DD", 1, 2); }, {}},
      {"months share one label", "20160115", "20160301",
       [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForMonths(a, 1, 0, 7, "M"); },
       {"20160201|M|7", "20160301|M|7"}},
      {"weeks start on Monday", "20160101", "20160112",
       [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForWeeks(a, 1, 0, 4, 0); },
       {"20160104|<null>|4", "20160111|<null>|4"}},
      {"years", "20151231", "20160102",
       [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForYears(a, 1, 0, 9, "YYYY"); }, {"20160101|2016|9"}},
      // A step that would make more than BR_REPORT_AXIS_MAX_MARKS marks makes none.
      {"double step too fine", "0", "1", [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForDouble(a, 1, 0, 0, 1e-7, 0); },
       {}},
      {"double step too fine for a wide range", "0", "1e9",
       [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForDouble(a, 1, 0, 0, 1e-9, 0); }, {}},
      {"int steps too many", "0", "2000000000", [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForInt(a, 1, 0, 0, 1); },
       {}},
      {"days of a century", "19000101", "19991231",
       [](BR_REPORT_AXIS *a) { BR_Report_Axis_AddTicksForDays(a, 1, 0, "DD", 1, 2); }, {}},
  };
  for (const TickCase &c : cases) {
    SCOPED_TRACE(c.name);
    Axis ax(BR_Report_Axis_new());
    BR_Report_Axis_SetMinValue(ax.get(), c.minValue);
    BR_Report_Axis_SetMaxValue(ax.get(), c.maxValue);
    // The limits must be set before this call, because the tick functions read them from the axis.
    c.add(ax.get());
    EXPECT_EQ(c.expected, marks(ax.get()));
  }
}

// Title, flags, axes and listed rows come back from XML. The category buckets do not, so code that
// loads a report has to file its rows again if it needs the sums.
TEST(ReportData, XmlRoundTripDropsBuckets) {
  ReportModelReport rd(BR_Report_Data_new());
  BR_Report_Data_SetTitle(rd.get(), "T");
  BR_Report_Data_SetFlags(rd.get(), 3);
  reportModelAddAxis(rd.get(), 6);
  BR_Report_Data_AddDataPairToList(rd.get(), row({"1.5"}));
  BR_Report_Data_AddDataPairToCategories(rd.get(), 1, "A", date("20160101").get(), nullptr, row({}));
  XmlNode node(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "report"));
  BR_Report_Data_toXml(rd.get(), node.get());
  ReportModelReport back(BR_Report_Data_fromXml(node.get()));
  EXPECT_EQ("T", text(BR_Report_Data_GetTitle(back.get())));
  EXPECT_EQ(3u, BR_Report_Data_GetFlags(back.get()));
  EXPECT_EQ(1u, BR_Report_Axis_List_GetCount(BR_Report_Data_GetAxisList(back.get())));
  // The row filed under category "A" is not in the plain list, so the one listed row is what
  // returns.
  EXPECT_EQ(std::vector<std::string>{"1.5"}, column(back.get(), 0));
  EXPECT_EQ(0u, BR_Report_Category_List_GetCount(BR_Report_Data_GetCategoryList(back.get())));
}

}  // namespace
