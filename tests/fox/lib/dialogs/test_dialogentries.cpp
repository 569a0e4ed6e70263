// The table of dialog entries: entries of dialogs the program lacks choose nothing and show
// nothing, a test's own entry is the one callers reach, and the scope puts the program's
// entries back.
#include <app/ff_dialogentries.h>
#include <dialogs/ff_selectcurrency.h>

#include "foxtest.h"
#include "user_steps.h"

namespace {

class DialogEntriesTest : public foxtest::FoxTest {};

TEST_F(DialogEntriesTest, EntriesOfMissingDialogsChooseNothingWithoutAWindow) {
  FF_DialogEntries &d = ffDialogs();
  FF_App *app = foxtest::app();
  FXDate date(2020, 5, 1);
  uint32_t id = 7;
  // None of these may open a window: a modal dialog would stop the test here.
  EXPECT_FALSE(d.editTransaction(app, nullptr, "t", nullptr));
  EXPECT_FALSE(d.editAccount(app, nullptr, "t", nullptr));
  EXPECT_FALSE(d.editSimpleTransactions(app, nullptr, "t", nullptr));
  EXPECT_FALSE(d.selectZvAccount(app, nullptr, "t", &id));
  EXPECT_FALSE(d.editTransfer(app, 0, nullptr, "t", nullptr, 0));
  EXPECT_FALSE(d.editInternalTransfer(app, 0, nullptr, "t", nullptr, 0));
  EXPECT_FALSE(d.editNewStandingOrder(app, 0, nullptr, "t", nullptr, 0));
  EXPECT_FALSE(d.editStandingOrder(app, 0, nullptr, "t", nullptr, 0));
  EXPECT_FALSE(d.editSepaTransfer(app, 0, nullptr, "t", nullptr, 0));
  EXPECT_FALSE(d.editNewSepaStandingOrder(app, 0, nullptr, "t", nullptr, 0));
  EXPECT_FALSE(d.editSepaStandingOrder(app, 0, nullptr, "t", nullptr, 0));
  EXPECT_FALSE(d.pickTransfer(app, nullptr, "t", 15, nullptr));
  EXPECT_FALSE(d.editPartner(app, nullptr, "t", nullptr));
  EXPECT_FALSE(d.editTax(app, nullptr, "t", nullptr));
  EXPECT_FALSE(d.editItem(app, nullptr, "t", 13, nullptr));
  EXPECT_FALSE(d.editAddress(app, nullptr, "t", nullptr));
  EXPECT_FALSE(d.editPrintDoc(app, nullptr, "t", nullptr));
  EXPECT_EQ(7u, id);
  EXPECT_EQ(FXDate(2020, 5, 1), date);
}

TEST_F(DialogEntriesTest, AReplacedEntryIsReachedAndTheScopeRestoresTheProgramsEntry) {
  {
    FF_DialogEntriesScope scope;
    uint32_t seen = 0;
    ffDialogs().selectCurrency = [&seen](FF_App *, FXWindow *, const FXString &title, uint32_t *id) {
      seen = *id;
      *id = 42;
      return title == "Select a Currency";
    };
    uint32_t id = 3;
    EXPECT_TRUE(ffDialogs().selectCurrency(foxtest::app(), nullptr, "Select a Currency", &id));
    EXPECT_EQ(3u, seen);
    EXPECT_EQ(42u, id);
  }
  // The program's entry again: it runs the real dialog, which Cancel ends.
  guitest::later([] {
    auto *dialog = dynamic_cast<FF_SelectCurrency *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    usersteps::cancel(dialog);
  });
  uint32_t id = 3;
  EXPECT_FALSE(ffDialogs().selectCurrency(foxtest::app(), nullptr, "Select a Currency", &id));
  EXPECT_EQ(3u, id);
}

}  // namespace
