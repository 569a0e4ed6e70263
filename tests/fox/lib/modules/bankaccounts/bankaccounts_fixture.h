#pragma once
// The bank accounts module on the test bank's book: the book's own giro account is linked
// to the test bank; tests add more bank accounts (linked or not) and statements.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_statement.h>
#include <modules/bankaccounts/fm_bankaccountaccpage.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/bankaccounts/fm_bankaccounts.h>
#include <modules/bankaccounts/fm_bankaccountstmpage.h>
#include <modules/ff_modulemanager.h>
#include <views/ff_bankaccounttree2.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include "../journal_user_steps.h"
#include "foxbank.h"

namespace bankaccountstest {

class BankAccountsTest : public foxtest::BankWindowTest {
protected:
  void SetUp() override {
    BankWindowTest::SetUp();
    offerRequests(accountSpecId);
    // The module's page is the one shown, so that its tabs get their sizes.
    foxtest::moduleManager()->selectModuleAt(0);
    guitest::flush();
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  }
  void addModules(FF_ModuleManager *mm) override {
    module_ = new FM_BankAccounts(mm);
    mm->addModule(module_);
  }
  void TearDown() override {
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    BankWindowTest::TearDown();
  }

  // The test bank offers balance and transactions requests for the online account.
  void offerRequests(uint32_t specId) {
    ZV_ACCOUNTSPEC *read = nullptr;
    ASSERT_EQ(0, ZV_Banking_GetAccountSpecByUniqueId(foxtest::app()->getBanking(), specId, &read));
    zv::AccountSpecPtr spec(read);
    zv::TransactionLimitsPtr limits(ZV_TransactionLimits_new());
    for (int command : {ZV_Transaction_CommandGetBalance, ZV_Transaction_CommandGetTransactions})
      ZV_AccountSpec_SetTransactionLimitsForCommand(spec.get(), command, limits.get());
    ASSERT_EQ(0, ZV_Banking_AddAccountSpec(foxtest::app()->getBanking(), spec.get()));
  }
  // A further online account of the test bank, offering both requests → its unique id.
  uint32_t addOnlineAccount(const char *accountNumber) {
    zv::AccountSpecPtr spec(ZV_AccountSpec_new());
    ZV_AccountSpec_SetCountry(spec.get(), "de");
    ZV_AccountSpec_SetBankCode(spec.get(), "12030000");
    ZV_AccountSpec_SetAccountNumber(spec.get(), accountNumber);
    EXPECT_EQ(0, ZV_Banking_AddAccountSpec(foxtest::app()->getBanking(), spec.get()));
    const uint32_t id = ZV_AccountSpec_GetUniqueId(spec.get());
    offerRequests(id);
    return id;
  }
  // A bank account of the book (no broadcast) → its id.
  uint32_t addBankAccount(const char *name, const char *number, const char *iban, uint32_t bankingId,
                          uint32_t groupId = 0) {
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetAccountName(ba.get(), name);
    BE_BankAccount_SetAccountNumber(ba.get(), number);
    BE_BankAccount_SetIban(ba.get(), iban);
    BE_BankAccount_SetBankName(ba.get(), "Testbank");
    BE_BankAccount_SetBankingId(ba.get(), bankingId);
    BE_BankAccount_SetGroupId(ba.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
    return BE_BankAccount_GetId(ba.get());
  }
  // A statement of the bank account (no broadcast) → its id.
  uint32_t addStatement(uint32_t bankAccount, const char *date, const char *value, const char *purpose,
                        const char *remoteName = nullptr) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), bankAccount);
    if (date) BE_Statement_SetDate(st.get(), brindortest::date(date).get());
    if (value) {
      BE_Statement_SetValue(st.get(), brindortest::value(value).get());
      BE_Statement_SetCurrency(st.get(), "EUR");
    }
    BE_Statement_SetPurpose(st.get(), purpose);
    BE_Statement_SetRemoteName(st.get(), remoteName);
    EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
    return BE_Statement_GetId(st.get());
  }

  FM_BankAccountPage *page() const { return module_->getPage(); }
  FM_BankAccountAccPage *overview() const { return page()->getAccountsPage(); }
  FF_BankAccountTree2 *tree() const { return overview()->getTree(); }
  // Opens the account's statement tab by a double click on its row.
  void doubleClick(uint32_t bankAccount) {
    FXXBaseTreeItem *item = tree()->findBankAccountItemById((int)bankAccount);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(usersteps::clickRow(tree(), item, 2));
  }
  // Chooses the entry with text of the overview's right-click menu, with a right click on the
  // current account's row (below the last row when none is current), as a user does.
  void chooseInOverview(const char *entry) {
    EXPECT_TRUE(journalsteps::chooseOnRow(tree(), tree()->getCurrentItem(), entry)) << "no enabled entry " << entry;
  }
  // Selects exactly these accounts' rows as a user does: a click on the first row, Ctrl and a
  // click on each further one; the last one clicked is the current one.
  void select(std::initializer_list<uint32_t> ids) {
    FXuint modifiers = 0;
    for (uint32_t id : ids) {
      ASSERT_TRUE(journalsteps::clickRow(tree(), tree()->findBankAccountItemById((int)id), modifiers)) << id;
      modifiers = CONTROLMASK;
    }
  }

  FM_BankAccounts *module_ = nullptr;
};

}  // namespace bankaccountstest
