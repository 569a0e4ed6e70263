// Graph reports drawn from a fixture book into PNG files: the book's report functions, the
// account, category and meter reports, their results and the pictures they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <cairo.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_split.h>
#include <graphs/br_graph_settings.h>
#include <report2/be_book_report2.h>
#include <report2/br_report2_category_fns.h>
#include <report2/br_report2_dayinfo.h>
#include <report2/br_report2_monthinfo.h>
#include <report2/br_report2_periods.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_graph.h>
#include <report2/br_report2_yearinfo.h>
#include <velkano/error.h>
#include <velkano/vtime.h>

#include "book_test_support.h"
#include "br_report2_lines_p.h"
#include "cairo_holders.h"
#include "graph_picture.h"
#include "graphs/br_graph_p.h"
#include "report2_test_support.h"

using namespace report2test;
using brindortest::date;
using Amount = brindortest::Value;

namespace {
Amount amount(const char *text) { return brindortest::value(text); }
}  // namespace

namespace {

using Settings = br::Report2SettingsPtr;
using SplitList = be::SplitListPtr;

// Account ids follow the order in which fillBook lists the chart, starting at 1: Assets is 1, Bank
// 2, Expenses 3, down to Rent at 9. The chart rows name their parents by these ids and the tests
// look categories up by them, so an account inserted in one place must be inserted at the same
// position in the other.
enum : uint32_t {
  kAssets = 1,
  kBank,
  kReport2BuildersExpenses,
  kReport2BuildersCar,
  kFuel,
  kReport2BuildersFood,
  kReport2BuildersIncome,
  kSalary,
  kRent
};
enum : uint32_t { kPower = 12, kWater = 13 };

// A book with euro and dollar, the accounts Assets/Bank, Expenses/{Car/Fuel, Food, Rent} and
// Income/Salary, bookings in January and February 2024, and two meters with readings
// entered out of date order.
class ReportBook : public booktest::FullBookTest {
protected:
  // Fills the book within one edit: beginEditWithChart opens it with the currencies and accounts,
  // the bookings and meters go in, and BE_Book_EndEdit closes it. The bookings need the accounts'
  // ids, and the meter readings need the ids stored with the meter types, so the order of the
  // steps matters.
  void fillBook() override {
    ASSERT_NO_FATAL_FAILURE(
        beginEditWithChart({"EUR", "USD"}, {{"Assets", 0, BE_AccountType_Asset},
                                            {"Bank", kAssets, BE_AccountType_Bank},
                                            {"Expenses", 0, BE_AccountType_Expense},
                                            {"Car", kReport2BuildersExpenses, BE_AccountType_Expense},
                                            {"Fuel", kReport2BuildersCar, BE_AccountType_Expense},
                                            {"Food", kReport2BuildersExpenses, BE_AccountType_Expense},
                                            {"Income", 0, BE_AccountType_Income},
                                            {"Salary", kReport2BuildersIncome, BE_AccountType_Income},
                                            {"Rent", kReport2BuildersExpenses, BE_AccountType_Expense}}));
    BE_BOOK *b = book_.get();
    // The amount is the one booked on the named account, and book() puts the opposite amount on
    // the bank. Income is therefore negative here: "-2500" on Salary is 2500 of pay. The commodity
    // is the position in the currency list, so 1 is EUR and 2 is USD.
    struct Booking {
      const char *day;
      uint32_t account;
      const char *amount;
      uint32_t commodity;
      const char *memo;
    } bookings[] = {{"20240105", kSalary, "-2500", 1, "Pay"},
                    {"20240110", kFuel, "60.5", 1, ""},
                    {"20240120", kReport2BuildersFood, "30.25", 1, "Lunch"},
                    {"20240205", kFuel, "-20", 1, "Refund"},
                    {"20240210", kFuel, "99", 2, "Abroad"}};
    for (const Booking &k : bookings) book(k.day, k.account, k.amount, k.commodity, k.memo);
    for (auto [id, name] : {std::pair{kPower, "power"}, {kWater, "Water"}}) {
      BE_COUNTER_TYPE *t = BE_CounterType_new();
      BE_CounterType_SetName(t, name);
      ASSERT_EQ(0, BE_Book_AddCounterType(b, BE_BOOK_TABLE_TYPE_COUNTERTYPE, t, 0));
      // Stored types are numbered by the book; the tests name them by the stored id.
      ids_[name] = BE_CounterType_GetId(t);
      BE_CounterType_free(t);
    }
    // Power gets readings out of date order, one of them from December 2023, before the span that
    // profile() sets. Water gets none, which gives the meter tests a known type that has no data.
    for (auto [day, x] : {std::pair{"20240131", "160"}, {"20240101", "100"}, {"20231201", "40"}}) {
      BE_COUNTER_VALUE *v = BE_CounterValue_new();
      // The lookup relies on the loop above having stored the id. With a name missing from the
      // map, operator[] would add it with id 0 and the reading would be filed under that id.
      BE_CounterValue_SetCounterId(v, ids_["power"]);
      BE_CounterValue_SetDate(v, date(day).get());
      BE_CounterValue_SetValueX(v, amount(x).get());
      ASSERT_EQ(0, BE_Book_AddCounterValue(b, BE_BOOK_TABLE_TYPE_COUNTERVALUE, v, 0));
      BE_CounterValue_free(v);
    }
    ASSERT_EQ(0, BE_Book_EndEdit(b, 0));
  }

  // Adds a transaction on day (inside an edit) of amount on account against the bank.
  void book(const char *day, uint32_t account, const char *text, uint32_t commodity = 1, const char *memo = "") {
    // Each transaction gets two splits that cancel out: side 0 carries the amount and memo on the
    // account, side 1 the negated amount and an empty memo on the bank. For "60.5" on Fuel that is
    // 60.5 there and -60.5 on the bank.
    uint32_t transactionId = 0;
    ASSERT_NO_FATAL_FAILURE(addTransactionInEdit(day, "transaction memo", &transactionId));
    for (int side = 0; side < 2; side++) {
      // The text is parsed again for each side, so the negation touches the bank's amount alone.
      Amount v = amount(text);
      if (side) STV_Value_Negate(v.get());
      ASSERT_NO_FATAL_FAILURE(
          addSplitInEdit(transactionId, side ? kBank : account, commodity, v.get(), side ? "" : memo));
    }
  }

