// The bank account overview's pop-up menu, chosen as a user chooses it: "Delete Account" deletes
// the bank account with its statements once the conflicts dialog is accepted and nothing when it
// is aborted; "Edit Account" and "Edit Group" on a record another program changed meanwhile say
// so in words, offer the user's input again and never overwrite the other program's change;
// "Add Group" adds below the current group; "Add Group" and "Add Account" pressed Ok while
// another program holds the book's write lock say why and come back with what was typed.
#include "bankaccounts_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_conflicthandler.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/groups/ff_groupdialog.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_group.h>
#include <strovia/db.h>

#include "../../dialogs/user_steps.h"
#include "../journal_user_steps.h"
#include "program_run.h"
#include "user_windows.h"

namespace {

using bankaccountstest::BankAccountsTest;

class OverviewMenuTest : public BankAccountsTest {
protected:
  size_t statementCount() {
    be::StatementListPtr list(BE_Statement_List_new());
    BE_Book_ReadStatementList(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, list.get());
    return BE_Statement_List_GetCount(list.get());
  }
  std::string storedName(uint32_t id) {
    BE_BANKACCOUNT *read = nullptr;
    if (BE_Book_ReadBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, id, &read) < 0) return "<deleted>";
    be::BankAccountPtr stored(read);
    const char *name = BE_BankAccount_GetAccountName(stored.get());
    return name ? name : "";
  }
  bool choose(uint32_t id, const char *entry) {
    return usersteps::chooseFromMenu(tree(), tree()->findBankAccountItemById((int)id), entry);
  }
};

TEST_F(OverviewMenuTest, DeleteAccountGoesWithItsStatementsOnlyWhenTheConflictsAreAccepted) {
  const uint32_t cash = addBankAccount("Cash Box", "999", nullptr, 0);
  addStatement(cash, "2024-03-01", "12.50", "Coffee");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  const size_t statementsBefore = statementCount();

  // Aborted in the conflicts dialog: the bank account, its statements and its row stay.
  guitest::laterWithModal<FF_ConflictHandler>([](FF_ConflictHandler *handler) {
    guitest::user::click(usersteps::buttonWithId(handler, FXDialogBox::ID_CANCEL));
  });
  ASSERT_TRUE(choose(cash, "Delete Account"));
  guitest::dropPendingActions();
  EXPECT_EQ("Cash Box", storedName(cash));
  EXPECT_EQ(statementsBefore, statementCount());
  EXPECT_NE(nullptr, tree()->findBankAccountItemById((int)cash));

  // Accepted: both go, and so does the row.
  std::vector<std::string> seen;
  usersteps::answerDeletion(true, &seen);
  ASSERT_TRUE(choose(cash, "Delete Account"));
  guitest::dropPendingActions();
  EXPECT_EQ(std::vector<std::string>{"conflicts"}, seen);
  EXPECT_EQ("<deleted>", storedName(cash));
  EXPECT_EQ(statementsBefore - 1, statementCount());
  EXPECT_EQ(nullptr, tree()->findBankAccountItemById((int)cash));
  EXPECT_EQ("Giro", storedName(bankAccountId)) << "the other bank account is kept";
}

// The menu acts on the row the user right-clicked, not on the row that was current before.
TEST_F(OverviewMenuTest, DeleteAccountActsOnTheRightClickedRow) {
  const uint32_t cash = addBankAccount("Cash Box", "999", nullptr, 0);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  ASSERT_TRUE(usersteps::clickRow(tree(), tree()->findBankAccountItemById((int)bankAccountId)));
  std::vector<std::string> seen;
  usersteps::answerDeletion(true, &seen);
  ASSERT_TRUE(journalsteps::chooseOnRow(tree(), tree()->findBankAccountItemById((int)cash), "Delete Account"));
  guitest::dropPendingActions();
  EXPECT_EQ("<deleted>", storedName(cash));
  EXPECT_EQ("Giro", storedName(bankAccountId));
}

