// Price lookups by item and day, the latest price and the sort by day.
#include <engine/lib/book/be_price.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting_test_support.h"

using namespace acctest;

namespace {

// The note is the label by which the tests tell prices apart, so two prices of the same item and
// day can still be distinguished.
class PriceList : public ::testing::Test {
protected:
  // Adds a price of item on day (NULL: undated) whose note names it.
  BE_PRICE *add(uint32_t item, const char *day, const char *note) {
    BE_PRICE *p = BE_Price_new();
    BE_Price_SetCommodityId(p, item);
    if (day) BE_Price_SetDate(p, date(day).get());
    BE_Price_SetNote(p, note);
    BE_Price_List_Add(p, list.get());
    return p;
  }
  // Joins the notes in list order, which makes the result of a sort comparable as one string.
  std::string notes() {
    std::string s;
    for (BE_PRICE *p = BE_Price_List_First(list.get()); p; p = BE_Price_List_Next(p))
      s += std::string(s.empty() ? "" : ",") + BE_Price_GetNote(p);
    return s;
  }
  static std::string note(const BE_PRICE *p) { return p ? BE_Price_GetNote(p) : "<none>"; }
  PriceListPtr list{BE_Price_List_new()};
};

// Of two prices on the latest day the one added first wins, so "jan5" is found and not
// "jan5-second". A null list gives null.
TEST_F(PriceList, LatestPriceOfAnItemSkipsUndatedAndOtherItems) {
  add(5, "20240102", "jan2");
  add(5, nullptr, "undated");
  add(6, "20240201", "other");
  add(5, "20240105", "jan5");
  add(5, "20240105", "jan5-second");
  EXPECT_EQ("jan5", note(BE_Price_List_GetLatestForId(list.get(), 5)));
  EXPECT_EQ("other", note(BE_Price_List_GetLatestForId(list.get(), 6)));
  EXPECT_EQ("<none>", note(BE_Price_List_GetLatestForId(list.get(), 7)));
  EXPECT_EQ(nullptr, BE_Price_List_GetLatestForId(nullptr, 5));
}

// The undated price of item 5 comes first in the list, yet a null day does not find it. Item and
// day both have to fit, so "item6" of the same day is passed over.
TEST_F(PriceList, LookupByItemAndDayNeedsADate) {
  add(5, nullptr, "undated");
  add(6, "20240102", "item6");
  add(5, "20240102", "item5");
  EXPECT_EQ("item5", note(BE_Price_List_GetByIdAndDate(list.get(), 5, date("20240102").get())));
  EXPECT_EQ("<none>", note(BE_Price_List_GetByIdAndDate(list.get(), 5, date("20240103").get())));
  EXPECT_EQ("<none>", note(BE_Price_List_GetByIdAndDate(list.get(), 5, nullptr)));
  // The generated lookup by date finds undated prices with NULL.
  EXPECT_EQ("undated", note(BE_Price_List_GetByDate(list.get(), nullptr)));
}

// Stands for a caller's own sort function. It would give "jan2,jan5,undated", which is neither of
// the orders expected from the sort by day.
int byNote(const BE_PRICE *a, const BE_PRICE *b, int) {
  return std::string(BE_Price_GetNote(a)).compare(BE_Price_GetNote(b));
}

// An undated price counts as earlier than any dated one, so it comes first in ascending and last
// in descending order.
TEST_F(PriceList, SortByDateBothWaysAndRestoresTheSortFunction) {
  add(5, "20240105", "jan5");
  add(5, nullptr, "undated");
  add(5, "20240102", "jan2");
  BE_Price_List_SetSortFn(list.get(), byNote);
  BE_Price_List_SortByDate(list.get(), 1);
  EXPECT_EQ("undated,jan2,jan5", notes());
  BE_Price_List_SortByDate(list.get(), 0);
  EXPECT_EQ("jan5,jan2,undated", notes());
  // Setting a function returns the previous one, which must still be byNote after the two sorts by
  // day.
  EXPECT_EQ(byNote, BE_Price_List_SetSortFn(list.get(), nullptr));
}

}  // namespace
