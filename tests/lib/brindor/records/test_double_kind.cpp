// The double member kind: defaults, copies, exact round trips through the configuration tree
// and XML, reading missing or bad texts, and the graph and report records holding doubles.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include <graphs/br_graph_dataset.h>
#include <report2/br_report2_category.h>
#include <strovia/column.h>
#include <tst_measure.h>

#include "record_test_support.h"

using namespace rectest;

namespace {

using Measure = tst::MeasurePtr;
using DataSet = br::GraphDataSetPtr;
using Category = br::Report2CategoryPtr;

// Equality of doubles treats 0.0 and -0.0 as the same; comparing the bit patterns also catches a
// lost sign.
uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// Values that are easily damaged on the way through text: the negative zero, fractions without a
// finite binary form, 5e-324 as the smallest positive double, and the limits of the normal range.
// 0.30000000000000004 needs 17 digits to stay distinct from 0.3. 9007199254740993 is 2^53 + 1,
// which no double can hold; the compiler already rounds it to 9007199254740992.
const double roundTripCases[] = {
    0.0, -0.0, 0.1, 1.0 / 3.0, -123456.789, 1e300, -1e-300, 5e-324, DBL_MAX, DBL_MIN,
    2451545.5, 0.30000000000000004, 9007199254740993.0,
};

}  // namespace

TEST(DoubleKind, NewGivesDefaultsAndCopiesCarryTheMembers) {
  // The three members start from different defaults, so one member's default cannot stand in for
  // another's.
  Measure m(TST_Measure_new());
  EXPECT_EQ(TST_Measure_GetAmount(m.get()), 0.0);
  EXPECT_EQ(TST_Measure_GetRatio(m.get()), 0.5);
  EXPECT_EQ(TST_Measure_GetScale(m.get()), 2.5);

  TST_Measure_SetAmount(m.get(), -7.125);
  TST_Measure_SetRatio(m.get(), 1.0 / 3.0);
  TST_Measure_SetScale(m.get(), 1e-9);
  // The copy carries scale as well, although the readers do not restore that member.
  Measure d(TST_Measure_dup(m.get()));
  EXPECT_EQ(TST_Measure_GetAmount(d.get()), -7.125);
  EXPECT_EQ(TST_Measure_GetRatio(d.get()), 1.0 / 3.0);
  EXPECT_EQ(TST_Measure_GetScale(d.get()), 1e-9);

  // Starts with the defaults, so copy has to overwrite existing values, whereas dup builds a new
  // record.
  Measure c(TST_Measure_new());
  TST_Measure_copy(c.get(), m.get());
  EXPECT_EQ(TST_Measure_GetAmount(c.get()), -7.125);
  EXPECT_EQ(TST_Measure_GetRatio(c.get()), 1.0 / 3.0);
  EXPECT_EQ(TST_Measure_GetScale(c.get()), 1e-9);
}

TEST(DoubleKind, BothTreeFormsGiveBackTheSameBits) {
  for (double v : roundTripCases) {
    SCOPED_TRACE(v);
    Measure m(TST_Measure_new());
    TST_Measure_SetAmount(m.get(), v);
    // The negated value tests the opposite sign of each case and would expose amount and ratio
    // being mixed up.
    TST_Measure_SetRatio(m.get(), -v);

    // A fresh group for every value, so nothing stored by an earlier pass can be read back.
    DbNode g = newGroup();
    ASSERT_EQ(TST_Measure_toDb(m.get(), g.get()), 0);
    Measure fromDb(TST_Measure_fromDb(g.get()));
    EXPECT_EQ(bits(TST_Measure_GetAmount(fromDb.get())), bits(v));
    EXPECT_EQ(bits(TST_Measure_GetRatio(fromDb.get())), bits(-v));

    XmlNode x = newElement();
    TST_Measure_toXml(m.get(), x.get());
    Measure fromXml(TST_Measure_fromXml(x.get()));
    EXPECT_EQ(bits(TST_Measure_GetAmount(fromXml.get())), bits(v));
    EXPECT_EQ(bits(TST_Measure_GetRatio(fromXml.get())), bits(-v));
  }
}