TEST_F(OverviewMenuTest, EditAccountChangedMeanwhileByAnotherProgramKeepsTheirChangeAndSaysSo) {
  const uint32_t cash = addBankAccount("Cash Box", "999", nullptr, 0);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  FF_DialogEntriesScope scope;
  std::vector<std::string> namesShown;
  ffDialogs().editBankAccount = [&](FF_App *, FXWindow *, const FXString &, FXuint, BE_BANKACCOUNT *ba) {
    namesShown.emplace_back(BE_BankAccount_GetAccountName(ba));
    if (namesShown.size() == 1) {
      // While the user types, another program renames the bank account.
      BE_BANKACCOUNT *read = nullptr;
      EXPECT_EQ(0, BE_Book_ReadBankAccount(other.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, cash, &read));
      be::BankAccountPtr theirs(read), changed(BE_BankAccount_dup(read));
      BE_BankAccount_SetAccountName(changed.get(), "Their Box");
      EXPECT_EQ(
          0, BE_Book_ReplaceBankAccount(other.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, changed.get(), theirs.get(), 1));
      BE_BankAccount_SetAccountName(ba, "Typed Box");
      return true;
    }
    return false;  // offered again: the user cancels
  };
  foxtest::MessageBoxes boxes;
  boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);  // No: back to the input
  ASSERT_TRUE(choose(cash, "Edit Account"));
  EXPECT_EQ((std::vector<std::string>{"Cash Box", "Typed Box"}), namesShown);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Changed in Another Program", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Unable to write bank account")) << boxes.boxes()[0].text;
  EXPECT_EQ("Their Box", storedName(cash));
  BE_Book_Close(other.get(), 0);
}

// "Add Group" on a group adds the new group below it; "Edit Group" stores the new name, or keeps
// another program's change made meanwhile.
TEST_F(OverviewMenuTest, GroupsAreAddedBelowTheCurrentOneAndEditedOnlyAsTheUserSawThem) {
  be::GroupPtr savings(BE_Group_new());
  BE_Group_SetName(savings.get(), "Savings");
  ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, savings.get(), 1));
  const uint32_t savingsId = BE_Group_GetId(savings.get());
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP);
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  FF_DialogEntriesScope scope;
  std::vector<std::string> titles;
  bool elsewhere = false;
  ffDialogs().editBankAccountGroup = [&](FF_App *, FXWindow *, const FXString &title, BE_GROUP *g) {
    titles.emplace_back(title.text());
    if (titles.size() > 2) return false;  // offered again: the user cancels
    if (elsewhere) {
      be::GroupPtr changed(BE_Group_dup(savings.get()));
      BE_Group_SetName(changed.get(), "Their Savings");
      EXPECT_EQ(
          0, BE_Book_ReplaceGroup(other.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, changed.get(), savings.get(), 1));
    }
    BE_Group_SetName(g, titles.size() == 1 ? "Fixed Term" : "Long Savings");
    return true;
  };
  auto groups = [&] {
    be::GroupListPtr list(BE_Group_List_new());
    BE_Book_ReadGroupList(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, list.get());
    std::vector<std::string> out;
    for (BE_GROUP *g = BE_Group_List_First(list.get()); g; g = BE_Group_List_Next(g))
      out.push_back(std::string(BE_Group_GetName(g)) + (BE_Group_GetParentId(g) == savingsId ? " below Savings" : ""));
    return out;
  };
  FXFoldingItem *row = tree()->findGroupItemById((int)savingsId);
  ASSERT_TRUE(usersteps::chooseFromMenu(tree(), row, "Add Group"));
  EXPECT_EQ((std::vector<std::string>{"Savings", "Fixed Term below Savings"}), groups());

  elsewhere = true;
  foxtest::MessageBoxes boxes;
  boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
  ASSERT_TRUE(usersteps::chooseFromMenu(tree(), tree()->findGroupItemById((int)savingsId), "Edit Group"));
  EXPECT_EQ((std::vector<std::string>{"Add Bank Account Group", "Edit Bank Account Group", "Edit Bank Account Group"}),
            titles);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ((std::vector<std::string>{"Their Savings", "Fixed Term below Savings"}), groups());
  BE_Book_Close(other.get(), 0);
}