  // A profile of 400 x 300 pixels with the default look over January and February 2024.
  static Settings profile() {
    // The profile comes without lines; a test adds them with addLine. The user-defined span type
    // goes with the two explicit dates, which take in both ends of January and February 2024, leap
    // day included.
    Settings s(BR_Report2_Settings_new());
    BR_Report2_Settings_SetDefaults(s.get());
    BR_Report2_Settings_SetWidth(s.get(), 400);
    BR_Report2_Settings_SetHeight(s.get(), 300);
    BR_Report2_Settings_SetTitle(s.get(), "Test");
    BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_UserDefined);
    BR_Report2_Settings_SetFirstDate(s.get(), date("20240101").get());
    BR_Report2_Settings_SetLastDate(s.get(), date("20240229").get());
    BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Months);
    return s;
  }
  static void addLine(BR_REPORT2_SETTINGS *s, std::vector<const char *> names, bool enabled = true) {
    // One call makes one line of the graph, however many names it is given: the bookings of all
    // the named accounts are added up in it. Two calls make two lines, in the order of the calls.
    // The line is handed to the profile's list and not freed here.
    BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
    BR_Report2_SettingsGraph_SetGraphType(g, BR_GRAPH_TYPE_LINE);
    BR_Report2_SettingsGraph_SetFlags(g, enabled ? BR_REPORT2_FLAGS_ENABLED : 0);
    for (const char *n : names) BR_Report2_SettingsGraph_AddCategoryName(g, n);
    BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s));
  }

  // Width and height of a PNG file, (0, 0) when it does not decode.
  static std::pair<int, int> pngSize(const std::string &path) {
    // Cairo returns a surface in an error state, not a null pointer, when the file is missing or
    // broken. The status therefore has to be asked before the size, and the holder can release the
    // surface either way.
    brindortest::SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return {0, 0};
    return {cairo_image_surface_get_width(png.get()), cairo_image_surface_get_height(png.get())};
  }

  std::string png(const std::string &name) const { return home_.file(name + ".png"); }

  // Meter ids as the book assigned them, keyed by the exact spelling used in fillBook: "power" in
  // lower case, "Water" with a capital.
  std::map<std::string, uint32_t> ids_;
};

}  // namespace

TEST_F(ReportBook, AccountTreeBecomesACategoryTree) {
  // Categories keep the ids of their accounts, which is what lets the other tests find a category
  // by an account constant. Rent was created last, after the income accounts, and still has to
  // appear among the children of Expenses.
  CategoryTree tree(BR_Report2_Category_Tree_new());
  ASSERT_EQ(0, BR_Book_Report2_AccountTree2CategoryTree(book_.get(), tree.get()));
  EXPECT_EQ((std::vector<std::string>{"Assets", "Expenses", "Income"}),
            names(BR_Report2_Category_Tree_GetFirst(tree.get())));
  BR_REPORT2_CATEGORY *expenses = BR_Report2_Category_Tree_GetById(tree.get(), kReport2BuildersExpenses);
  EXPECT_EQ((std::vector<std::string>{"Car", "Food", "Rent"}), names(BR_Report2_Category_Tree_GetFirstChild(expenses)));
  EXPECT_EQ(kFuel, BR_Report2_Category_GetId(
                       BR_Report2_Category_Tree_GetFirstChild(BR_Report2_Category_Tree_GetFirstChild(expenses))));
}

namespace {

// "day value label" of each value kept in the category's day buckets, in bucket order.
std::vector<std::string> valuesOf(const BR_REPORT2_CATEGORY *c) {
  // Walks the four nested levels in which a category keeps its values: years, months of a year,
  // days of a month, values of a day. A missing list at any level counts as an empty one, so a
  // category without bookings gives an empty result.
  std::vector<std::string> out;
  BR_REPORT2_YEARINFO_LIST *years = BR_Report2_Category_GetYearInfoList(c);
  for (BR_REPORT2_YEARINFO *y = years ? BR_Report2_YearInfo_List_First(years) : nullptr; y;
       y = BR_Report2_YearInfo_List_Next(y)) {
    BR_REPORT2_MONTHINFO_LIST *months = BR_Report2_YearInfo_GetMonthInfoList(y);
    for (BR_REPORT2_MONTHINFO *m = months ? BR_Report2_MonthInfo_List_First(months) : nullptr; m;
         m = BR_Report2_MonthInfo_List_Next(m)) {
      BR_REPORT2_DAYINFO_LIST *days = BR_Report2_MonthInfo_GetDayInfoList(m);
      for (BR_REPORT2_DAYINFO *d = days ? BR_Report2_DayInfo_List_First(days) : nullptr; d;
           d = BR_Report2_DayInfo_List_Next(d)) {
        const BR_REPORT2_DATAPAIR_LIST *values = BR_Report2_DayInfo_GetDataPairList(d);
        for (BR_REPORT2_DATAPAIR *v = values ? BR_Report2_DataPair_List_First(values) : nullptr; v;
             v = BR_Report2_DataPair_List_Next(v)) {
          const char *label = BR_Report2_DataPair_GetLabel(v);
          // std::to_string writes six decimals, so 60.5 becomes "60.500000", the form the expected
          // strings must use. A value without a label ends in a space.
          out.push_back(std::string(VELK_Date_GetString(BR_Report2_DataPair_GetDate(v))) + " " +
                        std::to_string(BR_Report2_DataPair_GetValue(v)) + " " + (label ? label : ""));
        }
      }
    }
  }
  return out;
}

}  // namespace

TEST_F(ReportBook, SplitsBecomeValuesWithReverseSignAndMemo) {
  // In each report of this test the account tree is converted first, and the splits are read into
  // its categories afterwards. The categories are then found by the ids of their accounts.
  Report r(BR_Report2_new());
  ASSERT_EQ(0, BR_Book_Report2_AccountTree2CategoryTree(book_.get(), BR_Report2_GetCategoryTree(r.get())));
  // A null first date leaves the start of the span open. Up to the end of January the only income
  // is the pay of 5 January, booked as -2500 and expected as +2500 because income is shown with
  // its sign reversed.
  ASSERT_EQ(
      0, BE_Book_Report2_ReadMatchingSplits(book_.get(), r.get(), nullptr, date("20240131").get(), "Income/*", "EUR"));
  BR_REPORT2_CATEGORY *salary = byId(r.get(), kSalary);
  EXPECT_EQ(2500.0, BR_Report2_Category_GetTotalSum(salary));

  // Read by pattern or filed from a split list: a value per split, a split without memo
  // labelled with its transaction's, the dollar refuel left out.
  const std::vector<std::string> fuelValues = {"20240110 60.500000 transaction memo", "20240205 -20.000000 Refund"};
  Report all(BR_Report2_new());
  ASSERT_EQ(0, BR_Book_Report2_AccountTree2CategoryTree(book_.get(), BR_Report2_GetCategoryTree(all.get())));
  ASSERT_EQ(0,
            BE_Book_Report2_ReadMatchingSplits(book_.get(), all.get(), nullptr, nullptr, "Expenses/Car/Fuel", "EUR"));
  EXPECT_EQ(40.5, BR_Report2_Category_GetTotalSum(byId(all.get(), kFuel)));
  EXPECT_EQ(fuelValues, valuesOf(byId(all.get(), kFuel)));
  // The bank holds the other split of both fuel transactions, yet the pattern names only the fuel
  // account. Matching goes by split, so the counter-bookings must stay out.
  EXPECT_EQ(0, BR_Report2_Category_HasDataPairs(byId(all.get(), kBank)));

  Report labelled(BR_Report2_new());
  ASSERT_EQ(0, BR_Book_Report2_AccountTree2CategoryTree(book_.get(), BR_Report2_GetCategoryTree(labelled.get())));
  // The same splits take the second way into a report: they are first read into a list, then filed
  // from it. Sums, order and labels must come out exactly as when read by pattern.
  be::SplitListPtr splits(BE_Split_List_new());
  ASSERT_EQ(0, BE_Book_ReadSplitListByDateAndAccount(book_.get(), nullptr, nullptr, "Expenses/Car/Fuel", "EUR",
                                                     splits.get()));
  BR_Book_Report2_SplitList2Report(book_.get(), labelled.get(), splits.get());
  EXPECT_EQ(40.5, BR_Report2_Category_GetTotalSum(byId(labelled.get(), kFuel)));
  EXPECT_EQ(fuelValues, valuesOf(byId(labelled.get(), kFuel)));

  // An unknown currency selects nothing; it never mixes currencies.
  Report none(BR_Report2_new());
  ASSERT_EQ(0, BR_Book_Report2_AccountTree2CategoryTree(book_.get(), BR_Report2_GetCategoryTree(none.get())));
  // With neither dates nor a pattern to narrow the read, the currency alone can keep the splits
  // out. Finding none is a success here, with result 0, whereas AccountLines::fill answers the
  // same situation with VELK_ERROR_NO_DATA.
  ASSERT_EQ(0, BE_Book_Report2_ReadMatchingSplits(book_.get(), none.get(), nullptr, nullptr, nullptr, "CHF"));
  BR_REPORT2_CATEGORY_TREE *tree = BR_Report2_GetCategoryTree(none.get());
  for (BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetFirst(tree); c; c = BR_Report2_Category_Tree_GetBelow(c))
    EXPECT_EQ(0, BR_Report2_Category_HasDataPairs(c)) << BR_Report2_Category_GetName(c);
}