TEST(DoubleKind, StoredTextIsTheShortestExactDecimal) {
  // The text has just the digits needed to read the same double again: 0.1 stays "0.1" although
  // its binary value is slightly larger. Whole numbers lose the decimal point, and 1e300 is
  // written with an exponent.
  const struct {
    double v;
    const char *text;
  } cases[] = {{0.1, "0.1"}, {-2.5, "-2.5"}, {0.0, "0"}, {1e300, "1e+300"}, {2451545.0, "2451545"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    Measure m(TST_Measure_new());
    TST_Measure_SetAmount(m.get(), c.v);
    DbNode g = newGroup();
    ASSERT_EQ(TST_Measure_toDb(m.get(), g.get()), 0);
    // Doubles are stored as text in the configuration tree, so the lookup asks for a character
    // value.
    EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "amount", 0, nullptr), c.text);
    XmlNode x = newElement();
    TST_Measure_toXml(m.get(), x.get());
    EXPECT_STREQ(VELK_XMLNode_GetCharValue(x.get(), "amount", nullptr), c.text);
  }
}

TEST(DoubleKind, MissingOrUnreadableTextReadsZeroAndReadersResetMemoryMembers) {
  // The number at the start of the text counts: leading space, a plus sign and trailing letters
  // are tolerated, so "3.5xyz" gives 3.5. Where no number can be read, as with "+-1", or it
  // exceeds the range of a double, as with "1e999", the result is 0.0.
  const struct {
    const char *text;  // nullptr: the variable is missing
    double v;
  } cases[] = {
      {nullptr, 0.0}, {"", 0.0},      {"abc", 0.0},       {"1e999", 0.0},  {"-", 0.0},
      {"+-1", 0.0},   {"12.500000", 12.5}, {" 7.25", 7.25}, {"+3", 3.0}, {"3.5xyz", 3.5},
      {"-0.000001", -0.000001},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "<missing>");
    const TextForms forms = textForms("amount", c.text);
    Measure m(TST_Measure_new());
    // Neither ratio nor scale is in the input. The value 9.0 differs from every expected result,
    // so a reader that leaves absent members alone is noticed.
    TST_Measure_SetRatio(m.get(), 9.0);
    TST_Measure_SetScale(m.get(), 9.0);
    TST_Measure_ReadDb(m.get(), forms.group.get());
    EXPECT_EQ(TST_Measure_GetAmount(m.get()), c.v);
    EXPECT_EQ(TST_Measure_GetRatio(m.get()), 0.0);  // missing: 0.0, not the _new default
    // Scale is a memory member: reading puts it back to its _new default, while the missing ratio
    // becomes 0.0.
    EXPECT_EQ(TST_Measure_GetScale(m.get()), 2.5);

    // Set again because the first reader has already reset both; otherwise the XML reader could
    // pass without touching them.
    TST_Measure_SetRatio(m.get(), 9.0);
    TST_Measure_SetScale(m.get(), 9.0);
    TST_Measure_ReadXml(m.get(), forms.element.get());
    EXPECT_EQ(TST_Measure_GetAmount(m.get()), c.v);
    EXPECT_EQ(TST_Measure_GetRatio(m.get()), 0.0);
    EXPECT_EQ(TST_Measure_GetScale(m.get()), 2.5);
  }
}

TEST(DoubleKind, HasNoColumnInTheObjectForm) {
  STV_COLUMN_LIST *columns = TST_Measure_CreateColumnList();
  ASSERT_NE(columns, nullptr);
  // The double members amount, ratio and scale must not appear among the columns.
  EXPECT_EQ(STV_Column_List_GetCount(columns), 2);  // id and name
  STV_Column_List_free(columns);
}

