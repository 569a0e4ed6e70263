// The currency tree: row texts, the order of its columns (the smallest unit by value),
// group placement and the lookups of the selection dialog.
#include <string>
#include <vector>

#include <views/ff_currencytree.h>

#include "window_fixture.h"

namespace {

using brindortest::LogCapture;

// A null unit leaves the commodity without a smallest unit; the holder made from a unit text ends
// with its statement. The tests hand the result straight to addCurrency and do not free it.
BE_COMMODITY *currency(uint32_t id, const char *code, const char *name, const char *unit) {
  BE_COMMODITY *c = BE_Commodity_new();
  BE_Commodity_SetId(c, id);
  BE_Commodity_SetCode(c, code);
  BE_Commodity_SetName(c, name);
  BE_Commodity_SetSmallestUnit(c, unit ? brindortest::value(unit).get() : nullptr);
  return c;
}

std::vector<std::string> rows(FXFoldingList *tree) {
  std::vector<std::string> out;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) out.push_back(i->getText().text());
  return out;
}

class CurrencyTreeTest : public foxtest::WidgetWindowTest<FF_CurrencyTree> {
protected:
  CurrencyTreeTest() : WidgetWindowTest("currencies", 600, 300) {}
};

TEST_F(CurrencyTreeTest, ColumnsSortByTheirFieldsAndTheUnitByValue) {
  ASSERT_EQ(4, tree_->getNumHeaders());
  EXPECT_EQ("Fraction", std::string(tree_->getHeaderText(3).text()));
  tree_->addCurrency(currency(1, "usd", "Dollar", "10"), 0);
  tree_->addCurrency(currency(2, "EUR", "Euro", "9"), 0);
  tree_->addCurrency(currency(3, "XTS", nullptr, nullptr), 0);
  // Four cells, one for each header, and each ends with a tab, so a missing name or unit leaves an
  // empty cell and the later cells keep their places.
  EXPECT_EQ((std::vector<std::string>{"usd\tDollar\t\t10.00\t", "EUR\tEuro\t\t9.00\t", "XTS\t\t\t\t"}), rows(tree_));
  // The units 10 and 9 tell a compare by value from one by text, which would put "10.00" before
  // "9.00". Column 0 ignores case: by bytes "XTS" would come before "usd". A missing name or unit
  // sorts first going up.
  struct Case {
    int col;
    bool up;
    std::vector<int> ids;
  } cases[] = {
      {3, true, {3, 2, 1}}, {3, false, {1, 2, 3}}, {0, true, {2, 1, 3}}, {0, false, {3, 1, 2}}, {1, true, {3, 1, 2}},
  };
  for (const Case &c : cases) {
    tree_->sortByColumn(c.col, c.up);
    std::vector<int> ids;
    for (FXFoldingItem *i = tree_->getFirstItem(); i; i = i->getNext())
      ids.push_back((int)BE_Commodity_GetId(static_cast<FF_CurrencyTreeItem *>(i)->getCommodity()));
    EXPECT_EQ(c.ids, ids) << c.col << (c.up ? " up" : " down");
  }
  LogCapture log;
  // Column 4 is one past the last header.
  tree_->sortByColumn(4, true);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Sort by column 4 (up) not implemented"));
}

TEST_F(CurrencyTreeTest, GroupItemsAreNoCurrenciesAndComeLastWhenDescending) {
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 4);
  BE_Group_SetName(g, "Old");
  tree_->addGroup(g);
  // Group 4 has to be in the tree by now; group 8 below never is, so that currency falls back to
  // the root.
  tree_->addCurrency(currency(1, "EUR", "Euro", "0.01"), 4);
  LogCapture log;
  tree_->addCurrency(currency(2, "eur", "Other", "0.01"), 8);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Group for currency not found, reassigning to root"));
  EXPECT_EQ(tree_->findGroupItemById(4), tree_->findCurrencyItemById(1)->getParent());
  EXPECT_EQ(nullptr, tree_->findCurrencyItemById(2)->getParent());

  tree_->setCurrentItem(tree_->findGroupItemById(4));
  EXPECT_EQ(nullptr, tree_->getCurrentCurrency());
  // Descending turns round the order of objects before groups, so the group becomes the first row.
  tree_->sortByColumn(0, false);
  EXPECT_EQ(tree_->findGroupItemById(4), tree_->getFirstItem());

  tree_->selectCurrency(2, TRUE);
  EXPECT_STREQ("Other", BE_Commodity_GetName(tree_->getFirstSelectedCurrency()));
  // This adds to the selection instead of replacing it: currency 1 inside the group and currency 2
  // at the root are both collected.
  tree_->selectCurrency(1, TRUE);
  BE_COMMODITY_LIST2 *list = BE_Commodity_List2_new();
  tree_->getSelectedCurrencies(list);
  EXPECT_EQ(2u, BE_Commodity_List2_GetSize(list));
  BE_Commodity_List2_free(list);
}

}  // namespace

namespace {

TEST_F(CurrencyTreeTest, TheSmallestUnitShowsAtFullPrecision) {
  // At least two decimals are shown, so 1 gives 1.00, while 0.005 keeps its third. The rows share
  // the code "X", so the lookup goes by id.
  struct Case {
    const char *unit;
    const char *shown;
  } cases[] = {{"0.005", "0.005"}, {"0.001", "0.001"}, {"0.01", "0.01"}, {"1", "1.00"}, {"0.5", "0.50"}};
  uint32_t id = 1;
  for (const Case &c : cases) {
    tree_->addCurrency(currency(id, "X", nullptr, c.unit), 0);
    EXPECT_EQ(std::string(c.shown),
              tree_->findCurrencyItemById(id)->getText().section('\t', FF_CurrencyTree::COLUMN_FRACTION).text())
        << c.unit;
    id++;
  }
}

}  // namespace
