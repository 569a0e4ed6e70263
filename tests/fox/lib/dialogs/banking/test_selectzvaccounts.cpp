// The online-account pickers over the test bank's accounts: one account chosen by its
// unique id, nothing shown without a banking handle, and check boxes that check without
// selecting, the checked accounts returned as copies for the book.
#include <string>

#include <engine/lib/book/be_bankaccount.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include <app/ff_dialogentries.h>
#include <dialogs/banking/ff_selectzvaccount.h>
#include <dialogs/banking/ff_selectzvaccounts.h>
#include <dialogs/banking/ff_zvaccountspecs.h>
#include <views/ff_bankaccounttree.h>
#include <views/ff_bankaccounttree2.h>
#include <widgora/checktree.h>

#include "foxbank.h"
#include "../user_steps.h"

namespace {

// Runs the pickers as modal dialogs over the bank accounts that setUpBank() provides. A picker
// call returns only once its dialog is closed, so each dialog test first queues a guitest::later
// step that finds the dialog, acts on it and ends it, and only then makes the call. The step
// writes into variables of the test captured by reference, and these are checked after the call
// has returned. accountSpecId ties the two sides together: it is the unique id expected back from
// the picker.
class ZvAccountsTest : public foxtest::BankBookTest {
protected:
  void SetUp() override {
    BankBookTest::SetUp();
    openBook();
    setUpBank();
  }
  // The caller owns the returned list through the smart pointer. A failing call is recorded by
  // EXPECT without ending the test.
  zv::AccountSpecListPtr specs() {
    ZV_ACCOUNTSPEC_LIST *list = nullptr;
    EXPECT_EQ(0, ZV_Banking_GetAccountSpecList(foxtest::app()->getBanking(), &list));
    return zv::AccountSpecListPtr(list);
  }
};

TEST_F(ZvAccountsTest, OneAccountIsChosenByItsUniqueId) {
  std::string shownIban;
  guitest::later([&] {
    auto *d = dynamic_cast<FF_SelectZvAccount *>(guitest::findModal());
    ASSERT_NE(nullptr, d);
    // No row is clicked before Ok, so the selection read here is the one the dialog made itself
    // from the id passed in. A missing IBAN becomes an empty text, because a std::string must not
    // be built from null.
    if (BE_BANKACCOUNT *ba = d->getTree()->getFirstSelectedBankAccount())
      shownIban = BE_BankAccount_GetIban(ba) ? BE_BankAccount_GetIban(ba) : "";
    usersteps::ok(d);
  });
  uint32_t id = accountSpecId;
  EXPECT_TRUE(ffDialogs().selectZvAccount(foxtest::app(), nullptr, "Select Account", &id));
  EXPECT_EQ(accountSpecId, id);
  zv::AccountSpecListPtr list = specs();
  EXPECT_EQ(std::string(ZV_AccountSpec_GetIban(ZV_AccountSpec_List_First(list.get()))), shownIban);
}

TEST_F(ZvAccountsTest, WithoutABankingHandleNothingIsShown) {
  // The app object is shared, so its handle is kept and put back before the test ends.
  ZV_BANKING *banking = foxtest::app()->getBanking();
  foxtest::app()->setBanking(nullptr);
  // A value other than 0, so that an id overwritten or reset by the refused call would show up.
  uint32_t id = 77;
  // A modal dialog would stop the test here.
  EXPECT_FALSE(ffDialogs().selectZvAccount(foxtest::app(), nullptr, "Select Account", &id));
  foxtest::app()->setBanking(banking);
  EXPECT_EQ(77u, id);
}

TEST_F(ZvAccountsTest, ACheckBoxClickChecksWithoutSelectingAndOkReturnsCopies) {
  zv::AccountSpecListPtr list = specs();
  bool checkedNotSelected = false, selectedNotChecked = false;
  guitest::later([&] {
    auto *d = dynamic_cast<FF_SelectZvAccounts *>(guitest::findModal());
    ASSERT_NE(nullptr, d);
    FF_BankAccountTree *tree = d->getTree();
    FF_BankAccountTreeItem *item = nullptr;
    // Rows of other kinds fail the cast and are skipped; the walk stops at the first account row.
    for (FXFoldingItem *i = tree->getFirstItem(); i && !item; i = i->getBelow())
      item = dynamic_cast<FF_BankAccountTreeItem *>(i);
    ASSERT_NE(nullptr, item);
    // Where the item's check box and its text are.
    FXint bx = -1, by = -1, tx = -1;
    // The tree itself is asked pixel by pixel, so no layout sizes are assumed. The first hit is
    // the box's top left corner, and 2 pixels are added to click inside it: a hit at (20, 5) gives
    // (22, 7).
    for (FXint y = 0; y < tree->getHeight() && bx < 0; y++)
      for (FXint x = 0; x < 120 && bx < 0; x++)
        if (tree->getItemAt(x, y) == item && tree->hitItem(item, x, y) == FXXCheckTreeItem::HIT_CHECKBOX) {
          bx = x + 2;
          by = y + 2;
        }
    ASSERT_GE(bx, 0);
    // Goes right from the box on the same height until the text is hit.
    for (FXint x = bx; x < tree->getWidth() && tx < 0; x++)
      if (tree->hitItem(item, x, by) == 2) tx = x + 3;
    // The order matters: the box is clicked while the row is still unselected, then the text,
    // which must select the row without clearing its check.
    guitest::user::click(tree, bx, by);
    checkedNotSelected = item->isChecked() && !item->isSelected();
    guitest::user::click(tree, tx, by);
    selectedNotChecked = item->isSelected() && item->isChecked();
    usersteps::ok(d);
  });
  be::BankAccountListPtr checked(
      ffDialogs().selectZvAccounts(foxtest::app(), nullptr, "Import Accounts", "Pick accounts", list.get()));
  EXPECT_TRUE(checkedNotSelected);
  EXPECT_TRUE(selectedNotChecked);
  ASSERT_NE(nullptr, checked);
  ASSERT_EQ(1u, BE_BankAccount_List_GetCount(checked.get()));
  const BE_BANKACCOUNT *ba = BE_BankAccount_List_First(checked.get());
  // The copy has no id of its own in the book yet; the bank's unique id is carried as the banking
  // id.
  EXPECT_EQ(0u, BE_BankAccount_GetId(ba));
  EXPECT_EQ(accountSpecId, BE_BankAccount_GetBankingId(ba));
}

TEST_F(ZvAccountsTest, NothingCheckedGivesNoList) {
  zv::AccountSpecListPtr list = specs();
  guitest::later([&] {
    auto *d = dynamic_cast<FF_SelectZvAccounts *>(guitest::findModal());
    ASSERT_NE(nullptr, d);
    usersteps::ok(d);
  });
  // With no box checked, Ok yields null and not an empty list, so callers have to test the
  // pointer.
  EXPECT_EQ(nullptr,
            ffDialogs().selectZvAccounts(foxtest::app(), nullptr, "Import Accounts", "Pick", list.get()));
}

// Which fields each picker takes from a spec.
TEST(ZvAccountSpecs, FieldsPerUse) {
  ZV_ACCOUNTSPEC *spec = ZV_AccountSpec_new();
  ZV_AccountSpec_SetUniqueId(spec, 42);
  ZV_AccountSpec_SetAccountName(spec, "Giro");
  ZV_AccountSpec_SetIban(spec, "DE04999999010012345678");
  ZV_AccountSpec_SetBankName(spec, "Testbank");
  ZV_AccountSpec_SetOwnerName(spec, "Erika");
  // The unique id 42 goes to just one of the two id fields, the other staying 0. Bank and owner
  // name are filled for BankingId and stay null for Id.
  struct Case {
    FF_SpecIdAs as;
    uint32_t id, bankingId;
    bool named;
  } cases[] = {{FF_SpecIdAs::Id, 42, 0, false}, {FF_SpecIdAs::BankingId, 0, 42, true}};
  for (const Case &c : cases) {
    be::BankAccountPtr ba(ffBankAccountFromSpec(spec, c.as));
    EXPECT_EQ(c.id, BE_BankAccount_GetId(ba.get()));
    EXPECT_EQ(c.bankingId, BE_BankAccount_GetBankingId(ba.get()));
    EXPECT_STREQ("Giro", BE_BankAccount_GetAccountName(ba.get()));
    EXPECT_STREQ("DE04999999010012345678", BE_BankAccount_GetIban(ba.get()));
    EXPECT_EQ(c.named, BE_BankAccount_GetBankName(ba.get()) != nullptr);
    EXPECT_EQ(c.named, BE_BankAccount_GetOwnerName(ba.get()) != nullptr);
  }
  ZV_AccountSpec_free(spec);
}

}  // namespace