TEST_F(ReportBook, CategorySumsAloneHoldTheBookingsOfTheirSubtrees) {
  // Reports that show only the sums add each booking to its category's sums alone: after
  // rolling up and marking, a category holds its subtree's bookings, worked out here from the
  // book's, and only those with bookings are marked.
  struct Sums {
    // Comparing doubles with == works because the amounts used are multiples of a quarter, which
    // binary fractions hold exactly, and so are their sums.
    double total, negative, positive;
    bool operator==(const Sums &o) const {
      return total == o.total && negative == o.negative && positive == o.positive;
    }
  };
  // Expenses combine fuel and food: 40.5 + 30.25 = 70.75 in total, with the refund of -20 on the
  // negative side and 60.5 + 30.25 = 90.75 on the positive. The bank figures stop at the end of
  // January: 2500 - 60.5 - 30.25 = 2409.25, so February's refund is not in them.
  const Sums car = {40.5, -20, 60.5}, food = {30.25, 0, 30.25}, expenses = {70.75, -20, 90.75};
  const Sums salary = {2500, 0, 2500}, dollarFuel = {99, 0, 99}, bank = {2409.25, -90.75, 2500};
  struct Case {
    std::vector<const char *> names;
    const char *first;
    const char *last;
    const char *currency;
    std::map<uint32_t, Sums> sums;  // every other category holds nothing and is not marked
  } cases[] = {
      {{"Expenses"},
       "20240101",
       "20240229",
       "EUR",
       {{kReport2BuildersExpenses, expenses}, {kReport2BuildersCar, car}, {kFuel, car}, {kReport2BuildersFood, food}}},
      {{"Expenses", "Income"},
       nullptr,
       nullptr,
       "EUR",
       {{kReport2BuildersExpenses, expenses},
        {kReport2BuildersCar, car},
        {kFuel, car},
        {kReport2BuildersFood, food},
        {kReport2BuildersIncome, salary},
        {kSalary, salary}}},
      {{"Expenses/Car/Fuel"},
       "20240201",
       nullptr,
       "USD",
       {{kReport2BuildersExpenses, dollarFuel}, {kReport2BuildersCar, dollarFuel}, {kFuel, dollarFuel}}},
      {{"Assets/Bank"}, nullptr, "20240131", "EUR", {{kAssets, bank}, {kBank, bank}}},
  };
  using br_report2_detail::AccountLines;
  for (const Case &c : cases) {
    Settings s = profile();
    addLine(s.get(), c.names);
    const BR_REPORT2_SETTINGS_GRAPH *line =
        BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s.get()));
    // A null end leaves the span open on that side. The cases cover both ends set, both open, and
    // each end open by itself.
    br_report2_detail::Span span{c.first ? date(c.first) : nullptr, c.last ? date(c.last) : nullptr};
    // AccountLines is used in a fixed order: construct it with book, span and currency, read the
    // account tree, then fill a report for a line. The report holder starts empty and receives its
    // report from fill.
    AccountLines accounts(book_.get(), span, c.currency);
    ASSERT_EQ(0, accounts.readTree());
    Report report;
    ASSERT_EQ(0, accounts.fill(line, &report)) << c.names[0];
    BR_REPORT2_CATEGORY_TREE *tree = BR_Report2_GetCategoryTree(report.get());
    // The bookings sit on the accounts that carry the splits, here Fuel, Food, Salary and Bank.
    // Expenses, Car, Income and Assets have none of their own, so their expected figures can only
    // come from this rolling up.
    BR_Report2_Category_Tree_SumUpCategories(tree);
    BR_Report2_Category_Tree_MarkCategoriesWithDataPairs(tree);
    // Counts the expected categories that the walk really meets. Without it, a category missing
    // from the tree would never be compared and the case would still pass.
    size_t seen = 0;
    for (BR_REPORT2_CATEGORY *k = BR_Report2_Category_Tree_GetFirst(tree); k;
         k = BR_Report2_Category_Tree_GetBelow(k)) {
      SCOPED_TRACE(std::string(c.names[0]) + ": " + BR_Report2_Category_GetName(k));
      auto it = c.sums.find(BR_Report2_Category_GetId(k));
      // A category that the case does not list must hold zeros and carry no mark. In the first
      // case that holds for Rent, which lies under the selected Expenses but has no bookings.
      const Sums expected = it == c.sums.end() ? Sums{0, 0, 0} : it->second;
      seen += it != c.sums.end();
      EXPECT_EQ(expected, (Sums{BR_Report2_Category_GetTotalSum(k), BR_Report2_Category_GetNegativeSum(k),
                                BR_Report2_Category_GetPositiveSum(k)}));
      EXPECT_EQ(it != c.sums.end(),
                (BR_Report2_Category_GetRuntimeFlags(k) & BR_REPORT2_CATEGORY_RTFLAGS_HASDATA) != 0);
      // Nothing is kept per booking: no bucket, no value.
      const BR_REPORT2_YEARINFO_LIST *years = BR_Report2_Category_GetYearInfoList(k);
      EXPECT_TRUE(years == nullptr || BR_Report2_YearInfo_List_First(years) == nullptr);
    }
    EXPECT_EQ(c.sums.size(), seen);
  }
  // Accounts without a booking in the currency: no report.
  Settings s = profile();
  // Assets has bookings through the bank, but none in CHF. The failed fill must also leave the
  // holder empty, so a caller cannot take up a half-filled report.
  addLine(s.get(), {"Assets"});
  br_report2_detail::Span span{nullptr, nullptr};
  AccountLines accounts(book_.get(), span, "CHF");
  ASSERT_EQ(0, accounts.readTree());
  Report report;
  EXPECT_EQ(VELK_ERROR_NO_DATA,
            accounts.fill(BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s.get())), &report));
  EXPECT_EQ(nullptr, report.get());
}

