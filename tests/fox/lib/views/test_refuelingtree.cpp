// The refueling tree: the cell of every column type (amounts with units, prices with the
// currency found in the book's commodities, "F"), reading the commodities, the sorts per
// column and the list modes.
#include <string>
#include <vector>

#include <views/ff_refuelingtree.h>

#include "drawnrows.h"
#include "window_fixture.h"

namespace {

using brindortest::LogCapture;
using foxtest::firstCells;

// Each test builds refuelings from plain specs, puts them into the tree and compares what the tree
// gives back, a row's tab-separated text or the first cells in list order, with fixed strings.
// refueling() turns a RefuelingSpec into a refueling and row() reads one row back by its id.
// Commodities live in the open book and reach the price cells through readCommodities(), so a test
// of currencies opens the book, adds them and then reads them. A field left out of a spec stays
// null or zero, apart from the two units, whose defaults print as L and km.
struct RefuelingSpec {
  uint32_t id = 0;
  const char *station = nullptr;
  const char *amount = nullptr;
  int amountUnits = 1;
  const char *price = nullptr;
  uint32_t commodity = 0;
  const char *mileage = nullptr;
  int mileageUnits = 9;
  const char *date = nullptr;
  const char *memo = nullptr;
  uint32_t flags = 0;
};

// Returns a raw pointer that nothing here frees, so callers pass it straight to a tree or a list,
// or wrap it in a RefuelingPtr.
BE_REFUELING *refueling(const RefuelingSpec &s) {
  BE_REFUELING *r = BE_Refueling_new();
  BE_Refueling_SetId(r, s.id);
  BE_Refueling_SetPetrolStation(r, s.station);
  // The temporary from value() lasts until the end of the statement, so the pointer from get()
  // serves for this one call only. A null text goes through value() as well; only the date is
  // tested for null first.
  BE_Refueling_SetFuelAmount(r, brindortest::value(s.amount).get());
  BE_Refueling_SetFuelAmountUnits(r, s.amountUnits);
  BE_Refueling_SetFuelPrice(r, brindortest::value(s.price).get());
  BE_Refueling_SetCommodityId(r, s.commodity);
  BE_Refueling_SetMileage(r, brindortest::value(s.mileage).get());
  BE_Refueling_SetMileageUnits(r, s.mileageUnits);
  BE_Refueling_SetDate(r, s.date ? brindortest::date(s.date).get() : nullptr);
  BE_Refueling_SetMemo(r, s.memo);
  BE_Refueling_SetFlags(r, s.flags);
  return r;
}

class RefuelingTreeTest : public foxtest::WidgetWindowTest<FF_RefuelingTree> {
protected:
  // Extended selection lets two rows be selected at once, which the test of the list modes needs.
  RefuelingTreeTest() : WidgetWindowTest("refuelings", 900, 300, FOLDINGLIST_EXTENDEDSELECT) {}
  // A commodity of the open book with these texts → its id.
  uint32_t commodity(const char *code, const char *symbol, const char *name) { return addCurrency(code, symbol, name); }
  // The result of the lookup is used unchecked, so the id must belong to a row that was added
  // before.
  std::string row(uint32_t id) { return tree_->findRefuelingItemById(id)->getItemText(tree_).text(); }
};

TEST_F(RefuelingTreeTest, EveryColumnTypeShowsItsCell) {
  openBook();
  const uint32_t euro = commodity("EUR", "\u20ac", "Euro");
  const uint32_t coded = commodity("CHF", "", "Franc");
  const uint32_t named = commodity("", "", "Gold");
  const uint32_t bare = commodity("", "", "");
  // Types are added in ascending order, and the expected rows rely on it: station, amount, price,
  // mileage, date, memo, flags. Each cell is closed by a tab, so a row of seven columns holds
  // seven tabs even when cells are empty.
  for (int type = FF_RefuelingTree::COLUMN_PETROL_STATION; type < FF_RefuelingTree::COLUMN_TYPE_COUNT; type++)
    tree_->addColumn(type, 80);
  ASSERT_EQ(7, tree_->getNumHeaders());
  EXPECT_EQ("Fuel Price", std::string(tree_->getHeaderText(2).text()));

  // Before the first read of the commodities a price stands alone.
  tree_->addRefueling(refueling({.id = 1, .price = "1.799", .commodity = euro}), 0);
  EXPECT_EQ("\t<right>0.00 L</right>\t<right>1.80</right>\t<right>0.00 km</right>\t\t\t\t", row(1));
  tree_->readCommodities();
  // The currency text is the symbol, else the code, else the name: Euro has all three and shows
  // its symbol, Franc has no symbol and shows CHF, Gold has only its name. The tab in the memo has
  // to become a space, or it would start a new cell. Flags of 2 leave the last cell empty, so not
  // every nonzero value gives an F.
  const struct {
    RefuelingSpec spec;
    std::string row;
  } cases[] = {
      {{.id = 1, .price = "1.799", .commodity = euro},
       "\t<right>0.00 L</right>\t<right>1.80 \u20ac</right>\t<right>0.00 km</right>\t\t\t\t"},
      {{.id = 2,
        .station = "Fill & Go <24h>",
        .amount = "41.3",
        .price = "1.65",
        .commodity = coded,
        .mileage = "120345",
        .mileageUnits = 8,
        .date = "20261103",
        .memo = "tyres\tchecked",
        .flags = BE_REFUELING_FLAGS_FULLYFUELED},
       "Fill &amp; Go &lt;24h&gt;\t<right>41.30 L</right>\t<right>1.65 CHF</right>\t<right>120345.00 miles</right>\t"
       "2026/11/03\ttyres checked\tF\t"},
      {{.id = 3, .price = "2", .commodity = named},
       "\t<right>0.00 L</right>\t<right>2.00 Gold</right>\t<right>0.00 km</right>\t\t\t\t"},
      // All three texts empty, an unknown commodity, no commodity: the price alone.
      {{.id = 4, .price = "2", .commodity = bare},
       "\t<right>0.00 L</right>\t<right>2.00</right>\t<right>0.00 km</right>\t\t\t\t"},
      {{.id = 5, .price = "2", .commodity = 999},
       "\t<right>0.00 L</right>\t<right>2.00</right>\t<right>0.00 km</right>\t\t\t\t"},
      // Without a fuel price the cell is empty; without an amount it shows zero with its unit.
      {{.id = 6, .amountUnits = 0, .mileageUnits = 0, .flags = 2},
       "\t<right>0.00</right>\t\t<right>0.00</right>\t\t\t\t"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.spec.id);
    // Row 1 is already in the tree from before the commodities were read. It is not added again,
    // so its case shows that an existing row picks up the currency afterwards.
    if (!tree_->findRefuelingItemById(c.spec.id)) tree_->addRefueling(refueling(c.spec), 0);
    EXPECT_EQ(c.row, row(c.spec.id));
  }

  // Closed book: the list read before stays.
  foxtest::app()->setBook(nullptr);
  tree_->readCommodities();
  EXPECT_EQ(cases[0].row, row(1));
}

TEST_F(RefuelingTreeTest, UnknownTypesAndColumnsBeyondTheHundredthAreIgnored) {
  // 0 and 8 lie just outside the seven column types.
  tree_->addColumn(0, 50);
  tree_->addColumn(8, 50);
  EXPECT_EQ(0, tree_->getNumHeaders());
  // The same type may be added many times; of these 101 calls the last one has no effect.
  for (int i = 0; i < 101; i++) tree_->addColumn(FF_RefuelingTree::COLUMN_FLAGS, 10);
  EXPECT_EQ(100, tree_->getNumHeaders());
}

TEST_F(RefuelingTreeTest, ColumnsSortByTheirNumbersAndDates) {
  // The memo comes first because firstCells() tells the rows apart by it. The cases address the
  // columns by their index in this list, so the price is column 5.
  for (int type :
       {FF_RefuelingTree::COLUMN_MEMO, FF_RefuelingTree::COLUMN_FUEL_AMOUNT, FF_RefuelingTree::COLUMN_MILEAGE,
        FF_RefuelingTree::COLUMN_DATE, FF_RefuelingTree::COLUMN_FLAGS, FF_RefuelingTree::COLUMN_FUEL_PRICE})
    tree_->addColumn(type, 80);
  const RefuelingSpec specs[] = {
      {.id = 1, .amount = "3", .amountUnits = 1, .price = "10", .mileage = "900", .date = "20260301", .memo = "b"},
      {.id = 2, .amount = "2", .amountUnits = 5, .price = "9", .mileage = "1000", .date = "20260201", .memo = "C"},
      {.id = 3, .memo = "a"},
  };
  for (const RefuelingSpec &s : specs) tree_->addRefueling(refueling(s), 0);
  // The mileages 900 and 1000 give b before C, where a compare of texts would put 1000 first. The
  // order a, b, C of the memos ignores case, since a capital C sorts before a in ASCII. No two
  // rows share a key, so no case depends on the order the previous one left.
  const struct {
    FXint col;
    FXbool up;
    std::vector<std::string> order;
  } cases[] = {
      {0, TRUE, {"a", "b", "C"}},
      {0, FALSE, {"C", "b", "a"}},
      // By the numbers alone, whatever their units.
      {1, TRUE, {"a", "C", "b"}},
      {2, TRUE, {"a", "b", "C"}},
      {3, TRUE, {"a", "C", "b"}},
      {3, FALSE, {"b", "C", "a"}},
      // Ten after nine; no price first.
      {5, TRUE, {"a", "C", "b"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + (c.up ? " up" : " down"));
    tree_->sortByColumn(c.col, c.up);
    EXPECT_EQ(c.order, firstCells(tree_));
  }
  LogCapture log;
  // Column 4, the flags, exists but has no sort and logs an error; column 6 is one past the last
  // of the six columns and is ignored without a message. Both keep the order of the last case.
  tree_->sortByColumn(4, FALSE);
  tree_->sortByColumn(6, TRUE);
  EXPECT_EQ((std::vector<std::string>{"a", "C", "b"}), firstCells(tree_));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Sort by column 4 (down) not implemented"));
  // The total of one shows that column 6 added no message of its own.
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "not implemented"));
}