// "Add Group" and "Add Account" with the real dialogs, typed into and confirmed through the X
// server while another program (a process of its own) holds the book's write lock: Ok shows
// a box that says the book is busy, then the dialog comes back with what was typed; once the
// other program is done, Ok stores that input.
TEST_F(OverviewMenuTest, AnAddRefusedWhileAnotherProgramHoldsTheBookComesBackWithTheTypedInput) {
  const struct {
    const char *entry;
    bool group;
    const char *typed;
  } cases[] = {
      {"Add Group", true, "Fixed Term"},
      {"Add Account", false, "Holiday Box"},
  };
  ASSERT_EQ(0, STV_DB_SetBusyTimeout(BE_Book_GetDataBase(book_.get()), 50));
  auto isDialog = [](bool group) {
    return [group](FXWindow *w) {
      return group ? dynamic_cast<FF_GroupDialog *>(w) != nullptr : dynamic_cast<FF_EditBankAccount *>(w) != nullptr;
    };
  };
  auto nameField = [](bool group, FXWindow *w) {
    return group ? static_cast<FF_GroupDialog *>(w)->getNameField()
                 : static_cast<FF_EditBankAccount *>(w)->getAccountNameField();
  };
  auto storedNames = [this](bool group) {
    std::vector<std::string> out;
    if (group) {
      be::GroupListPtr list(BE_Group_List_new());
      BE_Book_ReadGroupList(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, list.get());
      for (BE_GROUP *g = BE_Group_List_First(list.get()); g; g = BE_Group_List_Next(g))
        out.push_back(brindortest::text(BE_Group_GetName(g)));
    } else {
      be::BankAccountListPtr list(BE_BankAccount_List_new());
      BE_Book_ReadBankAccountList(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, list.get());
      for (BE_BANKACCOUNT *b = BE_BankAccount_List_First(list.get()); b; b = BE_BankAccount_List_Next(b))
        out.push_back(brindortest::text(BE_BankAccount_GetAccountName(b)));
    }
    return out;
  };
  int caseNo = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string held = home_.file("held-" + std::to_string(++caseNo));
    foxtest::ProgramRun other(FOXTEST_OTHER_WRITER, {url("book"), "hold", held},
                              home_.file("other-" + std::to_string(caseNo) + ".txt"));
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(guitest::user::waitUntil([&] { return access(held.c_str(), F_OK) == 0; }, 30000)) << other.errors();
    std::vector<std::string> boxes;
    std::string shownAgain;
    int otherStatus = -1;
    // The user types and presses Ok; reads the box and presses its Ok; finds the dialog again,
    // waits until the other program is done and presses Ok once more.
    guitest::laterWithModal(isDialog(c.group), [&](FXWindow *dialog) {
      usersteps::retype(nameField(c.group, dialog), c.typed);
      if (!c.group) usersteps::retype(static_cast<FF_EditBankAccount *>(dialog)->getAccountNumberField(), "4711");
      guitest::laterWithModal<FXMessageBox>([&](FXMessageBox *box) {
        boxes.push_back(std::string(box->getTitle().text()) + ": " + foxtest::boxText(box));
        guitest::laterWithModal(isDialog(c.group), [&](FXWindow *again) {
          shownAgain = nameField(c.group, again)->getText().text();
          unlink(held.c_str());
          otherStatus = other.closeAndWait(0);
          usersteps::ok(again);
        });
        guitest::user::click(usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_OK));
      });
      usersteps::ok(dialog);
    });
    const std::vector<std::string> before = storedNames(c.group);
    FXFoldingItem *row = tree()->findBankAccountItemById((int)bankAccountId);
    ASSERT_TRUE(usersteps::chooseFromMenu(tree(), row, c.entry));
    EXPECT_TRUE(guitest::user::waitUntil([&] { return storedNames(c.group).size() == before.size() + 1; }));
    guitest::dropPendingActions();
    EXPECT_EQ(0, otherStatus) << other.errors();
    ASSERT_EQ(1u, boxes.size()) << testing::PrintToString(boxes);
    EXPECT_NE(std::string::npos, boxes[0].find("busy in another program")) << boxes[0];
    EXPECT_EQ(c.typed, shownAgain);
    const std::vector<std::string> after = storedNames(c.group);
    EXPECT_NE(after.end(), std::find(after.begin(), after.end(), c.typed)) << testing::PrintToString(after);
  }
}

}  // namespace
