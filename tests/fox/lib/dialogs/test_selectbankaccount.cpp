// The bank account selection: the book's own bank accounts under their groups, the
// preselection, the pattern of an imported account, Ok only with a choice, and "Create".
#include <functional>
#include <string>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <velkgui/fox16_html.h>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/ff_selectbankaccount.h>
#include <views/ff_bankaccounttree2.h>

#include "foxbook.h"
#include "user_steps.h"

namespace {

// Runs the bank account selection against an open book whose accounts are put there by store().
// The id passed to selectBankAccount works both ways: it names the account to preselect and
// receives the chosen one. As the call returns only when the dialog ends, the user's steps are
// queued first, and steps for a window opened from the dialog are queued before the button that
// opens it is pressed. Results are copied into locals and checked after the call.
class SelectBankAccountTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    // The base setup has to come first, since openBook and addCurrency build on what it prepares.
    BookTest::SetUp();
    openBook();
    addCurrency("EUR");
  }
  // Adds an account and returns its id, which is read only after the add because none is set here.
  // With ownerId 0 the owner fields are left alone and the account counts as the book's own; any
  // other value marks it as a partner's, which the dialog leaves out.
  uint32_t store(const char *name, uint32_t groupId = 0, uint32_t ownerId = 0) {
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetAccountName(ba.get(), name);
    BE_BankAccount_SetAccountNumber(ba.get(), "1234");
    BE_BankAccount_SetGroupId(ba.get(), groupId);
    if (ownerId) {
      BE_BankAccount_SetOwnerType(ba.get(), 1);
      BE_BankAccount_SetOwnerId(ba.get(), ownerId);
    }
    // EXPECT and not ASSERT, because ASSERT needs a function returning void.
    EXPECT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
    return BE_BankAccount_GetId(ba.get());
  }
  static FF_SelectBankAccount *modal() { return dynamic_cast<FF_SelectBankAccount *>(guitest::findModal()); }
};

TEST_F(SelectBankAccountTest, ThePreselectedOwnAccountIsChosenAndPartnersAccountsAreLeftOut) {
  be::GroupPtr g(BE_Group_new());
  BE_Group_SetName(g.get(), "Family");
  ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, g.get(), 1));
  const uint32_t family = BE_Group_GetId(g.get());
  const uint32_t checking = store("Checking", family);
  // No group 999 exists in the book, so this account has no group item to hang under and is
  // expected at the root of the tree.
  const uint32_t orphan = store("Orphan", 999);
  const uint32_t partners = store("Supplier", 0, 7);
  // Both start as the opposite of the expected outcome, so steps that never ran are noticed.
  bool partnerShown = true, orphanAtRoot = false;
  std::string label;
  guitest::later([&] {
    FF_SelectBankAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    FF_BankAccountTree2 *tree = dialog->getTree();
    partnerShown = tree->findBankAccountItemById((int)partners) != nullptr;
    orphanAtRoot = tree->findBankAccountItemById((int)orphan)->getParent() == nullptr;
    EXPECT_EQ(tree->findGroupItemById((int)family), tree->findBankAccountItemById((int)checking)->getParent());
    // Copied as text, because it is compared after the dialog has ended.
    label = dialog->getLabel()->getText().text();
    usersteps::ok(dialog);
  });
  // Nothing is clicked in the tree, so getting this id back with true shows that the preselection
  // alone is enough for Ok.
  uint32_t id = checking;
  EXPECT_TRUE(ffDialogs().selectBankAccount(foxtest::app(), nullptr, "Assign Bank Account", nullptr, &id));
  EXPECT_EQ(checking, id);
  EXPECT_FALSE(partnerShown);
  EXPECT_TRUE(orphanAtRoot);
  EXPECT_EQ("Please select the bank account to assign from the list below", label);
}

TEST_F(SelectBankAccountTest, WithAPatternNothingIsPreselectedAndOkWaitsForAChoice) {
  store("Checking");
  const uint32_t savings = store("Savings");
  be::BankAccountPtr pattern(BE_BankAccount_new());
  // The angle brackets test the escaping: the label is markup, so they must appear in it as &lt;
  // and &gt;.
  BE_BankAccount_SetBankName(pattern.get(), "Example <Bank>");
  BE_BankAccount_SetAccountNumber(pattern.get(), "4711");
  std::string label;
  guitest::later([&] {
    FF_SelectBankAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    label = dialog->getLabel()->getText().text();
    EXPECT_EQ(nullptr, dialog->getTree()->getFirstSelectedBankAccount());
    usersteps::ok(dialog);  // nothing chosen: stays open
    // The same dialog object must still be modal after the refused Ok; only then is an account
    // selected and Ok pressed again.
    ASSERT_EQ(dialog, modal());
    dialog->getTree()->selectBankAccount((int)savings, TRUE);
    usersteps::ok(dialog);
  });
  uint32_t id = 0;
  EXPECT_TRUE(ffDialogs().selectBankAccount(foxtest::app(), nullptr, "Select Account", pattern.get(), &id));
  EXPECT_EQ(savings, id);
  // Fields the pattern lacks, here account name and bank code, are listed as "unknown" rather than
  // left out.
  EXPECT_EQ("Please select the bank account which matches this:<br><b>Bank Name</b> <i>Example &lt;Bank&gt;,</i>"
            "<b>Account Name</b> <i>unknown,</i><b>Bank Code</b> <i>unknown,</i><b>Account Number</b> <i>4711,</i>",
            label);
}

