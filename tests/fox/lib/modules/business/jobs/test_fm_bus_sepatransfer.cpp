// Current Job > Create Transfer on a received invoice, chosen with the mouse from the pop-up
// menu, with the program's transfer dialog: a partner whose account has an IBAN gets the
// SEPA form filled from the partner (payee name in the characters an order carries, IBAN,
// BIC); a name the user makes unsendable is refused with the character named and the field
// marked; without an online bank account the form says why its account list is empty.
// The planned transfer is read back from the book.
#include <string>

#include <fxkeys.h>

#include <dialogs/transfers/ff_edittransfer.h>
#include <editors/ff_transferedit.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_statement.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include "../../../dialogs/user_steps.h"
#include "jobpage_fixture.h"

namespace {

using jobtest::JobPageTest;

constexpr const char *kPayeeIban = "DE89370400440532013000";
constexpr const char *kPayeeBic = "COBADEFFXXX";
constexpr const char *kOwnIban = "DE50120300001234567897";

class SepaTransferTest : public JobPageTest {
protected:
  void SetUp() override {
    JobPageTest::SetUp();
    // The partner's address and its one bank account, with IBAN and BIC.
    BE_PARTNER *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadPartner(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, partner_, &raw));
    be::PartnerPtr partner(raw);
    ASSERT_EQ(0, BE_Book_ReadPartnerSubObjects(book_.get(), partner.get()));
    BE_Partner_SetAddressList(partner.get(), BE_Address_List_new());
    BE_ADDRESS *address = BE_Address_new();
    BE_Address_SetName(address, "Bäckerei Müller");
    BE_Address_List_Add(address, BE_Partner_GetAddressList(partner.get()));
    BE_Partner_SetBankAccountList(partner.get(), BE_BankAccount_List_new());
    BE_BANKACCOUNT *account = BE_BankAccount_new();
    BE_BankAccount_SetCountry(account, "de");
    BE_BankAccount_SetBankName(account, "Example Bank");
    BE_BankAccount_SetIban(account, kPayeeIban);
    BE_BankAccount_SetBic(account, kPayeeBic);
    BE_BankAccount_List_Add(account, BE_Partner_GetBankAccountList(partner.get()));
    ASSERT_EQ(0, BE_Book_ApplyPartner(book_.get(), partner.get(), nullptr, 1));
  }
  void TearDown() override {
    guitest::dropPendingActions();
    JobPageTest::TearDown();
  }
  // An own account of the book bound to an account of the online-banking library.
  void addOnlineAccount() {
    zv::AccountSpecPtr spec(ZV_AccountSpec_new());
    ZV_AccountSpec_SetCountry(spec.get(), "de");
    ZV_AccountSpec_SetBankCode(spec.get(), "12030000");
    ZV_AccountSpec_SetAccountNumber(spec.get(), "1234567897");
    ZV_AccountSpec_SetIban(spec.get(), kOwnIban);
    ZV_AccountSpec_SetBic(spec.get(), "TESTDEFFXXX");
    ZV_AccountSpec_SetOwnerName(spec.get(), "Erika Muster");
    ASSERT_EQ(0, ZV_Banking_AddAccountSpec(foxtest::app()->getBanking(), spec.get()));
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetCountry(ba.get(), "de");
    BE_BankAccount_SetBankName(ba.get(), "Testbank");
    BE_BankAccount_SetAccountName(ba.get(), "Giro");
    BE_BankAccount_SetBankCode(ba.get(), "12030000");
    BE_BankAccount_SetAccountNumber(ba.get(), "1234567897");
    BE_BankAccount_SetIban(ba.get(), kOwnIban);
    BE_BankAccount_SetBic(ba.get(), "TESTDEFFXXX");
    BE_BankAccount_SetOwnerName(ba.get(), "Erika Muster");
    BE_BankAccount_SetBankingId(ba.get(), ZV_AccountSpec_GetUniqueId(spec.get()));
    ASSERT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
  }
  // Right-clicks the invoice's row on the Buys page and chooses Current Job > Create
  // Transfer with the mouse; the transfer dialog is handled by what the test queued.
  void chooseCreateTransfer(uint32_t invoiceId) {
    manager_->selectModuleAt(0);
    manager_->show();
    module_->getPage()->getTabBook()->setCurrent(0, TRUE);  // the Buys page shown
    side(true)->reload();
    guitest::showWindow(window_);
    FF_JobTree *tree = side(true)->getJobTree();
    FXFoldingItem *row = tree->findJobItemById((int)invoiceId);
    ASSERT_NE(nullptr, row);
    ASSERT_TRUE(usersteps::clickRow(tree, row));
    guitest::laterWithModal<FXMenuPane>([](FXMenuPane *pane) {
      auto *cascade = guitest::findChild<FXMenuCascade>(
          pane, [](FXMenuCascade *c) { return c->getText() == "Current Job"; });
      ASSERT_NE(nullptr, cascade);
      guitest::user::click(cascade);
      FXPopup *jobPane = cascade->getMenu();
      ASSERT_TRUE(guitest::user::waitUntil([jobPane] { return jobPane->shown() != 0; }));
      auto *command = guitest::findChild<FXMenuCommand>(
          jobPane, [](FXMenuCommand *c) { return c->getText() == "Create Transfer"; });
      ASSERT_NE(nullptr, command);
      guitest::user::click(command);
    });
    const FXint y = usersteps::middleRow(tree, [&](FXint at) { return tree->getItemAt(40, at) == row; });
    guitest::user::rightClick(tree, 40, y);
  }
  // The planned transfers of the book.
  be::StatementListPtr planned() {
    be::StatementListPtr list(BE_Statement_List_new());
    EXPECT_EQ(0, BE_Book_ReadStatementList(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, list.get()));
    return list;
  }
};