TEST(GraphDataSet, RoundTripsWithItsListsThroughBothForms) {
  DataSet s(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetTitle(s.get(), "Balance");
  BR_Graph_DataSet_SetDataTypeX(s.get(), BR_Graph_DataSet_DataType_Date);
  BR_Graph_DataSet_SetMinValueX(s.get(), 2451545.0);
  BR_Graph_DataSet_SetMaxValueX(s.get(), 2451910.0);
  BR_Graph_DataSet_SetMinValueY(s.get(), -0.1);
  BR_Graph_DataSet_SetMaxValueY(s.get(), 1.0 / 3.0);
  for (int i = 0; i < 3; i++) {
    BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_new();
    BR_Graph_DataPair_SetValueX(p, 2451545.0 + i);
    BR_Graph_DataPair_SetValueY(p, 0.1 * i);
    BR_Graph_DataPair_SetLevel(p, 1);
    // The getter returns the data set's own list, present since _new. Adding to it hands over the
    // pair, so nothing is freed here.
    BR_Graph_DataPair_List_Add(p, BR_Graph_DataSet_GetDataPairList(s.get()));
  }
  BR_GRAPH_TICK *t = BR_Graph_Tick_new();
  BR_Graph_Tick_SetValue(t, 0.7);
  BR_Graph_Tick_SetLabel(t, "0.70");
  // Only the Y ticks get an entry. The X list stays empty, which would show ticks being read into
  // the wrong list.
  BR_Graph_Tick_List_Add(t, BR_Graph_DataSet_GetYTickList(s.get()));
  BR_GRAPH_SUBGRAPH *sg = BR_Graph_SubGraph_new();
  BR_Graph_SubGraph_SetLevel(sg, 1);
  BR_Graph_SubGraph_List_Add(sg, BR_Graph_DataSet_GetSubGraphList(s.get()));

  // Shared by the three copies below. It returns void, which the fatal assertions need; when one
  // fails, only this check ends and the test goes on.
  auto expectSame = [](const BR_GRAPH_DATASET *b) {
    EXPECT_STREQ(BR_Graph_DataSet_GetTitle(b), "Balance");
    EXPECT_EQ(BR_Graph_DataSet_GetDataTypeX(b), BR_Graph_DataSet_DataType_Date);
    EXPECT_EQ(BR_Graph_DataSet_GetMinValueX(b), 2451545.0);
    EXPECT_EQ(BR_Graph_DataSet_GetMaxValueX(b), 2451910.0);
    EXPECT_EQ(BR_Graph_DataSet_GetMinValueY(b), -0.1);
    EXPECT_EQ(BR_Graph_DataSet_GetMaxValueY(b), 1.0 / 3.0);
    BR_GRAPH_DATAPAIR_LIST *pairs = BR_Graph_DataSet_GetDataPairList(b);
    ASSERT_EQ(BR_Graph_DataPair_List_GetCount(pairs), 3u);
    int i = 0;
    for (BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_List_First(pairs); p;
         p = BR_Graph_DataPair_List_Next(p), i++) {
      EXPECT_EQ(BR_Graph_DataPair_GetValueX(p), 2451545.0 + i);
      // Repeats the multiplication used when filling, so both sides carry the same rounding and
      // exact equality is justified.
      EXPECT_EQ(BR_Graph_DataPair_GetValueY(p), 0.1 * i);
      EXPECT_EQ(BR_Graph_DataPair_GetLevel(p), 1);
    }
    BR_GRAPH_TICK *tick = BR_Graph_Tick_List_First(BR_Graph_DataSet_GetYTickList(b));
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(BR_Graph_Tick_GetValue(tick), 0.7);
    EXPECT_STREQ(BR_Graph_Tick_GetLabel(tick), "0.70");
    EXPECT_EQ(BR_Graph_Tick_List_GetCount(BR_Graph_DataSet_GetXTickList(b)), 0u);
    EXPECT_EQ(BR_Graph_SubGraph_List_GetCount(BR_Graph_DataSet_GetSubGraphList(b)), 1u);
  };

  DbNode g = newGroup();
  ASSERT_EQ(BR_Graph_DataSet_toDb(s.get(), g.get()), 0);
  // The axis type is stored as its number, 2 for the date type; the fallback -1 would reveal a
  // missing variable.
  EXPECT_EQ(VELK_DB_GetIntValue(g.get(), "dataTypeX", 0, -1), 2);
  DataSet fromDb(BR_Graph_DataSet_fromDb(g.get()));
  expectSame(fromDb.get());

  XmlNode x = newElement();
  BR_Graph_DataSet_toXml(s.get(), x.get());
  DataSet fromXml(BR_Graph_DataSet_fromXml(x.get()));
  expectSame(fromXml.get());

  DataSet copy(BR_Graph_DataSet_dup(s.get()));
  expectSame(copy.get());
}

TEST(Report2Category, RoundTripsItsBucketsDownToTheValues) {
  Category c(BR_Report2_Category_new());
  BR_Report2_Category_SetId(c.get(), 12);
  BR_Report2_Category_SetName(c.get(), "Fuel");
  BR_Report2_Category_SetTotalSum(c.get(), -0.3);
  // The neighbouring double of the total sum -0.3, so rounding while storing, or swapping the two
  // members, becomes visible.
  BR_Report2_Category_SetNegativeSum(c.get(), -0.30000000000000004);
  BR_Report2_Category_SetPositiveSum(c.get(), 1e-20);
  BR_Report2_Category_SetRuntimeFlags(c.get(), BR_REPORT2_CATEGORY_RTFLAGS_HASDATA);
  BR_REPORT2_YEARINFO *y = BR_Report2_YearInfo_new();
  BR_Report2_YearInfo_SetId(y, 2026);
  BR_Report2_YearInfo_SetTotalSum(y, 0.1);
  // Each bucket is added to its parent at once and filled further through the raw pointer, which
  // stays valid because the parent's list keeps the record.
  BR_Report2_YearInfo_List_Add(y, BR_Report2_Category_GetYearInfoList(c.get()));
  BR_REPORT2_MONTHINFO *m = BR_Report2_MonthInfo_new();
  BR_Report2_MonthInfo_SetId(m, 12);
  BR_Report2_MonthInfo_SetPositiveSum(m, 0.2);
  BR_Report2_MonthInfo_List_Add(m, BR_Report2_YearInfo_GetMonthInfoList(y));
  BR_REPORT2_DAYINFO *d = BR_Report2_DayInfo_new();
  BR_Report2_DayInfo_SetId(d, 14);
  BR_Report2_DayInfo_SetNegativeSum(d, -1.0 / 7.0);
  Date day = date("20261214");
  BR_Report2_DayInfo_SetDate(d, day.get());
  BR_Report2_DayInfo_List_Add(d, BR_Report2_MonthInfo_GetDayInfoList(m));
  BR_REPORT2_DATAPAIR *p = BR_Report2_DataPair_new();
  BR_Report2_DataPair_SetValue(p, -1.0 / 7.0);
  BR_Report2_DataPair_SetCategoryId(p, 12);
  BR_Report2_DataPair_List_Add(p, BR_Report2_DayInfo_GetDataPairList(d));

  // Descends through the first entry of each list. Every level is checked for null before it is
  // used, since a lost bucket would otherwise crash the test instead of failing it.
  auto expectSame = [](const BR_REPORT2_CATEGORY *b) {
    EXPECT_EQ(BR_Report2_Category_GetId(b), 12u);
    EXPECT_STREQ(BR_Report2_Category_GetName(b), "Fuel");
    EXPECT_EQ(BR_Report2_Category_GetTotalSum(b), -0.3);
    EXPECT_EQ(BR_Report2_Category_GetNegativeSum(b), -0.30000000000000004);
    EXPECT_EQ(BR_Report2_Category_GetPositiveSum(b), 1e-20);
    BR_REPORT2_YEARINFO *y = BR_Report2_YearInfo_List_First(BR_Report2_Category_GetYearInfoList(b));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(BR_Report2_YearInfo_GetId(y), 2026u);
    EXPECT_EQ(BR_Report2_YearInfo_GetTotalSum(y), 0.1);
    BR_REPORT2_MONTHINFO *m = BR_Report2_MonthInfo_List_First(BR_Report2_YearInfo_GetMonthInfoList(y));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(BR_Report2_MonthInfo_GetPositiveSum(m), 0.2);
    BR_REPORT2_DAYINFO *d = BR_Report2_DayInfo_List_First(BR_Report2_MonthInfo_GetDayInfoList(m));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(BR_Report2_DayInfo_GetNegativeSum(d), -1.0 / 7.0);
    EXPECT_EQ(text(BR_Report2_DayInfo_GetDate(d)), "20261214");
    BR_REPORT2_DATAPAIR *p = BR_Report2_DataPair_List_First(BR_Report2_DayInfo_GetDataPairList(d));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BR_Report2_DataPair_GetValue(p), -1.0 / 7.0);
    EXPECT_EQ(BR_Report2_DataPair_GetCategoryId(p), 12u);
  };

  DbNode g = newGroup();
  ASSERT_EQ(BR_Report2_Category_toDb(c.get(), g.get()), 0);
  Category fromDb(BR_Report2_Category_fromDb(g.get()));
  expectSame(fromDb.get());
  // Runtime flags are not stored, so a category read back starts with none even though the source
  // had one set.
  EXPECT_EQ(BR_Report2_Category_GetRuntimeFlags(fromDb.get()), 0u);

  XmlNode x = newElement();
  BR_Report2_Category_toXml(c.get(), x.get());
  Category fromXml(BR_Report2_Category_fromXml(x.get()));
  expectSame(fromXml.get());

  Category copy(BR_Report2_Category_dup(c.get()));
  expectSame(copy.get());
  // Duplicating works in memory and keeps the flags that the stored forms leave out.
  EXPECT_EQ(BR_Report2_Category_GetRuntimeFlags(copy.get()), BR_REPORT2_CATEGORY_RTFLAGS_HASDATA);
}