namespace {

// A booking of the multi-year test as the report reads it: day, account and the amount booked.
struct Booked {
  std::string day;
  uint32_t account;
  double amount;
};

// The points a line of these accounts gets, worked out from the bookings: the sums of each
// period, the sum the flags choose, then accumulation and the data mode, as the report's
// options say.
std::vector<Point> expectedPoints(const std::vector<Booked> &bookings, const std::vector<uint32_t> &accounts,
                                  const char *first, const char *last, int dateUnits, uint32_t flags, int dataMode,
                                  int level) {
  // Positive and negative amounts are kept apart as well as together, since the flags may ask for
  // one side only and a side cannot be recovered from the total.
  struct Sums {
    double total = 0, negative = 0, positive = 0;
  };
  std::map<int, Sums> periods;
  for (const Booked &b : bookings) {
    // Comparing the days as text is enough to test the span, and both its ends belong to it. The
    // accounts are compared by exact id, so a caller must list the accounts that hold bookings,
    // not their parents.
    if (b.day < first || b.day > last || std::find(accounts.begin(), accounts.end(), b.account) == accounts.end())
      continue;
    const double v = b.account == kSalary ? -b.amount : b.amount;  // income: reversed sign
    // The x of a point stands for its period: the day's own Julian number, the plain year such as
    // 2024, or for months the Julian number of the first day. 20240205 is cut to "202402" and
    // completed to "20240201", so all bookings of February share one x.
    const int x = dateUnits == BR_Report2_DateUnits_Days    ? julian(b.day.c_str())
                  : dateUnits == BR_Report2_DateUnits_Years ? std::stoi(b.day.substr(0, 4))
                                                            : julian((b.day.substr(0, 6) + "01").c_str());
    // The first booking of a period creates its entry with zero sums, so a period without bookings
    // gets no point at all. One whose bookings cancel out still gets a point at 0. The map also
    // puts the points in order of x.
    Sums &s = periods[x];
    s.total += v;
    (v < 0 ? s.negative : s.positive) += v;
  }
  std::vector<Point> out;
  for (const auto &[x, s] : periods) {
    // The sum choice is a field of several bits within the flags, so it is masked out and compared
    // as a whole. Anything other than positive or negative means the total.
    const uint32_t sum = flags & BR_REPORT2_FLAGS_SUM_MASK;
    double y = sum == BR_REPORT2_FLAGS_SUM_POSITIVE   ? s.positive
               : sum == BR_REPORT2_FLAGS_SUM_NEGATIVE ? s.negative
                                                      : s.total;
    // The sign is turned before anything is accumulated or averaged. A sum of 0 may become -0.0
    // here, which still compares equal to 0.
    out.push_back({double(x), (flags & BR_REPORT2_FLAGS_REVERSESIGN) ? -y : y, level});
  }
  // Running totals over the periods in order of x. Fuel and food of early 2024 give 90.75 and -20,
  // which become 90.75 and 70.75.
  if (flags & BR_REPORT2_FLAGS_ACCUMULATE)
    for (size_t i = 1; i < out.size(); i++) out[i].y += out[i - 1].y;
  // The averages read from this copy because the loop below overwrites the points. Working on the
  // points themselves would feed averaged values into the floating average of later ones.
  std::vector<double> ys;
  for (const Point &p : out) ys.push_back(p.y);
  for (size_t i = 0; i < out.size(); i++) {
    // Every point gets the same mean, that of the whole line, which draws a level line. After
    // accumulation it is the mean of the running totals.
    if (dataMode == BR_Report2_DataMode_Average)
      out[i].y = std::accumulate(ys.begin(), ys.end(), 0.0) / ys.size();
    else if (dataMode == BR_Report2_DataMode_FloatingAverage) {
      // The floating average covers the point itself and up to 19 before it. The fourth point (i =
      // 3) averages four values, i = 19 is the first with a full twenty, and i = 20 starts at
      // index 1. Testing i + 1 > 20 first keeps the unsigned subtraction from wrapping round.
      const size_t from = i + 1 > 20 ? i + 1 - 20 : 0;
      out[i].y = std::accumulate(ys.begin() + from, ys.begin() + i + 1, 0.0) / (i + 1 - from);
    }
  }
  return out;
}

// Lines share one data set and are told apart by the level of their points. The order within the
// level is kept, so the result can be compared with expectedPoints directly.
std::vector<Point> ofLevel(const std::vector<Point> &all, int level) {
  std::vector<Point> out;
  for (const Point &p : all)
    if (p.level == level) out.push_back(p);
  return out;
}

}  // namespace