TEST_F(SepaTransferTest, InvoiceOfAPartnerWithAnIbanIsPaidWithTheSepaFormFilledFromThePartner) {
  addOnlineAccount();
  const uint32_t invoiceId = addJob(true, BE_Job_Type_Invoice, "119.00", 0, "R-9", "Office chairs");
  foxtest::MessageBoxes boxes;
  struct {
    std::string title, name, iban, bic, purpose, amount;
    int jobType = -1;
    std::string refusal;
    bool nameFocused = false;
    bool nameMarked = false;
  } seen;
  guitest::laterWithModal<FF_EditTransfer>([&](FF_EditTransfer *d) {
    FF_TransferEdit *form = guitest::findChild<FF_TransferEdit>(d);
    ASSERT_NE(nullptr, form);
    seen.title = d->getTitle().text();
    seen.jobType = form->getJobType();
    seen.name = form->getRemoteNameField()->getText().text();
    seen.iban = form->getRemoteAccountField()->getText().text();
    seen.bic = form->getRemoteBankField()->getText().text();
    seen.purpose = form->getPurposeField(0)->getText().text();
    seen.amount = form->getAmountField()->getText().text();
    ASSERT_TRUE(usersteps::pick(form->getLocalAccountCombo(), "Testbank/Giro"));
    // A character no order carries, typed after the name: refused, named and marked.
    // The first click after a list closed by a key only ends that list's press.
    for (int tries = 0; tries < 2 && !form->getRemoteNameField()->hasFocus(); tries++)
      guitest::user::click(form->getRemoteNameField());
    ASSERT_TRUE(guitest::user::waitForFocus(form->getRemoteNameField()));
    guitest::user::key(KEY_End);
    guitest::user::type("@");
    FXButton *ok = usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT);
    guitest::user::click(ok);
    ASSERT_TRUE(d->FXWindow::shown());
    if (!boxes.boxes().empty()) seen.refusal = boxes.boxes().back().text;
    seen.nameFocused = form->getRemoteNameField()->hasFocus();
    seen.nameMarked = form->getRemoteNameField()->getBackColor() == FXRGB(255, 0, 0);
    guitest::user::key(KEY_BackSpace);
    guitest::user::click(ok);
    EXPECT_FALSE(d->FXWindow::shown());
  });
  chooseCreateTransfer(invoiceId);

  EXPECT_EQ("Create SEPA Transfer", seen.title);
  EXPECT_EQ(FF_TransferEdit::JobTypeSepaTransfer, seen.jobType);
  EXPECT_EQ("Baeckerei Mueller", seen.name);
  EXPECT_EQ(kPayeeIban, seen.iban);
  EXPECT_EQ(kPayeeBic, seen.bic);
  EXPECT_EQ("Office chairs", seen.purpose);
  EXPECT_EQ("119.00", seen.amount);
  EXPECT_EQ("The payee name holds the character \"@\", which a transfer cannot carry.", seen.refusal);
  EXPECT_TRUE(seen.nameFocused);
  EXPECT_TRUE(seen.nameMarked);

  be::StatementListPtr list = planned();
  ASSERT_EQ(1u, BE_Statement_List_GetCount(list.get()));
  const BE_STATEMENT *st = BE_Statement_List_First(list.get());
  EXPECT_STREQ("Baeckerei Mueller", BE_Statement_GetRemoteName(st));
  EXPECT_STREQ(kPayeeIban, BE_Statement_GetRemoteIban(st));
  EXPECT_STREQ(kPayeeBic, BE_Statement_GetRemoteBic(st));
  EXPECT_STREQ(kOwnIban, BE_Statement_GetLocalIban(st));
  EXPECT_EQ(uint32_t(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER), BE_Statement_GetFlags(st) & BE_STATEMENT_FLAGS_JOB_MASK);
  EXPECT_EQ(partner_, BE_Statement_GetPartnerId(st));
  EXPECT_EQ(brindortest::valueText("119"), brindortest::text(BE_Statement_GetValue(st)));
}

TEST_F(SepaTransferTest, WithoutAnOnlineAccountTheFormSaysWhyItsListIsEmpty) {
  const uint32_t invoiceId = addJob(true, BE_Job_Type_Invoice, "119.00", 0, "R-9", "Office chairs");
  foxtest::MessageBoxes boxes;
  std::string shownAccount, refusal;
  guitest::laterWithModal<FF_EditTransfer>([&](FF_EditTransfer *d) {
    FF_TransferEdit *form = guitest::findChild<FF_TransferEdit>(d);
    ASSERT_NE(nullptr, form);
    shownAccount = form->getLocalAccountCombo()->getText().text();
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    if (!boxes.boxes().empty()) refusal = boxes.boxes().back().text;
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
  });
  chooseCreateTransfer(invoiceId);
  EXPECT_EQ("No bank account is set up for online banking", shownAccount);
  EXPECT_EQ(0u, refusal.find("None of your bank accounts is set up for online banking.")) << refusal;
  EXPECT_EQ(0u, BE_Statement_List_GetCount(planned().get()));
}

}  // namespace