TEST_F(SelectBankAccountTest, CreateStartsFromThePatternAndTheNewAccountIsChosen) {
  store("Checking");
  be::BankAccountPtr pattern(BE_BankAccount_new());
  BE_BankAccount_SetId(pattern.get(), 555);  // not in the book
  BE_BankAccount_SetAccountName(pattern.get(), "Imported");
  BE_BankAccount_SetIban(pattern.get(), "DE04999999010012345678");
  std::string editorIban;
  guitest::later([&] {
    FF_SelectBankAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    // Three nested stages, each queued before it is needed: the editor opened by Create, its Ok,
    // and then the selection coming back with the new account already chosen, so that a plain Ok
    // ends it.
    guitest::laterWithModal<FF_EditBankAccount>([&](FF_EditBankAccount *editor) {
      editorIban = editor->getIbanField()->getText().text();
      usersteps::ok(editor);
      guitest::laterWithModal<FF_SelectBankAccount>([dialog](FF_SelectBankAccount *again) {
        ASSERT_EQ(dialog, again);
        usersteps::ok(dialog);
      });
    });
    usersteps::press(dialog, FF_SelectBankAccount::ID_CREATE);
  });
  uint32_t id = 0;
  EXPECT_TRUE(ffDialogs().selectBankAccount(foxtest::app(), nullptr, "Select Account", pattern.get(), &id));
  EXPECT_EQ("DE04999999010012345678", editorIban);
  ASSERT_NE(0u, id);
  // The pattern's id must not survive: the new account is stored under an id of its own, not under
  // 555.
  ASSERT_NE(555u, id);
  // Read back from the book rather than from the dialog, to show that the account was really
  // stored.
  be::BankAccountListPtr list(BE_BankAccount_List_new());
  ASSERT_EQ(0, BE_Book_ReadBankAccountList(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, list.get()));
  BE_BANKACCOUNT *created = BE_BankAccount_List_GetById(list.get(), id);
  ASSERT_NE(nullptr, created);
  EXPECT_STREQ("Imported", BE_BankAccount_GetAccountName(created));
}

// The created account cannot be stored: the box says so, the editor comes back with what was
// typed (the user cancels it), and the selection stays open.
TEST_F(SelectBankAccountTest, AFailedStoreOfTheCreatedAccountIsShownAndTheDialogStaysOpen) {
  store("Checking");
  foxtest::MessageBoxes boxes;
  bool stillOpen = false;
  std::string shownAgain;
  // Declared out here because it queues itself again and is still needed after the lambda that
  // fills it has returned.
  std::function<void()> waitForDialog;
  guitest::later([&] {
    FF_SelectBankAccount *dialog = modal();
    ASSERT_NE(nullptr, dialog);
    // Once the error box is answered the editor comes back; cancelled, the selection is the
    // modal window again.
    boxes.answer("Database Error", FXMessageBox::ID_CLICKED_OK, [&, dialog] {
      guitest::laterWithModal<FF_EditBankAccount>([&, dialog](FF_EditBankAccount *again) {
        shownAgain = again->getAccountNumberField()->getText().text();
        // Closing the editor may take several turns of the event loop. While some other window is
        // modal the check queues itself again; it ends once the selection is modal or no modal
        // window is left.
        waitForDialog = [&, dialog, tries = 0]() mutable {
          if (modal() != dialog && guitest::findModal() != nullptr && ++tries < 200)
            return guitest::later(waitForDialog);
          stillOpen = modal() == dialog;
          // Cancelled only when it is the modal window, which lets selectBankAccount return.
          if (stillOpen) usersteps::cancel(dialog);
        };
        usersteps::cancel(again);
        guitest::later(waitForDialog);
      });
    });
    guitest::laterWithModal<FF_EditBankAccount>([&](FF_EditBankAccount *editor) {
      // A number that store() does not use, so finding it in the reopened editor shows that the
      // typed text was kept.
      editor->getAccountNumberField()->setText("99");
      // The store fails: the table is no longer open.
      ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, 0));
      usersteps::ok(editor);
    });
    usersteps::press(dialog, FF_SelectBankAccount::ID_CREATE);
  });
  uint32_t id = 0;
  EXPECT_FALSE(ffDialogs().selectBankAccount(foxtest::app(), nullptr, "Assign Bank Account", nullptr, &id));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ("99", shownAgain);
  ASSERT_TRUE(boxes.any("Database Error"));
  // back() needs at least one box, which the assertion above guarantees.
  EXPECT_NE(std::string::npos, boxes.boxes().back().text.find("Unable to add bank account"));
}

TEST_F(SelectBankAccountTest, WithoutABookNothingIsShown) {
  // No steps are queued, as the call has to return false by itself and leave the id at 3.
  foxtest::app()->setBook(nullptr);
  uint32_t id = 3;
  EXPECT_FALSE(ffDialogs().selectBankAccount(foxtest::app(), nullptr, "Select Account", nullptr, &id));
  EXPECT_EQ(3u, id);
}

}  // namespace