TEST_F(ReportBook, LinesReadInOnePassHoldTheMonthlySumsOfTheirPatterns) {
  // The command-line graphs read the splits once for all their lines, each split straight into
  // its month's sums of every line whose pattern takes its account: patterns that overlap, take
  // every account or none. The figures are worked out from the book's euro bookings up to
  // February (the dollar one is left out), each with its counter-booking on the bank.
  const std::vector<Booked> bookings = {{"20240105", kSalary, -2500},
                                        {"20240105", kBank, 2500},
                                        {"20240110", kFuel, 60.5},
                                        {"20240110", kBank, -60.5},
                                        {"20240120", kReport2BuildersFood, 30.25},
                                        {"20240120", kBank, -30.25},
                                        {"20240205", kFuel, -20},
                                        {"20240205", kBank, 20}};
  // These four accounts carry all the bookings, so a line without a pattern has to match them. In
  // January it totals 5000: the pay counts once on Salary with its sign reversed and once on the
  // bank, while fuel and food cancel against their bank splits.
  const std::vector<uint32_t> every = {kSalary, kBank, kFuel, kReport2BuildersFood};
  const struct {
    const char *pattern;
    std::vector<uint32_t> accounts;
  } lines[] = {{"Income/*", {kSalary}},
               {nullptr, every},
               {"Expenses*", {kFuel, kReport2BuildersFood}},
               {"Expenses/Car/Fuel", {kFuel}},
               {"Nothing*", {}}};
  // Each value is cast to unsigned so that the braced list has a single element type. The four
  // choices cover the total, each side alone, the reversed sign and accumulation.
  for (uint32_t flags : {unsigned(BR_REPORT2_FLAGS_SUM_TOTAL), unsigned(BR_REPORT2_FLAGS_SUM_POSITIVE),
                         unsigned(BR_REPORT2_FLAGS_SUM_NEGATIVE | BR_REPORT2_FLAGS_REVERSESIGN),
                         unsigned(BR_REPORT2_FLAGS_SUM_TOTAL | BR_REPORT2_FLAGS_ACCUMULATE)}) {
    SCOPED_TRACE(flags);
    constexpr size_t kLines = std::extent_v<decltype(lines)>;
    // The holders own the period sums; the next two arrays are the plain parallel arrays that the
    // read function takes. Index i must mean the same line in all three. New sums are made for
    // each set of flags, so no round adds to the figures of the one before.
    br::Report2PeriodSumsPtr sums[kLines];
    BR_REPORT2_PERIODSUMS *targets[kLines];
    const char *patterns[kLines];
    for (size_t i = 0; i < kLines; i++) {
      sums[i].reset(BR_Report2_PeriodSums_new(BR_Report2_DateUnits_Months));
      targets[i] = sums[i].get();
      patterns[i] = lines[i].pattern;
    }
    // The start is open here, while the expected points begin at 20240101. Both select the same
    // bookings, since the earliest is of 5 January 2024.
    ASSERT_EQ(0, BE_Book_Report2_SumMatchingSplits(book_.get(), targets, patterns, kLines, nullptr,
                                                   date("20240229").get(), "EUR"));
    DataSet ds(BR_Graph_DataSet_new());
    // Levels count from 1, so the line at index i is found again under i + 1 when the points are
    // split up below.
    for (size_t i = 0; i < kLines; i++)
      BR_Report2_PeriodSums_AddToDataSet(targets[i], ds.get(), flags, nullptr, int(i) + 1, BR_GRAPH_TYPE_LINE,
                                         BR_Report2_DataMode_Direct, 0, 1, 0);
    const std::vector<Point> got = points(ds.get());
    for (size_t i = 0; i < kLines; i++) {
      SCOPED_TRACE(lines[i].pattern ? lines[i].pattern : "(every account)");
      const int level = int(i) + 1;
      EXPECT_EQ(expectedPoints(bookings, lines[i].accounts, "20240101", "20240229", BR_Report2_DateUnits_Months, flags,
                               BR_Report2_DataMode_Direct, level),
                ofLevel(got, level));
    }
    // The pattern that matches no account must add no point, not a row of zeros. The line of every
    // account must have two, although its February figures cancel out: -20 on Fuel and +20 on the
    // bank total 0.
    EXPECT_EQ(0u, ofLevel(got, 5).size());
    EXPECT_EQ(2u, ofLevel(got, 2).size());
  }
  // No line: nothing is read.
  EXPECT_EQ(0, BE_Book_Report2_SumMatchingSplits(book_.get(), nullptr, nullptr, 0, nullptr, nullptr, "EUR"));
}

TEST_F(ReportBook, MultiYearLinesMatchTheFiguresOfEachPeriod) {
  // Three years of bookings on several days of each month, refunds among them, in accounts at
  // two levels of the tree; the book's own bookings of 2024 stay in it (the dollar one is left
  // out by the currency). Amounts are exact in binary, so every way of adding them up agrees.
  std::vector<Booked> bookings = {{"20240105", kSalary, -2500},
                                  {"20240110", kFuel, 60.5},
                                  {"20240120", kReport2BuildersFood, 30.25},
                                  {"20240205", kFuel, -20}};
  // Index i runs through the 36 months from January 2021 (i = 0) to December 2023 (i = 35). The
  // remainders by 5, 7, 15 and 4 below have different cycles, so days and amounts do not repeat in
  // step with the year.
  for (int i = 0; i < 36; i++) {
    char month[8];
    snprintf(month, sizeof month, "%04d%02d", 2021 + i / 12, i % 12 + 1);
    auto day = [&](int d) {
      char text[16];
      snprintf(text, sizeof text, "%s%02d", month, d);
      return std::string(text);
    };
    // Fuel runs through seven amounts from -10 to 15.5 in steps of 4.25. The first three, -10,
    // -5.75 and -1.5, are refunds and feed the negative sums.
    bookings.push_back({day(3 + i % 5), kFuel, (i % 7) * 4.25 - 10});
    bookings.push_back({day(10), kReport2BuildersFood, 12.5});
    // At i = 0, 15 and 30 this falls on day 10 as well, so the day has two food bookings which the
    // daily figures must add up. In the first month the amount is 0.
    bookings.push_back({day(10 + i % 15), kReport2BuildersFood, 0.75 * i});
    bookings.push_back({day(28), kSalary, -2500 - 8.0 * (i % 4)});
  }
  ASSERT_EQ(0, BE_Book_BeginEdit(book_.get(), 0));
  // The first four entries are already in the book from fillBook and are listed only for the
  // expected figures. Booking them again would double them in the book but not in the expectation.
  for (size_t i = 4; i < bookings.size(); i++) {
    char amount[32];
    // Two decimals lose nothing, because every amount here is a multiple of 0.25.
    snprintf(amount, sizeof amount, "%.2f", bookings[i].amount);
    book(bookings[i].day.c_str(), bookings[i].account, amount);
  }
  ASSERT_EQ(0, BE_Book_EndEdit(book_.get(), 0));

  struct Line {
    std::vector<const char *> names;
    std::vector<uint32_t> accounts;
  };
  // The names are what the report is asked for, the ids what expectedPoints adds up. A name takes
  // in the accounts below it, so "Expenses" stands for Fuel and Food, and "Expenses/Car" for Fuel.
  const Line expenses{{"Expenses"}, {kFuel, kReport2BuildersFood}};
  const Line incomeAndCar{{"Income", "Expenses/Car"}, {kSalary, kFuel}};
  // The spans to the end of 2024 give 38 months with bookings, 36 made here and two from fillBook,
  // which is more than the 20 points of a floating average. The other spans cut off bookings at
  // both ends, so the span has to be respected too.
  struct Case {
    const char *name;
    int dateUnits;
    uint32_t flags;
    int dataMode;
    const char *first, *last;
  } cases[] = {
      {"months, average", BR_Report2_DateUnits_Months, BR_REPORT2_FLAGS_SUM_TOTAL, BR_Report2_DataMode_Average,
       "20210101", "20241231"},
      {"months, floating average", BR_Report2_DateUnits_Months, BR_REPORT2_FLAGS_SUM_TOTAL,
       BR_Report2_DataMode_FloatingAverage, "20210101", "20241231"},
      {"months of two years, accumulated and averaged", BR_Report2_DateUnits_Months,
       BR_REPORT2_FLAGS_SUM_TOTAL | BR_REPORT2_FLAGS_ACCUMULATE, BR_Report2_DataMode_Average, "20220101", "20231231"},
      {"years, positive sums accumulated", BR_Report2_DateUnits_Years,
       BR_REPORT2_FLAGS_SUM_POSITIVE | BR_REPORT2_FLAGS_ACCUMULATE, BR_Report2_DataMode_Direct, "20210101", "20241231"},
      {"years, average", BR_Report2_DateUnits_Years, BR_REPORT2_FLAGS_SUM_TOTAL, BR_Report2_DataMode_Average,
       "20210101", "20241231"},
      {"days, negative sums reversed, floating average", BR_Report2_DateUnits_Days,
       BR_REPORT2_FLAGS_SUM_NEGATIVE | BR_REPORT2_FLAGS_REVERSESIGN, BR_Report2_DataMode_FloatingAverage, "20210601",
       "20220531"},
  };
  using br_report2_detail::AccountLines;
  using br_report2_detail::PeriodSums;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = profile();
    // The second line names the accounts of the first: it is summed from the same read.
    for (const Line *l : {&expenses, &expenses, &incomeAndCar}) addLine(s.get(), l->names);
    br_report2_detail::Span span{date(c.first), date(c.last)};
    AccountLines accounts(book_.get(), span, "EUR");
    // The tree is read once for the case, and sumByPeriod is then called for each line on the same
    // object. Each line gets its own PeriodSums, and all of them add their points to the one data
    // set under their own level.
    ASSERT_EQ(0, accounts.readTree());
    DataSet byPeriod(BR_Graph_DataSet_new());
    int level = 1;
    for (BR_REPORT2_SETTINGS_GRAPH *line =
             BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s.get()));
         line; line = BR_Report2_SettingsGraph_List_Next(line), level++) {
      PeriodSums sums(c.dateUnits);
      ASSERT_EQ(0, accounts.sumByPeriod(line, &sums));
      sums.addTo(byPeriod.get(), c.flags, nullptr, level, BR_GRAPH_TYPE_LINE, c.dataMode, 0, 1, 0);
    }
    const std::vector<Point> got = points(byPeriod.get());
    level = 1;
    for (const Line *l : {&expenses, &expenses, &incomeAndCar}) {
      const std::vector<Point> expected =
          expectedPoints(bookings, l->accounts, c.first, c.last, c.dateUnits, c.flags, c.dataMode, level);
      const std::vector<Point> line = ofLevel(got, level++);
      // The sizes have to agree before the loop may use one index for both. Asking for more than
      // one point keeps a case from passing on a line too short to show accumulation or averaging.
      ASSERT_EQ(expected.size(), line.size());
      EXPECT_GT(line.size(), 1u);
      for (size_t i = 0; i < line.size(); i++) {
        // Periods must match exactly. The values are allowed the few last digits of
        // EXPECT_DOUBLE_EQ, since the averages divide and may be rounded.
        EXPECT_EQ(expected[i].x, line[i].x) << i;
        EXPECT_DOUBLE_EQ(expected[i].y, line[i].y) << i;
      }
    }
  }
}

