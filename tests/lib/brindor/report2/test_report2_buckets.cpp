// Values filed into a category's year, month and day buckets; bucket ids, sums, sorts and
// look-ups; roll-up, marking, the common root and re-rooting of the category tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <report2/br_report2_dayinfo.h>
#include <report2/br_report2_monthinfo.h>
#include <report2/br_report2_yearinfo.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>

#include "report2_test_support.h"

using namespace report2test;

namespace {

// The three sums that a category and each of its buckets keep. They are compared exactly, which
// works because the tests add small whole numbers that a double holds without rounding.
struct Sums {
  double total, negative, positive;
  bool operator==(const Sums &o) const {
    return total == o.total && negative == o.negative && positive == o.positive;
  }
};
// Category, year, month and day offer the same three sums through differently named getters, so
// the getters are passed in. Their order must be total, negative, positive: a swapped pair would
// still compile.
template <typename R, typename T, typename N, typename P>
Sums sumsOf(const R *r, T t, N n, P p) {
  return {t(r), n(r), p(r)};
}

}  // namespace

// All values of a case fall on one day, so the category, its year, its month and its day must show
// the same sums. -20 and 50 give a total of 30 with -20 and 50 kept apart; a zero leaves the
// negative sum at 0.
TEST(Report2Buckets, FilingSumsEveryLevelAndKeepsTheValuesInOrder) {
  struct Case {
    const char *name;
    std::vector<double> values;
    Sums sums;
  } cases[] = {
      {"one negative and one positive", {-20.0, 50.0}, {30.0, -20.0, 50.0}},
      {"same day -5 and 3", {-5.0, 3.0}, {-2.0, -5.0, 3.0}},
      {"zero counts as not negative", {0.0}, {0.0, 0.0, 0.0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Category cat(category(1, "Food"));
    for (double v : c.values) {
      Value p = value(1, "20170102", v);
      ASSERT_EQ(0, BR_Report2_Category_AddDataPair(cat.get(), p.get()));
      // Released only after the filing succeeded, when the category owns the value. Without this
      // the holder and the category would both free it; if the filing fails, the holder still does
      // so.
      p.release();
    }
    EXPECT_EQ(c.sums, sumsOf(cat.get(), BR_Report2_Category_GetTotalSum, BR_Report2_Category_GetNegativeSum,
                             BR_Report2_Category_GetPositiveSum));
    BR_REPORT2_YEARINFO_LIST *years = BR_Report2_Category_GetYearInfoList(cat.get());
    ASSERT_EQ(1u, BR_Report2_YearInfo_List_GetCount(years));
    BR_REPORT2_YEARINFO *y = BR_Report2_YearInfo_List_First(years);
    EXPECT_EQ(2017u, BR_Report2_YearInfo_GetId(y));
    EXPECT_EQ(c.sums, sumsOf(y, BR_Report2_YearInfo_GetTotalSum, BR_Report2_YearInfo_GetNegativeSum,
                             BR_Report2_YearInfo_GetPositiveSum));
    BR_REPORT2_MONTHINFO *m = BR_Report2_MonthInfo_List_First(BR_Report2_YearInfo_GetMonthInfoList(y));
    // A month id is year * 65536 + month * 256, here 132186112 + 256 = 132186368.
    EXPECT_EQ(2017u * 65536 + 256, BR_Report2_MonthInfo_GetId(m));
    EXPECT_EQ(c.sums, sumsOf(m, BR_Report2_MonthInfo_GetTotalSum, BR_Report2_MonthInfo_GetNegativeSum,
                             BR_Report2_MonthInfo_GetPositiveSum));
    BR_REPORT2_DAYINFO *d = BR_Report2_DayInfo_List_First(BR_Report2_MonthInfo_GetDayInfoList(m));
    // A day id adds the day of the month to the id of its month, so the low byte, which is 0 in a
    // month id, is filled: 132186370.
    EXPECT_EQ(2017u * 65536 + 256 + 2, BR_Report2_DayInfo_GetId(d));
    EXPECT_EQ("20170102", std::string(VELK_Date_GetString(BR_Report2_DayInfo_GetDate(d))));
    EXPECT_EQ(c.sums, sumsOf(d, BR_Report2_DayInfo_GetTotalSum, BR_Report2_DayInfo_GetNegativeSum,
                             BR_Report2_DayInfo_GetPositiveSum));
    // The day keeps the single values in the order of filing, besides adding them up.
    std::vector<double> filed;
    for (BR_REPORT2_DATAPAIR *p = BR_Report2_DataPair_List_First(BR_Report2_DayInfo_GetDataPairList(d)); p;
         p = BR_Report2_DataPair_List_Next(p))
      filed.push_back(BR_Report2_DataPair_GetValue(p));
    EXPECT_EQ(c.values, filed);
  }
}

// Takes the highest month and day numbers, 12 and 31. Each fits its byte, so neither spills into
// the field above: 131006464 + 3072 + 31 = 131009567.
TEST(Report2Buckets, IdsOfTheLastDayOfTheCenturyDecodeBack) {
  Category cat(category(1, "x"));
  Value p = value(1, "19991231", 1.0);
  ASSERT_EQ(0, BR_Report2_Category_AddDataPair(cat.get(), p.get()));
  p.release();
  BR_REPORT2_YEARINFO *y = BR_Report2_YearInfo_List_First(BR_Report2_Category_GetYearInfoList(cat.get()));
  BR_REPORT2_MONTHINFO *m = BR_Report2_MonthInfo_List_First(BR_Report2_YearInfo_GetMonthInfoList(y));
  BR_REPORT2_DAYINFO *d = BR_Report2_DayInfo_List_First(BR_Report2_MonthInfo_GetDayInfoList(m));
  EXPECT_EQ(1999u, BR_Report2_YearInfo_GetId(y));
  EXPECT_EQ(1999u * 65536 + 12 * 256, BR_Report2_MonthInfo_GetId(m));
  const uint32_t id = BR_Report2_DayInfo_GetId(d);
  EXPECT_EQ(1999u * 65536 + 12 * 256 + 31, id);
  // The year sits above bit 16, the month in bits 8 to 15 and the day in bits 0 to 7, so shifts
  // and masks recover the parts.
  EXPECT_EQ(1999u, id >> 16);
  EXPECT_EQ(12u, (id >> 8) & 0xFF);
  EXPECT_EQ(31u, id & 0xFF);
}

// The date picks the buckets, so a value without one has nowhere to go. The refusal must come
// before anything is added: the total stays 0 and no year appears. The value is not released here,
// since it still belongs to its holder.
TEST(Report2Buckets, AValueWithoutDateIsRefusedAndChangesNothing) {
  Category cat(category(1, "x"));
  Value p = value(1, nullptr, 7.0);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, BR_Report2_Category_AddDataPair(cat.get(), p.get()));
  EXPECT_EQ(0.0, BR_Report2_Category_GetTotalSum(cat.get()));
  EXPECT_EQ(0u, BR_Report2_YearInfo_List_GetCount(BR_Report2_Category_GetYearInfoList(cat.get())));
}

TEST(Report2Buckets, SortsByDateAndSumsAndLookUpById) {
  // Values dated 3 May, none, 1 May.
  using ValueList = br::Report2DataPairListPtr;
  // An undated value sorts as the earliest: first in ascending order, last in descending.
  struct DateCase {
    int ascending;
    std::vector<std::string> order;
  } dateCases[] = {{1, {"none", "20240501", "20240503"}}, {0, {"20240503", "20240501", "none"}}};
  for (const DateCase &c : dateCases) {
    ValueList list(BR_Report2_DataPair_List_new());
    // The cast gives the nullptr the same type as the literals; otherwise the element type of the
    // list could not be deduced.
    for (const char *day : {"20240503", static_cast<const char *>(nullptr), "20240501"})
      BR_Report2_DataPair_List_Add(value(1, day, 0).release(), list.get());
    BR_Report2_DataPair_List_SortByDate(list.get(), c.ascending);
    std::vector<std::string> order;
    for (BR_REPORT2_DATAPAIR *p = BR_Report2_DataPair_List_First(list.get()); p; p = BR_Report2_DataPair_List_Next(p))
      order.push_back(BR_Report2_DataPair_GetDate(p) ? VELK_Date_GetString(BR_Report2_DataPair_GetDate(p)) : "none");
    EXPECT_EQ(c.order, order) << c.ascending;
  }

  using YearList = br::Report2YearInfoListPtr;
  YearList years(BR_Report2_YearInfo_List_new());
  // The first pair is spelled out to fix the element type for the other two. The totals are chosen
  // so that neither sort order matches the order of the ids.
  for (auto [id, total] : {std::pair{2015u, 5.0}, {2016u, 50.0}, {2017u, -5.0}}) {
    BR_REPORT2_YEARINFO *y = BR_Report2_YearInfo_new();
    BR_Report2_YearInfo_SetId(y, id);
    BR_Report2_YearInfo_SetTotalSum(y, total);
    BR_Report2_YearInfo_List_Add(y, years.get());
  }
  // 0 sorts descending and puts 2016 with 50 first; 1 sorts ascending and puts 2017 with -5 first.
  BR_Report2_YearInfo_List_SortByTotalSum(years.get(), 0);
  EXPECT_EQ(2016u, BR_Report2_YearInfo_GetId(BR_Report2_YearInfo_List_First(years.get())));
  BR_Report2_YearInfo_List_SortByTotalSum(years.get(), 1);
  EXPECT_EQ(2017u, BR_Report2_YearInfo_GetId(BR_Report2_YearInfo_List_First(years.get())));

  using MonthList = br::Report2MonthInfoListPtr;
  MonthList months(BR_Report2_MonthInfo_List_new());
  // Both months get the same id on purpose. Ids are not kept unique by the list, and the look-up
  // returns the one added first, with total 1.
  for (double total : {1.0, 2.0}) {
    BR_REPORT2_MONTHINFO *m = BR_Report2_MonthInfo_new();
    BR_Report2_MonthInfo_SetId(m, 77);
    BR_Report2_MonthInfo_SetTotalSum(m, total);
    BR_Report2_MonthInfo_List_Add(m, months.get());
  }
  EXPECT_EQ(nullptr, BR_Report2_MonthInfo_List_GetById(months.get(), 78));
  EXPECT_EQ(1.0, BR_Report2_MonthInfo_GetTotalSum(BR_Report2_MonthInfo_List_GetById(months.get(), 77)));
}

// The stored group has an id and nothing else. Reading must still create the list object, so that
// code can walk the values of a day without testing the list for nullptr.
TEST(Report2Buckets, ADayReadWithoutValueListHasAnEmptyOne) {
  velk::DbNodePtr group(VELK_DB_Group_new("day"));
  VELK_DB_SetIntValue(group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "id", 5);
  br::Report2DayInfoPtr day(BR_Report2_DayInfo_fromDb(group.get()));
  ASSERT_NE(nullptr, day);
  ASSERT_NE(nullptr, BR_Report2_DayInfo_GetDataPairList(day.get()));
  EXPECT_EQ(0u, BR_Report2_DataPair_List_GetCount(BR_Report2_DayInfo_GetDataPairList(day.get())));
}

// Tree Expenses > {Food > {Groceries, Restaurant}, Car} beside a second top-level Income.
namespace {

// Named ids for the tree below, typed like the category ids they are passed as.
enum : uint32_t { kExpenses = 1, kFood = 2, kGroceries = 3, kRestaurant = 4, kCar = 5, kIncome = 6 };

// A fresh tree without values for each caller. Parents stand before their children, because
// reportOf adds the rows one by one under the given parent id.
Report expenseTree() {
  return reportOf({{kExpenses, "Expenses", 0},
                   {kFood, "Food", kExpenses},
                   {kGroceries, "Groceries", kFood},
                   {kRestaurant, "Restaurant", kFood},
                   {kCar, "Car", kExpenses},
                   {kIncome, "Income", 0}});
}

}  // namespace

// A category is marked when it or something below it holds values. The common root is the category
// where the marked branches part: Food for its two leaves, Expenses for Groceries and Car. There
// is none if only one leaf has values, if the branches part at the top level, or if Food holds
// values itself, which would be lost on making it the root.
TEST(Report2CategoryTree, MarkingCommonRootAndNewRoot) {
  struct Case {
    const char *name;
    std::vector<uint32_t> withValues;
    std::vector<uint32_t> marked;
    const char *root;  // nullptr: none
    // Top level after the root was replaced by its children, or the unchanged one if no root was
    // found.
    std::vector<std::string> topAfter;
  } cases[] = {
      {"two leaves below Food", {kGroceries, kRestaurant}, {kExpenses, kFood, kGroceries, kRestaurant}, "Food",
       {"Groceries", "Restaurant"}},
      {"Groceries and Car", {kGroceries, kCar}, {kExpenses, kFood, kGroceries, kCar}, "Expenses", {"Food", "Car"}},
      {"one leaf only", {kGroceries}, {kExpenses, kFood, kGroceries}, nullptr, {"Expenses", "Income"}},
      {"two top-level categories", {kGroceries, kIncome}, {kExpenses, kFood, kGroceries, kIncome}, nullptr,
       {"Expenses", "Income"}},
      {"Food itself and Groceries", {kFood, kGroceries}, {kExpenses, kFood, kGroceries}, nullptr,
       {"Expenses", "Income"}},
      {"nothing", {}, {}, nullptr, {"Expenses", "Income"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Report r = expenseTree();
    for (uint32_t id : c.withValues)
      ASSERT_TRUE(file(r.get(), id, "20240110", 1.0));
    BR_REPORT2_CATEGORY_TREE *tree = BR_Report2_GetCategoryTree(r.get());
    // Marks come first, as the search for the root below works on the marked tree.
    BR_Report2_Category_Tree_MarkCategoriesWithDataPairs(tree);
    std::vector<uint32_t> marked;
    // GetBelow steps through the whole tree, not just one level. The ids are sorted afterwards, so
    // the order of the walk is not part of the check.
    for (BR_REPORT2_CATEGORY *k = BR_Report2_Category_Tree_GetFirst(tree); k; k = BR_Report2_Category_Tree_GetBelow(k))
      if (BR_Report2_Category_GetRuntimeFlags(k) & BR_REPORT2_CATEGORY_RTFLAGS_HASDATA)
        marked.push_back(BR_Report2_Category_GetId(k));
    std::sort(marked.begin(), marked.end());
    std::vector<uint32_t> expected = c.marked;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, marked);
    BR_REPORT2_CATEGORY *root = BR_Report2_Category_Tree_FindHighestCommonRoot(tree);
    EXPECT_EQ(std::string(c.root ? c.root : "none"),
              std::string(root ? BR_Report2_Category_GetName(root) : "none"));
    if (root)
      BR_Report2_Category_Tree_MakeElementNewRoot(tree, root);
    EXPECT_EQ(c.topAfter, topNames(r.get()));
  }
}

// Expenses is the common root here, so its children Food and Car move to the top. Food must bring
// its own children along, even Restaurant, which has no values. The old root and the unrelated
// Income are gone from the tree and can no longer be found by id.
TEST(Report2CategoryTree, NewRootKeepsTheSubtreesOfItsChildren) {
  Report r = expenseTree();
  ASSERT_TRUE(file(r.get(), kGroceries, "20240110", 1.0));
  ASSERT_TRUE(file(r.get(), kCar, "20240110", 1.0));
  BR_REPORT2_CATEGORY_TREE *tree = BR_Report2_GetCategoryTree(r.get());
  BR_Report2_Category_Tree_MarkCategoriesWithDataPairs(tree);
  BR_Report2_Category_Tree_MakeElementNewRoot(tree, BR_Report2_Category_Tree_FindHighestCommonRoot(tree));
  EXPECT_EQ((std::vector<std::string>{"Groceries", "Restaurant"}),
            names(BR_Report2_Category_Tree_GetFirstChild(BR_Report2_Category_Tree_GetFirst(tree))));
  EXPECT_EQ(nullptr, byId(r.get(), kExpenses));
  EXPECT_EQ(nullptr, byId(r.get(), kIncome));
}

// The roll-up adds the totals of the children to the total the parent already has: 1 + 10 + 5 =
// 16. A second run starts from that 16 and gives 16 + 10 + 5 = 31, so it must run once per set of
// filed values.
TEST(Report2CategoryTree, RollUpAddsSubtreesEachTimeItRuns) {
  Report r = reportOf({{1, "Home", 0}, {2, "Rent", 1}, {3, "Power", 1}});
  ASSERT_TRUE(file(r.get(), 1, "20240101", 1.0));
  ASSERT_TRUE(file(r.get(), 2, "20240101", 10.0));
  ASSERT_TRUE(file(r.get(), 3, "20240101", 5.0));
  BR_REPORT2_CATEGORY_TREE *tree = BR_Report2_GetCategoryTree(r.get());
  BR_Report2_Category_Tree_SumUpCategories(tree);
  EXPECT_EQ(16.0, BR_Report2_Category_GetTotalSum(byId(r.get(), 1)));
  EXPECT_EQ(10.0, BR_Report2_Category_GetTotalSum(byId(r.get(), 2)));
  EXPECT_EQ(5.0, BR_Report2_Category_GetTotalSum(byId(r.get(), 3)));
  // The buckets still hold only Home's own value.
  EXPECT_EQ(1.0, BR_Report2_YearInfo_GetTotalSum(
                     BR_Report2_YearInfo_List_First(BR_Report2_Category_GetYearInfoList(byId(r.get(), 1)))));
  BR_Report2_Category_Tree_SumUpCategories(tree);
  EXPECT_EQ(31.0, BR_Report2_Category_GetTotalSum(byId(r.get(), 1)));
}

// Id 7 is used twice. The one two levels below A is found first, because the search finishes the
// subtree of A before it goes on to the next top-level category.
TEST(Report2CategoryTree, GetByIdSearchesDepthFirstAndReadingClearsRuntimeFlags) {
  Report r = reportOf({{1, "A", 0}, {2, "B", 1}, {3, "deep", 2}, {7, "first seven", 2}, {7, "second seven", 0}});
  EXPECT_EQ(std::string("deep"), BR_Report2_Category_GetName(byId(r.get(), 3)));
  EXPECT_EQ(std::string("first seven"), BR_Report2_Category_GetName(byId(r.get(), 7)));

  Category c(category(4, "Marked"));
  // Runtime flags describe the current run, so the mark set here is gone after writing and
  // reading, while the name comes back.
  BR_Report2_Category_AddRuntimeFlags(c.get(), BR_REPORT2_CATEGORY_RTFLAGS_HASDATA);
  velk::DbNodePtr group(VELK_DB_Group_new("category"));
  ASSERT_EQ(0, BR_Report2_Category_toDb(c.get(), group.get()));
  Category back(BR_Report2_Category_fromDb(group.get()));
  EXPECT_EQ(0u, BR_Report2_Category_GetRuntimeFlags(back.get()));
  EXPECT_EQ(std::string("Marked"), BR_Report2_Category_GetName(back.get()));
}

// Top-level names are indented by two spaces and each level below by two more. (+) stands for the
// mark, set by hand here on the parent alone, so the child shows (-). The dump goes to standard
// error, hence the capture around the call.
TEST(Report2CategoryTree, DumpShowsIndentationNameAndMark) {
  Report r = reportOf({{1, "Expenses", 0}, {2, "Car", 1}});
  BR_Report2_Category_AddRuntimeFlags(byId(r.get(), 1), BR_REPORT2_CATEGORY_RTFLAGS_HASDATA);
  testing::internal::CaptureStderr();
  BR_Report2_Category_Tree_Dump(BR_Report2_GetCategoryTree(r.get()));
  EXPECT_EQ("  Expenses (+)\n    Car (-)\n", testing::internal::GetCapturedStderr());
}
