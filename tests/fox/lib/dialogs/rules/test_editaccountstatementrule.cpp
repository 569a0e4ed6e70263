// The rule dialog that names the destination account: the rule's owner shown in the account
// field, Ok refused without an account (the dialog stays open with the input), the chosen
// account written as the owner, and its entry in the table of dialogs.
#include <string>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_rule.h>
#include <velkano/error.h>

#include <app/ff_dialogentries.h>
#include <dialogs/rules/ff_editaccountstatementrule.h>
#include <editors/ff_accountedit.h>

#include "foxbook.h"
#include "../user_steps.h"

namespace {

// Opens a book with two accounts and edits a rule in memory through the dialog table. Each test
// queues its user steps before calling the entry, which returns only when the dialog is closed;
// the steps find the dialog with modal(), and the rule is checked afterwards.
class EditAccountStatementRuleTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    // The accounts need the open book; their ids are kept to compare with the rule's owner.
    rent_ = addAccount("Rent");
    salary_ = addAccount("Salary");
  }
  uint32_t addAccount(const char *name) { return addAccountWith({.name = name, .type = 1}); }
  // Null when no modal window is open or it is of another type, for instance a message box.
  static FF_EditAccountStatementRule *modal() {
    return dynamic_cast<FF_EditAccountStatementRule *>(guitest::findModal());
  }
  // An owner of 0 makes a rule without an account.
  static be::RulePtr rule(uint32_t owner) {
    be::RulePtr r(BE_Rule_new());
    BE_Rule_SetOwnerType(r.get(), BE_BOOK_TABLE_TYPE_ACCOUNT);
    BE_Rule_SetOwnerId(r.get(), owner);
    BE_Rule_SetExpression(r.get(), "purpose\t?contains\trent\n");
    return r;
  }
  uint32_t rent_ = 0, salary_ = 0;
};

TEST_F(EditAccountStatementRuleTest, TheOwnerIsShownAndAnotherChoiceWrittenBack) {
  be::RulePtr r = rule(rent_);
  uint32_t shown = 0;
  guitest::later([&] {
    FF_EditAccountStatementRule *d = modal();
    ASSERT_NE(nullptr, d);
    // Read before the retyping, which would put Salary in place of the rule's own account.
    shown = d->getAccountEdit()->getAccountId();
    usersteps::retype(d->getAccountEdit(), "Salary");
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editAccountStatementRule(foxtest::app(), nullptr, "Create a Filter Rule", r.get(), nullptr));
  EXPECT_EQ(rent_, shown);
  EXPECT_EQ(salary_, BE_Rule_GetOwnerId(r.get()));
  // Only the owner may change; expression and owner type come back as they were set.
  EXPECT_STREQ("purpose\t?contains\trent\n", BE_Rule_GetExpression(r.get()));
  EXPECT_EQ(BE_BOOK_TABLE_TYPE_ACCOUNT, BE_Rule_GetOwnerType(r.get()));
}

TEST_F(EditAccountStatementRuleTest, OkWithoutAccountIsRefusedAndTheDialogStaysOpen) {
  be::RulePtr r = rule(0);
  foxtest::MessageBoxes boxes;
  bool stayedOpen = false;
  guitest::later([&] {
    FF_EditAccountStatementRule *d = modal();
    ASSERT_NE(nullptr, d);
    // The direct check and the refused Ok together must account for the single box counted below.
    EXPECT_EQ(VELK_ERROR_BAD_DATA, d->checkInput(true));
    usersteps::ok(d);
    stayedOpen = modal() == d;
    // The same dialog takes the mended input, so the entry still returns true.
    usersteps::retype(d->getAccountEdit(), "Rent");
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editAccountStatementRule(foxtest::app(), nullptr, "Rule", r.get(), nullptr));
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Please select the destination account", boxes.boxes()[0].text);
  EXPECT_EQ(rent_, BE_Rule_GetOwnerId(r.get()));

  // Cancel leaves the rule alone.
  guitest::later([] { usersteps::cancel(modal()); });
  // The rule still has Rent as its owner from the accepted run, and Cancel must keep it.
  EXPECT_FALSE(ffDialogs().editAccountStatementRule(foxtest::app(), nullptr, "Rule", r.get(), nullptr));
  EXPECT_EQ(rent_, BE_Rule_GetOwnerId(r.get()));
}

}  // namespace
