// The account field: the drop-down of account paths, texts resolved as whole paths (each
// name without regard to case) or as the beginning of exactly one path, ids shown as paths, the messages passed to the owner,
// and the account selection behind the button, accepted and cancelled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <widgora/comboedit.h>

#include <editors/ff_accountedit.h>

#include "picker_fixture.h"

namespace {

using brindortest::LogCapture;
using pickertest::kOwnerId;
using pickertest::selection;

uint32_t storeAccount(BE_BOOK *book, const char *name, uint32_t parent) {
  be::AccountPtr a(BE_Account_new());
  BE_Account_SetName(a.get(), name);
  BE_Account_SetParentId(a.get(), parent);
  EXPECT_EQ(0, BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
  return BE_Account_GetId(a.get());
}
uint32_t assetsId = 0;  // the parent of the account made in the dialog

class AccountEditTest : public pickertest::PickerTest {
protected:
  void SetUp() override {
    PickerTest::SetUp();
    ffDialogs().selectAccountOnApp = [](FXApp *, const FXString &title, uint32_t *id) {
      return pickertest::selectId(nullptr, title, id);
    };
    edit_ = new FF_AccountEdit(window_, &owner_, kOwnerId, LAYOUT_FILL_X);
    show();
    assets_ = add("Assets", 0);
    bank_ = add("Bank", assets_);
    expenses_ = add("expenses", 0);
    food_ = add("Food", expenses_);
  }
  uint32_t add(const char *name, uint32_t parent) { return storeAccount(book_.get(), name, parent); }
  FF_AccountEdit *edit_ = nullptr;
  uint32_t assets_ = 0, bank_ = 0, expenses_ = 0, food_ = 0;
};

TEST_F(AccountEditTest, ListsEveryPathOnceAndResolvesWholePathsNamesAndUniquePrefixes) {
  edit_->reloadList();
  edit_->reloadList();
  EXPECT_EQ((std::vector<std::string>{"Assets", "Assets/Bank", "expenses", "expenses/Food"}), entries(edit_));
  const struct {
    const char *text;
    uint32_t id;
  } cases[] = {
      {"Assets/Bank", bank_},  {"assets/BANK", bank_},
      {"Assets", assets_},     {"EXPENSES/food", food_},
      {"Assets/Ba", bank_},                 // the beginning of one path only
      {"expenses/f", food_},   {"Ass", 0},  // the beginning of two
      {"Bank", bank_},                      // the name only one account has
      {"food", food_},         {"", 0},
      {"Assets/Bank/More", 0}, {"Nothing", 0},
  };
  for (const auto &c : cases) {
    edit_->setText(c.text);
    EXPECT_EQ(c.id, edit_->getAccountId()) << c.text;
  }
}

TEST_F(AccountEditTest, AnIdShowsItsPathAndAnUnknownIdLeavesTheText) {
  edit_->reloadList();
  edit_->setAccountId(food_);
  EXPECT_EQ("expenses/Food", shown(edit_));
  edit_->setAccountId(0);
  edit_->setAccountId(9999);
  EXPECT_EQ("expenses/Food", shown(edit_));
  EXPECT_EQ(food_, edit_->getAccountId());
  EXPECT_EQ(0, owner_.commands);
}

TEST_F(AccountEditTest, AnAccountMadeInTheDialogIsListedShownAndReportedOnce) {
  edit_->reloadList();
  selection.add = [](BE_BOOK *book) { return storeAccount(book, "Cash", assetsId); };
  selection.answerAdded = true;
  assetsId = assets_;
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ(1, selection.runs);
  EXPECT_EQ("Select an Account", selection.title);
  EXPECT_EQ("Assets/Cash", shown(edit_));
  EXPECT_NE(0u, selection.answered);
  EXPECT_EQ(selection.answered, edit_->getAccountId());
  EXPECT_EQ((std::vector<std::string>{"Assets", "Assets/Bank", "Assets/Cash", "expenses", "expenses/Food"}),
            entries(edit_));
  EXPECT_EQ(1, owner_.commands);
}

TEST_F(AccountEditTest, CancellingTheDialogChangesNothing) {
  edit_->reloadList();
  edit_->setText("Assets/Ba");
  add("Later", 0);  // not listed: a cancelled dialog does not reload
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ(1, selection.runs);
  EXPECT_EQ("Assets/Ba", shown(edit_));
  EXPECT_EQ(4u, entries(edit_).size());
  EXPECT_EQ(0, owner_.commands);
}

TEST_F(AccountEditTest, TheCombosMessagesReachTheOwnerAsThePickers) {
  FXXComboEdit *combo = edit_->getCombo();
  const auto fromCombo = [&](FXuint type, void *data) {
    // not a user's step: the message the combo itself sends its target, the picker
    return edit_->handle(combo, FXSEL(type, FF_PickerEdit::ID_COMBO), data);
  };
  EXPECT_EQ(1, fromCombo(SEL_COMMAND, (void *)"x"));
  EXPECT_EQ(1, fromCombo(SEL_CHANGED, nullptr));
  EXPECT_EQ(1, fromCombo(SEL_DESELECTED, nullptr));
  EXPECT_EQ(1, owner_.commands);
  EXPECT_EQ(1, owner_.changes);
  EXPECT_EQ(1, owner_.deselections);
  owner_.answer = 0;  // the owner's answer to a deselection is the picker's
  EXPECT_EQ(0, fromCombo(SEL_DESELECTED, nullptr));
  edit_->setTarget(nullptr);
  EXPECT_EQ(0, fromCombo(SEL_DESELECTED, nullptr));
  EXPECT_EQ(1, fromCombo(SEL_COMMAND, nullptr));
}

TEST_F(AccountEditTest, DisablingDisablesTextAndButton) {
  edit_->disable();
  EXPECT_FALSE(edit_->isEnabled());
  EXPECT_FALSE(edit_->getCombo()->isEnabled());
  EXPECT_FALSE(edit_->getSelectButton()->isEnabled());
  edit_->enable();
  EXPECT_TRUE(edit_->getCombo()->isEnabled());
  EXPECT_TRUE(edit_->getSelectButton()->isEnabled());
}

TEST_F(AccountEditTest, WithoutABookTheListStaysEmptyAndNoTextResolves) {
  edit_->reloadList();
  foxtest::app()->setBook(nullptr);
  LogCapture log;
  edit_->reloadList();
  EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, ""));  // nothing failed: there is nothing to read
  EXPECT_TRUE(entries(edit_).empty());
  edit_->setText("Assets");
  EXPECT_EQ(0u, edit_->getAccountId());
}

}  // namespace