// A line over the bank and the expenses holds both splits of each of their transactions:
// each split counts once, on its own side, by the figures of the book's bookings (January:
// the salary's +2,500 and the payments of 60.50 and 30.25 on the bank, the payments on
// fuel and food; February: the refund of 20, -20 on fuel and +20 on the bank).
TEST_F(ReportBook, ALineOverBothSidesOfTransactionsCountsEachSplitOnce) {
  const double january = julian("20240101"), february = julian("20240201");
  // The salary account is not part of the line, so the pay counts only on its bank side. January's
  // total is 2409.25 on the bank plus 90.75 of expenses, which is 2500; the positive side is 2500
  // + 90.75 = 2590.75. February cancels out to 0 and must still keep its point.
  const struct {
    const char *name;
    uint32_t flags;
    std::vector<Point> expected;
  } cases[] = {
      {"total", BR_REPORT2_FLAGS_SUM_TOTAL, {{january, 2500, 1}, {february, 0, 1}}},
      {"positive", BR_REPORT2_FLAGS_SUM_POSITIVE, {{january, 2590.75, 1}, {february, 20, 1}}},
      {"negative", BR_REPORT2_FLAGS_SUM_NEGATIVE, {{january, -90.75, 1}, {february, -20, 1}}},
  };
  Settings s = profile();
  addLine(s.get(), {"Assets", "Expenses"});
  br_report2_detail::Span span{date("20240101"), date("20240229")};
  br_report2_detail::AccountLines accounts(book_.get(), span, "EUR");
  ASSERT_EQ(0, accounts.readTree());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    br_report2_detail::PeriodSums sums(BR_Report2_DateUnits_Months);
    ASSERT_EQ(0, accounts.sumByPeriod(BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s.get())),
                                      &sums));
    DataSet ds(BR_Graph_DataSet_new());
    sums.addTo(ds.get(), c.flags, nullptr, 1, BR_GRAPH_TYPE_LINE, BR_Report2_DataMode_Direct, 0, 1, 0);
    EXPECT_EQ(c.expected, points(ds.get()));
  }
}

// The bars of a picture: runs of neighbouring pixel columns holding the bars' pure red, with
// the rows the run reaches.
struct Bar {
  // Top and bottom are the first and last red row, both included, so the height is bottom - top +
  // 1. Rows count downwards, which makes top the smaller number.
  int left, width, top, bottom;
};
std::vector<Bar> redBars(const std::string &path) {
  std::vector<Bar> bars;
  brindortest::SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) return bars;
  const unsigned char *data = cairo_image_surface_get_data(png.get());
  // Cairo may pad its rows, so a row is found by the stride and not by four times the width.
  const int stride = cairo_image_surface_get_stride(png.get());
  const int w = cairo_image_surface_get_width(png.get()), h = cairo_image_surface_get_height(png.get());
  bool inBar = false;
  for (int x = 0; x < w; x++) {
    int top = -1, bottom = -1;
    // Scans one column from top to bottom. The mask drops the highest byte of the pixel and only
    // exact red counts, so edge pixels blended with the background do not widen a bar. The first
    // and last hits are kept, so a gap in the red within a column does not split it.
    for (int y = 0; y < h; y++)
      if ((reinterpret_cast<const uint32_t *>(data + y * stride)[x] & 0xffffff) == 0xff0000) {
        if (top < 0) top = y;
        bottom = y;
      }
    // A red column opens a bar only when the column before it had none; the block below then
    // counts it, so the width starts at 0. Red columns 10 to 12 and 14 give two bars, of widths 3
    // and 1. Bars that touch would be counted as one.
    if (top >= 0 && !inBar) bars.push_back({x, 0, top, bottom});
    if (top >= 0) {
      bars.back().width++;
      bars.back().top = std::min(bars.back().top, top);
      bars.back().bottom = std::max(bars.back().bottom, bottom);
    }
    inBar = top >= 0;
  }
  return bars;
}