TEST_F(RefuelingTreeTest, RefuelingsStayAtTheRootAndListModesHandThemOut) {
  tree_->addColumn(FF_RefuelingTree::COLUMN_MEMO, 80);
  be::RefuelingList2Ptr in(BE_Refueling_List2_new());
  // The test keeps its own hold on this refueling, because its memo is read again after the tree
  // has been cleared.
  be::RefuelingPtr kept(refueling({.id = 1, .memo = "kept"}));
  BE_Refueling_List2_PushBack(in.get(), kept.get());
  tree_->addRefuelings(in.get(), 2);
  BE_Refueling_List2_Clear(in.get());
  BE_Refueling_List2_PushBack(in.get(), refueling({.id = 2, .memo = "given"}));
  tree_->addRefuelings(in.get(), 0);
  tree_->addRefueling(refueling({.id = 3, .memo = "coloured"}), 2);
  EXPECT_EQ((std::vector<std::string>{"kept", "given", "coloured"}), firstCells(tree_));
  EXPECT_EQ(kept.get(), tree_->findRefuelingItemByPtr(kept.get())->getRefueling());
  EXPECT_TRUE(tree_->findRefuelingItemById(3)->getUseColors());

  // Row 2 is selected before row 1, yet the first selected refueling is row 1: the tree's order
  // counts, not the order of selecting. The current item is row 2 at the same time, so current and
  // first selected are told apart.
  tree_->selectRefueling(2, TRUE);
  tree_->selectRefuelingByPtr(kept.get(), TRUE);
  tree_->setCurrentItem(tree_->findRefuelingItemById(2));
  EXPECT_EQ(2u, BE_Refueling_GetId(tree_->getCurrentRefueling()));
  EXPECT_EQ(kept.get(), tree_->getFirstSelectedRefueling());
  be::RefuelingList2Ptr copies(BE_Refueling_List2_new());
  tree_->getSelectedRefuelings(copies.get(), 1);
  // Clearing before the list is read shows that the refuelings handed out outlive their rows.
  tree_->clearItems();
  ASSERT_EQ(2u, BE_Refueling_List2_GetSize(copies.get()));
  // Both elements are taken into owning pointers, which release them at the end of the test.
  be::RefuelingPtr first(BE_Refueling_List2_GetFront(copies.get())), second(BE_Refueling_List2_GetBack(copies.get()));
  EXPECT_STREQ("kept", BE_Refueling_GetMemo(first.get()));
  EXPECT_STREQ("given", BE_Refueling_GetMemo(second.get()));
  EXPECT_STREQ("kept", BE_Refueling_GetMemo(kept.get()));
}

}  // namespace
