// The currency selection: the book's currencies listed, the preset one selected, Ok without
// a selection running the dialog again, Cancel changing nothing.
#include <string>

#include <fxkeys.h>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_selectcurrency.h>
#include <views/ff_currencytree.h>

#include "foxbook.h"
#include "user_steps.h"

namespace {

// Runs the currency selection with different books and presets. The id passed to selectCurrency is
// the currency to preselect on the way in and the chosen one on the way out; it changes only on
// Ok. The call blocks while the dialog is up, so the steps are queued beforehand and leave their
// findings in locals.
class SelectCurrencyTest : public foxtest::BookTest {
protected:
  static FF_SelectCurrency *modal() { return dynamic_cast<FF_SelectCurrency *>(guitest::findModal()); }
};

TEST_F(SelectCurrencyTest, ThePresetCurrencyIsSelectedAndOkReturnsIt) {
  openBook();
  const uint32_t eur = addCurrency("EUR", "€");
  addCurrency("USD", "$");
  // The value -1 means the steps never ran, which keeps that case apart from an empty list.
  int listed = -1;
  guitest::later([&listed] {
    FF_SelectCurrency *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    listed = dialog->getTree()->getNumItems();
    usersteps::ok(dialog);
  });
  uint32_t id = eur;
  EXPECT_TRUE(ffDialogs().selectCurrency(foxtest::app(), nullptr, "Select a Currency", &id));
  EXPECT_EQ(2, listed);
  EXPECT_EQ(eur, id);
}

TEST_F(SelectCurrencyTest, AnUnknownPresetSelectsNothingAndOkWaitsForAChoice) {
  openBook();
  addCurrency("EUR");
  const uint32_t usd = addCurrency("USD");
  int runs = 0;
  guitest::later([&runs] {
    FF_SelectCurrency *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    runs++;
    EXPECT_EQ(nullptr, dialog->getTree()->getFirstSelectedCurrency());
    usersteps::ok(dialog);  // nothing chosen: shown again
    // Queued after the first Ok so that it runs when the dialog is back; dialog is captured by
    // value because the outer lambda has returned by then.
    guitest::later([&runs, dialog] {
      ASSERT_EQ(dialog, modal());
      runs++;
      FF_CurrencyTree *tree = dialog->getTree();
      for (FXFoldingItem *i = tree->getFirstItem(); i; i = i->getNext())
        if (std::string("USD") == BE_Commodity_GetCode(static_cast<FF_CurrencyTreeItem *>(i)->getCommodity()))
          tree->selectItem(i);
      usersteps::ok(dialog);
    });
  });
  // An id that no currency in the book has, so nothing can be preselected.
  uint32_t id = 999;
  EXPECT_TRUE(ffDialogs().selectCurrency(foxtest::app(), nullptr, "Select a Currency", &id));
  EXPECT_EQ(2, runs);
  EXPECT_EQ(usd, id);
}

// By keyboard: in the list, the arrows choose a row and Return takes it, as Ok does.
TEST_F(SelectCurrencyTest, ReturnInTheListTakesTheRowChosenByArrows) {
  openBook();
  const uint32_t eur = addCurrency("EUR", "€");
  const uint32_t usd = addCurrency("USD", "$");
  std::string chosen;
  guitest::later([&chosen] {
    FF_SelectCurrency *dialog = guitest::user::waitForModal<FF_SelectCurrency>();
    ASSERT_NE(nullptr, dialog);
    FF_CurrencyTree *tree = dialog->getTree();
    // The vertical position is measured from the header's height, so the click lands in a row and
    // not in the header.
    guitest::user::click(tree, 40, tree->getHeader()->getHeight() + 4);  // the first row
    // The order of the rows is not assumed. With EUR first, Down moves to USD; with USD first, Up
    // has no row to move to and USD stays current.
    const bool firstIsEur = tree->getCurrentItem() == tree->getFirstItem() &&
                            std::string("EUR") == BE_Commodity_GetCode(tree->getCurrentCurrency());
    guitest::user::key(firstIsEur ? KEY_Down : KEY_Up);
    // Taken before Return, which closes the dialog.
    chosen = tree->getCurrentCurrency() ? BE_Commodity_GetCode(tree->getCurrentCurrency()) : "";
    guitest::user::key(KEY_Return);
  });
  // Preset to EUR, so that USD coming back can only be due to the keys.
  uint32_t id = eur;
  EXPECT_TRUE(ffDialogs().selectCurrency(foxtest::app(), nullptr, "Select a Currency", &id));
  EXPECT_EQ("USD", chosen);
  EXPECT_EQ(usd, id);
}

// openBook is not called here, so the count must change from -1 to 0: the dialog opened, with
// nothing to list.
TEST_F(SelectCurrencyTest, CancelLeavesTheIdAndWithoutBookTheListIsEmpty) {
  int listed = -1;
  guitest::later([&listed] {
    FF_SelectCurrency *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    listed = dialog->getTree()->getNumItems();
    usersteps::cancel(dialog);
  });
  uint32_t id = 5;
  EXPECT_FALSE(ffDialogs().selectCurrency(foxtest::app(), nullptr, "Select a Currency", &id));
  EXPECT_EQ(0, listed);
  EXPECT_EQ(5u, id);
}

}  // namespace