// A profile as the wizard makes it: red monthly bars of the named accounts, 800 x 600.
Settings wizardProfile(const char *first, const char *last, std::vector<const char *> names) {
  Settings s(BR_Report2_Settings_new());
  BR_Report2_Settings_SetDefaults(s.get());
  BR_Report2_Settings_SetWidth(s.get(), 800);
  BR_Report2_Settings_SetHeight(s.get(), 600);
  BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_UserDefined);
  BR_Report2_Settings_SetFirstDate(s.get(), date(first).get());
  BR_Report2_Settings_SetLastDate(s.get(), date(last).get());
  BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Months);
  BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
  BR_Report2_SettingsGraph_SetGraphType(g, BR_GRAPH_TYPE_BARS);
  // The colour is stored as 0xRRGGBBAA, so this is full red, the 0xff0000 that redBars looks for
  // once the alpha byte is gone.
  BR_Report2_SettingsGraph_SetColour(g, 0xFF000000);
  BR_Report2_SettingsGraph_SetLineWidth(g, 1);
  BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED | BR_REPORT2_FLAGS_SUM_TOTAL);
  for (const char *n : names) BR_Report2_SettingsGraph_AddCategoryName(g, n);
  BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
  return s;
}

// Bars counted in the picture: one per month with bookings, each narrower than a month of
// the span, standing on the same row (0) and as high as their values.
TEST_F(ReportBook, WizardBarsAreCountedAMonthWideAndToScale) {
  struct Case {
    const char *name, *first, *last;
    std::vector<const char *> accounts;
    size_t bars;
    int months;  // of the span
  } cases[] = {
      {"one month of bookings in seven", "20240101", "20240731", {"Income/Salary"}, 1, 7},
      {"two months", "20240101", "20240229", {"Assets/Bank"}, 2, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is also the file name, and the picture of "two months" is opened once more
    // after the loop.
    const std::string path = png(c.name);
    ASSERT_EQ(0, BR_Report2_CreateReport(book_.get(), wizardProfile(c.first, c.last, c.accounts).get(), path.c_str()));
    std::vector<Bar> bars = redBars(path);
    // The count must hold before bars[0] is used as the reference for the others.
    ASSERT_EQ(c.bars, bars.size());
    for (const Bar &b : bars) {
      // The bounds allow for margins beside the plot and gaps between the bars. For seven months
      // they are 800 / 8 / 2 = 50 and 800 / 7 = 114 pixels, for two months 133 and 400, all in
      // whole-number division.
      EXPECT_GE(b.width, 800 / (c.months + 1) / 2);
      EXPECT_LE(b.width, 800 / c.months);
      EXPECT_EQ(bars[0].bottom, b.bottom);  // on the row of 0
    }
  }
  // January's 2409.25 (salary less fuel and food) against February's 20 (a refund).
  std::vector<Bar> bars = redBars(png("two months"));
  ASSERT_EQ(2u, bars.size());
  const double january = bars[0].bottom - bars[0].top + 1, february = bars[1].bottom - bars[1].top + 1;
  // The values are about 120 to 1, so in a picture 600 pixels high February's bar is only a few
  // rows tall. One row more or less moves the ratio a lot, hence the tolerance of a fifth, about
  // 24.
  EXPECT_NEAR(january / february, 2409.25 / 20, 2409.25 / 20 * 0.2);
}

// Twelve years of monthly salary: a bar per month, each apart from the next, none wider than
// a month of the span.
TEST_F(ReportBook, TwelveYearsOfMonthlyBarsAreCountedBarByBar) {
  ASSERT_EQ(0, BE_Book_BeginEdit(book_.get(), 0));
  for (int month = 0; month < 132; month++) {  // 2013 to 2023; January 2024 is in the book
    char day[16];
    snprintf(day, sizeof(day), "%04d%02d05", 2013 + month / 12, month % 12 + 1);
    book(day, kSalary, "-2500");
  }
  ASSERT_EQ(0, BE_Book_EndEdit(book_.get(), 0));
  const std::string path = png("twelve years");
  ASSERT_EQ(0, BR_Report2_CreateReport(book_.get(), wizardProfile("20130101", "20241231", {"Income/Salary"}).get(),
                                       path.c_str()));
  std::vector<Bar> bars = redBars(path);
  // 132 bars for the months booked here and one for the pay of January 2024. The rest of 2024 lies
  // in the span but has no salary and gets no bar. Since touching bars would merge, the count also
  // shows that there is a gap between neighbours.
  ASSERT_EQ(133u, bars.size());
  // The span has 144 months, so in whole pixels a month is 800 / 144 = 5 wide, and a bar must be
  // from 2 to 5 pixels wide.
  for (const Bar &b : bars) {
    EXPECT_GE(b.width, 800 / 144 / 2);  // most of a month, not a line
    EXPECT_LE(b.width, 800 / 144);
    EXPECT_EQ(bars[0].top, b.top);  // all as high as 2500
  }
}

// Each line of a profile is a series of its own, named in the legend above the plot: bars of
// two accounts stand side by side, none on the frame; a line in a colour that would be pale on
// the plot's yellow is drawn darker, in the legend too.
TEST_F(ReportBook, EachLineIsASeriesOfItsOwnInTheLegendAndOffTheFrame) {
  constexpr uint32_t kPlot = 0xFFEC5B;
  struct Line {
    const char *account, *label;
    int graphType;
    uint32_t colour;  // 0xRRGGBBAA as stored
  };
  struct Case {
    const char *name;
    std::vector<Line> lines;
    bool apart;  // the series take columns of their own
  } cases[] = {
      {"two accounts as bars",
       {{"Income/Salary", "Salary", BR_GRAPH_TYPE_BARS, 0xFF000000},
        {"Expenses", "Expenses", BR_GRAPH_TYPE_BARS, 0x0000FF00}},
       true},
      {"a pale green line", {{"Expenses", "Expenses", BR_GRAPH_TYPE_LINE, 0x00FF0000}}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = profile();
    for (const Line &l : c.lines) {
      BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
      BR_Report2_SettingsGraph_SetLabel(g, l.label);
      BR_Report2_SettingsGraph_SetGraphType(g, l.graphType);
      BR_Report2_SettingsGraph_SetColour(g, l.colour);
      BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED | BR_REPORT2_FLAGS_SUM_TOTAL);
      BR_Report2_SettingsGraph_AddCategoryName(g, l.account);
      BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
    }
    const std::string path = png(c.name);
    ASSERT_EQ(0, BR_Report2_CreateReport(book_.get(), s.get(), path.c_str()));
    const brindortest::GraphPicture picture = brindortest::decodeGraphPng(path);
    // The plot is found in the picture by its background colour. Legend, frame and plot are then
    // searched relative to it, so nothing below makes sense unless it was found.
    const brindortest::PlotArea plot = brindortest::plotOf(picture, kPlot);
    ASSERT_TRUE(plot.found());
    std::vector<std::set<int>> columns;
    for (const Line &l : c.lines) {
      // readableColour works on 0xRRGGBBAA, while the pixels are compared as 0xRRGGBB. The plot
      // colour is shifted left to make room for the alpha byte, and the result is shifted back.
      // The test asks the drawing code's own function for the shade, so it does not fix one here.
      const uint32_t drawn = br_graph_detail::readableColour(l.colour, kPlot << 8) >> 8;
      SCOPED_TRACE(l.label);
      const brindortest::ColourPlaces at = brindortest::placesOf(picture, plot, drawn);
      EXPECT_GT(at.inLegend, 0) << std::hex << drawn << ": no legend";
      EXPECT_EQ(0, at.onFrame) << std::hex << drawn << ": on the frame";
      EXPECT_GT(at.inPlot, 0) << std::hex << drawn << ": not drawn";
      // Only the pale green has to change. The legend must show the darker shade and no trace of
      // the stored one, or the legend and the line would not match.
      if (l.colour == 0x00FF0000) {
        EXPECT_NE(0x00FF00u, drawn);
        EXPECT_EQ(0, brindortest::placesOf(picture, plot, 0x00FF00).inLegend) << "the pale green itself";
      }
      columns.push_back(at.plotColumns);
    }
    // Two bar series stand side by side only if no pixel column holds both colours, so the two
    // sets of columns must have nothing in common. A case marked apart needs two lines for this.
    if (c.apart)
      for (int x : columns[0]) EXPECT_EQ(0u, columns[1].count(x)) << "bars over each other at column " << x;
  }
}

TEST_F(ReportBook, ReportsWritePicturesOfTheProfileSize) {
  struct Case {
    const char *name;
    int kind;  // 0 account, 1 category, 2 meter
    // For accounts and categories the names are account paths. For meters a name reads
    // "type:field", where the type is a name or # followed by its id.
    std::vector<std::vector<const char *>> lines;
    int dateUnits;
    // VELK_ERROR_NO_DATA stands for a valid request that finds nothing, VELK_ERROR_BAD_DATA for a
    // meter name that cannot be resolved. In a category report one line without bookings fails the
    // whole report, even when another line has some.
    int result;
  } cases[] = {
      {"account months", 0, {{"Expenses"}, {"Income"}}, BR_Report2_DateUnits_Months, 0},
      {"account days", 0, {{"Expenses/Car"}}, BR_Report2_DateUnits_Days, 0},
      {"account years", 0, {{"Expenses"}}, BR_Report2_DateUnits_Years, 0},
      {"account without bookings in the span: no data",
       0,
       {{"Expenses/Rent"}},
       BR_Report2_DateUnits_Months,
       VELK_ERROR_NO_DATA},
      {"account without lines", 0, {}, BR_Report2_DateUnits_Months, VELK_ERROR_NO_DATA},
      {"category bars", 1, {{"Expenses"}}, BR_Report2_DateUnits_Months, 0},
      {"category second line without bookings",
       1,
       {{"Expenses"}, {"Expenses/Rent"}},
       BR_Report2_DateUnits_Months,
       VELK_ERROR_NO_DATA},
      {"meter by name", 2, {{"POWER:valueX"}}, BR_Report2_DateUnits_Days, 0},
      {"meter without readings in the span", 2, {{"Water:valueX"}}, BR_Report2_DateUnits_Days, VELK_ERROR_NO_DATA},
      {"meter type id not a number", 2, {{"#twelve:valueX"}}, BR_Report2_DateUnits_Days, VELK_ERROR_BAD_DATA},
      {"meter unknown", 2, {{"Gas:valueX"}}, BR_Report2_DateUnits_Days, VELK_ERROR_BAD_DATA},
      {"meter field missing", 2, {{"power"}}, BR_Report2_DateUnits_Days, VELK_ERROR_BAD_DATA},
      {"meter field unknown", 2, {{"power:speed"}}, BR_Report2_DateUnits_Days, VELK_ERROR_BAD_DATA},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Settings s = profile();
    BR_Report2_Settings_SetDateUnits(s.get(), c.dateUnits);
    for (const auto &names : c.lines) addLine(s.get(), names);
    // Each case writes to a numbered file of its own. With a shared name, the picture of an
    // earlier success would still be there when a failing case checks that no file exists.
    const std::string path = png("r" + std::to_string(n++));
    // The three functions have the same signature, so one pointer can stand for whichever the case
    // names. On failure the path must stay unused: no empty or partial picture may be left behind.
    auto create = c.kind == 0   ? BR_Report2_CreateReport
                  : c.kind == 1 ? BR_Report2_CreateCategoryReport
                                : BR_Report2_CreateCounterReport;
    EXPECT_EQ(c.result, create(book_.get(), s.get(), path.c_str()));
    if (c.result == 0)
      EXPECT_EQ(std::make_pair(400, 300), pngSize(path));
    else
      EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(ReportBook, MeterTypesByIdAndNameAreTheSame) {
  // The id comes from the map because the book numbers the stored types. The second spelling
  // differs from the stored "power" in case, and its field from "valueX", so neither part may
  // depend on case.
  for (const std::string &name : {"#" + std::to_string(ids_["power"]) + ":valueX", std::string("Power:VALUEX")}) {
    Settings s = profile();
    BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Days);
    addLine(s.get(), {name.c_str()});
    EXPECT_EQ(0, BR_Report2_CreateCounterReport(book_.get(), s.get(), png("meter").c_str())) << name;
  }
}

TEST_F(ReportBook, UnknownCurrencyInAProfileSelectsNothing) {
  Settings s = profile();
  // Only the currency changes between the two reports; the line on Expenses stays. CHF finds
  // nothing, while USD finds the 99 spent on fuel on 10 February, so the first result is down to
  // the currency and not to the line.
  BR_Report2_Settings_SetCommodity(s.get(), "CHF");
  addLine(s.get(), {"Expenses"});
  EXPECT_EQ(VELK_ERROR_NO_DATA, BR_Report2_CreateCategoryReport(book_.get(), s.get(), png("chf").c_str()));
  BR_Report2_Settings_SetCommodity(s.get(), "USD");
  EXPECT_EQ(0, BR_Report2_CreateCategoryReport(book_.get(), s.get(), png("usd").c_str()));
}

TEST_F(ReportBook, AProfileWithoutLookWritesNoFile) {
  Settings s = profile();
  // The profile has no lines either, which by itself would make BR_Report2_CreateReport answer
  // VELK_ERROR_NO_DATA. VELK_ERROR_INVALID therefore shows that the missing look is noticed first,
  // before the report looks for data.
  BR_Report2_Settings_SetGraphSettings(s.get(), nullptr);
  for (auto create : {BR_Report2_CreateReport, BR_Report2_CreateCategoryReport, BR_Report2_CreateCounterReport}) {
    EXPECT_EQ(VELK_ERROR_INVALID, create(book_.get(), s.get(), png("nolook").c_str()));
    EXPECT_FALSE(std::filesystem::exists(png("nolook")));
  }
}
