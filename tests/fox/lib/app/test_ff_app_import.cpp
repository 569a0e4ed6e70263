// The import pipeline of the application object: a banking context into the book, with
// the questions it asks, its broadcasts, and the transfers only an outbox session may
// change.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/currency/ff_unknowncurrencies.h>
#include <app/ff_dialogentries.h>
#include <dialogs/ff_editbankaccount.h>
#include <dialogs/ff_edittransactions.h>
#include <dialogs/ff_selectbankaccount.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_book_sessions.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/statements/be_stm_import.h>
#include <flows/ff_import.h>
#include <modules/ff_modulemanager.h>
#include <tables/ff_tablecells.h>
#include <tables/ff_transactiontable.h>
#include <strovia/sharing.h>
#include <velkano/error.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/value.h>

#include <fxkeys.h>

#include "../modules/journal_user_steps.h"
#include "foxbank.h"
#include "guitest.h"
#include "user_windows.h"
#include "recording_module.h"
#include "session_answers.h"

namespace {

class ImportTest : public foxtest::BankWindowTest {
protected:
  void addModules(FF_ModuleManager *mm) override { mm->addModule(new foxtest::RecordingModule(mm, 1, "m", &events_)); }

  // An account info of the context for the account with iban, holding one statement.
  ZV_IMEXPORTER_ACCOUNTINFO *addStatement(const char *iban, const char *value,
                                          const char *remoteName = "Example Employer Ltd",
                                          const char *purpose = "Salary") {
    ZV_IMEXPORTER_ACCOUNTINFO *info =
        ZV_ImExporterContext_GetOrAddAccountInfo(ctx_.get(), 0, iban, "12030000", nullptr, 0);
    ZV_ImExporterAccountInfo_SetAccountName(info, "Giro");
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, ZV_Transaction_TypeStatement);
    ZV_Transaction_SetDate(t, brindortest::date("20261125").get());
    ZV_Transaction_SetValutaDate(t, brindortest::date("20261125").get());
    zv::ValuePtr v(ZV_Value_fromString(value));
    ZV_Value_SetCurrency(v.get(), "EUR");
    ZV_Transaction_SetValue(t, v.get());
    ZV_Transaction_SetRemoteName(t, remoteName);
    ZV_Transaction_SetPurpose(t, purpose);
    ZV_ImExporterAccountInfo_AddTransaction(info, t);
    return info;
  }
  // The bank's answer on a book transfer: accepted.
  void addTransferAnswer(ZV_IMEXPORTER_ACCOUNTINFO *info, uint32_t transferId) {
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, ZV_Transaction_TypeTransfer);
    ZV_Transaction_SetCommand(t, ZV_Transaction_CommandSepaTransfer);
    ZV_Transaction_SetIdForApplication(t, transferId);
    ZV_Transaction_SetStatus(t, ZV_Transaction_StatusAccepted);
    ZV_Transaction_SetDate(t, brindortest::date("20261201").get());
    zv::ValuePtr v(ZV_Value_fromString("-450"));
    ZV_Value_SetCurrency(v.get(), "EUR");
    ZV_Transaction_SetValue(t, v.get());
    ZV_Transaction_SetRemoteName(t, "Home Rentals");
    ZV_ImExporterAccountInfo_AddTransaction(info, t);
  }
  // A partner named name whose payments go to the payable account.
  void addPartner(const char *name, uint32_t payableAccountId) {
    be::PartnerPtr partner(BE_Partner_new());
    BE_Partner_SetLastName(partner.get(), name);
    BE_Partner_SetPayableAccountId(partner.get(), payableAccountId);
    ASSERT_EQ(0, BE_Book_ApplyPartner(book_.get(), partner.get(), nullptr, 1));
  }
  unsigned accountCount() {
    be::AccountListPtr list(BE_Account_List_new());
    BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, list.get());
    return BE_Account_List_GetCount(list.get());
  }
  // The names of the accounts the booked transactions' splits go to, by memo, the bank
  // account's own split left out.
  std::map<std::string, std::string> counterAccounts() {
    be::AccountListPtr accounts(BE_Account_List_new());
    BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
    be::SplitListPtr splits(BE_Split_List_new());
    BE_Book_ReadSplitList(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, splits.get());
    be::TransactionListPtr transactions(BE_Transaction_List_new());
    BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, transactions.get());
    std::map<std::string, std::string> result;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get()); t; t = BE_Transaction_List_Next(t)) {
      if (BE_Transaction_GetStatementId(t) == 0) continue;
      for (BE_SPLIT *s = BE_Split_List_First(splits.get()); s; s = BE_Split_List_Next(s)) {
        const BE_ACCOUNT *a = BE_Account_List_GetById(accounts.get(), BE_Split_GetAccountId(s));
        if (BE_Split_GetTransactionId(s) == BE_Transaction_GetId(t) && a && BE_Account_GetBankAccountId(a) == 0)
          result[BE_Transaction_GetMemo(t)] = BE_Account_GetName(a);
      }
    }
    return result;
  }
  // The counter account of each row of the check dialog, " (unassigned)" added where the row
  // shows that nothing assigned it.
  static std::vector<std::string> rows(FXDialogBox *dialog) {
    std::vector<std::string> result;
    FF_TransactionTable *table = static_cast<FF_EditTransactions *>(dialog)->getTable();
    int col = 0;
    while (col < table->getNumberOfColumns() &&
           table->getColumnType(col) != FF_TransactionTable::COLUMN_COUNTER_ACCOUNT)
      col++;
    for (int row = 0; row < table->getNumberOfRows(); ++row) {
      FXXTable::ColumnInfo *info = table->getColumnInfo(row, col);
      auto *text = dynamic_cast<FXXTable::ColumnInfoText *>(info);
      std::string shown = text ? text->getText().text() : "";
      if (info && info->getBackColor() == kFF_UnassignedColor) shown += " (unassigned)";
      table->releaseColumnInfo(info);
      result.push_back(shown);
    }
    return result;
  }

  // A statement of value in currency for the account with iban (a new account info when
  // the context has none for it).
  void addStatementIn(const char *iban, const char *value, const char *currency, const char *purpose) {
    ZV_IMEXPORTER_ACCOUNTINFO *info = addStatement(iban, value, "Old Bank", purpose);
    ZV_ImExporterAccountInfo_SetCurrency(info, currency);
    ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStatement, 0);
    while (ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeStatement, 0))
      t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeStatement, 0);
    zv::ValuePtr v(ZV_Value_fromString(value));
    ZV_Value_SetCurrency(v.get(), currency);
    ZV_Transaction_SetValue(t, v.get());
  }
  unsigned bankAccountCount() {
    be::BankAccountListPtr list(BE_BankAccount_List_new());
    BE_Book_ReadBankAccountList(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, list.get());
    return BE_BankAccount_List_GetCount(list.get());
  }
  bool hasCurrency(const char *code) {
    be::CommodityListPtr list(BE_Commodity_List_new());
    BE_Book_ReadCommodityList(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, list.get());
    return BE_Commodity_List_GetByCode(list.get(), code) != nullptr;
  }

  std::vector<std::string> events_;
  zv::ContextPtr ctx_{ZV_ImExporterContext_new()};
};


// "Create" in Select Account, the new bank account as filled from the file taken with
// Return, then Return takes it for the file's account.
// Cancel in the check, then Yes in the question it asks (opened within the click) → the
// question's text.
std::string cancelAndConfirm(FF_EditTransactions *check) {
  auto question = std::make_shared<std::string>();
  guitest::laterWithModal<FXMessageBox>([question](FXMessageBox *box) {
    *question = foxtest::boxText(box);
    FXButton *yes = foxtest::buttonLabelled(box, "Yes");
    ASSERT_NE(nullptr, yes);
    guitest::user::click(yes);
  });
  guitest::user::click(foxtest::buttonLabelled(check, "Cancel"));
  return *question;
}

void createBankAccount(FF_SelectBankAccount *select) {
  guitest::laterWithModal<FF_EditBankAccount>([](FF_EditBankAccount *) { guitest::user::key(KEY_Return); });
  guitest::user::click(foxtest::buttonLabelled(select, "Create"));
  guitest::user::key(KEY_Return);
}

TEST_F(ImportTest, StoresBooksAndBroadcastsInOrder) {
  addStatement("DE45120300001234567890", "2850");
  foxtest::SessionAnswers dialogs;
  events_.clear();
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(std::vector<std::string>{"transactions 1"}, dialogs.state().seen);  // no account question
  EXPECT_EQ(1u, statementCount());
  EXPECT_EQ(1u, bookedStatementCount());
  const std::vector<std::string> expected = {"m:tableChanged14", "m:tableChanged22", "m:tableChanged21",
                                             "m:tableChanged15", "m:tableChanged3",  "m:tableChanged3",
                                             "m:tableChanged4",  "m:tableChanged5",  "m:tableChanged15"};
  EXPECT_EQ(expected, events_);
}

// Cancel asks, then leaves the book as it was before the import (no statements, no accounts
// made on the way), so that the same data offers its statements again.
TEST_F(ImportTest, CancellingTheCheckLeavesTheBookAsBeforeAndOffersTheStatementsAgain) {
  addStatement("DE45120300001234567890", "2850");
  const unsigned accountsBefore = accountCount();
  {
    foxtest::SessionAnswers dialogs;
    dialogs.state().acceptTransactions = false;
    events_.clear();
    EXPECT_EQ(VELK_ERROR_USER_ABORTED, ffImportContext(foxtest::app(), window_, ctx_.get()));
    EXPECT_EQ((std::vector<std::string>{"transactions 1", "box Cancel Booking Import"}), dialogs.state().seen);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ("m:tableChanged0", events_.back());  // every page reloads
  }
  EXPECT_EQ(0u, statementCount());
  EXPECT_EQ(0u, bookedStatementCount());
  EXPECT_EQ(accountsBefore, accountCount());

  foxtest::SessionAnswers dialogs;
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(std::vector<std::string>{"transactions 1"}, dialogs.state().seen);
  EXPECT_EQ(1u, statementCount());
  EXPECT_EQ(1u, bookedStatementCount());
}

// The counter account of each row is the one the account rules or the partner found; only a
// row that nothing assigned shows the equity account, marked, before it is booked there.
TEST_F(ImportTest, OkBooksAgainstTheAccountsTheRulesAndPartnersFound) {
  const uint32_t salary = addAccount("Salary", BE_AccountType_Income);
  const uint32_t payable = addAccount("Landlord", BE_AccountType_Payable);
  addRule(salary, "Salary");
  addPartner("Home Rentals", payable);
  addStatement("DE45120300001234567890", "2850", "Example Employer Ltd", "Salary");
  addStatement("DE45120300001234567890", "-450", "Home Rentals", "Rent");
  addStatement("DE45120300001234567890", "-12.5", "Corner Bakery", "Bread");
  foxtest::SessionAnswers dialogs;
  std::vector<std::string> shown;
  dialogs.state().onShown = [&shown](FXDialogBox *dialog) { shown = rows(dialog); };
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  ASSERT_EQ(3u, shown.size());
  std::vector<std::string> counters = shown;
  std::sort(counters.begin(), counters.end());
  EXPECT_EQ((std::vector<std::string>{"Equity/Equity-EUR (unassigned)", "Landlord", "Salary"}), counters);
  const std::map<std::string, std::string> expected = {{"Example Employer Ltd\nSalary", "Salary"},
                                                       {"Home Rentals\nRent", "Landlord"},
                                                       {"Corner Bakery\nBread", "Equity-EUR"}};
  EXPECT_EQ(expected, counterAccounts());
}

// A filter rule made while checking stays in the book when the user then cancels the import
// (which discards the statements); the rule's account and expression are kept.
TEST_F(ImportTest, ARuleMadeWhileCheckingSurvivesTheCancelledImport) {
  const uint32_t salary = addAccount("Salary", BE_AccountType_Income);
  addStatement("DE45120300001234567890", "2850", "Example Employer Ltd", "Salary");
  FF_DialogEntriesScope scope;
  ffDialogs().editAccountStatementRule = [salary](FF_App *, FXWindow *, const FXString &, BE_RULE *rule,
                                                  const VELK_DB_NODE *) {
    BE_Rule_SetOwnerId(rule, salary);
    return true;
  };
  foxtest::SessionAnswers dialogs;
  dialogs.state().acceptTransactions = false;
  dialogs.state().onShown = [](FXDialogBox *dialog) {
    auto *edit = static_cast<FF_EditTransactions *>(dialog);
    ASSERT_TRUE(journalsteps::chooseOnRow(edit->getTable(), 0, "by purpose"));
  };
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(0u, statementCount());
  EXPECT_FALSE(std::count(dialogs.state().seen.begin(), dialogs.state().seen.end(), "box Database Error"));
  be::RuleListPtr rules(BE_Rule_List_new());
  ASSERT_EQ(0, BE_Book_ReadRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, rules.get()));
  ASSERT_EQ(1u, BE_Rule_List_GetCount(rules.get()));
  EXPECT_EQ(salary, BE_Rule_GetOwnerId(BE_Rule_List_First(rules.get())));
  EXPECT_STREQ("purpose\t?contains\tSalary\n", BE_Rule_GetExpression(BE_Rule_List_First(rules.get())));
}

TEST_F(ImportTest, AnUnknownAccountIsAskedForAndCancellingStoresNothing) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "cancelled");
    ctx_.reset(ZV_ImExporterContext_new());
    addStatement("DE02120300000000202051", "12.50");
    foxtest::SessionAnswers dialogs;
    dialogs.state().acceptAccount = accept;
    EXPECT_EQ(accept ? 0 : VELK_ERROR_USER_ABORTED, ffImportContext(foxtest::app(), window_, ctx_.get()));
    ASSERT_FALSE(dialogs.state().seen.empty());
    EXPECT_EQ("select 1", dialogs.state().seen[0]);
    EXPECT_EQ(accept ? 1u : 0u, statementCount());
  }
}

// A file may carry ids of book transfers; only the answer of an outbox session changes them.
TEST_F(ImportTest, OnlyAnOutboxSessionChangesBookTransfers) {
  for (const bool fromOutbox : {false, true}) {
    SCOPED_TRACE(fromOutbox ? "outbox session" : "file");
    const uint32_t transferId = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-450", BE_Statement_Status_Enqueued);
    ctx_.reset(ZV_ImExporterContext_new());
    addTransferAnswer(addStatement("DE45120300001234567890", "2850"), transferId);
    foxtest::SessionAnswers dialogs;
    EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get(), fromOutbox));
    EXPECT_EQ(fromOutbox ? BE_Statement_Status_Accepted : BE_Statement_Status_Enqueued, transferStatus(transferId));
  }
}

// Cancelling the check of an online session's statements discards them, but the bank's
// answers on the book's sent transfers stay: outbox and book must agree.
TEST_F(ImportTest, CancellingAnOutboxSessionsCheckKeepsTheTransferStates) {
  const uint32_t transferId = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-450", BE_Statement_Status_Enqueued);
  addTransferAnswer(addStatement("DE45120300001234567890", "2850"), transferId);
  foxtest::SessionAnswers dialogs;
  dialogs.state().acceptTransactions = false;
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, ffImportContext(foxtest::app(), window_, ctx_.get(), true));
  EXPECT_EQ(0u, statementCount());
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(transferId));
}

// Statements are never kept without their bookings; the box says what became of them.
TEST_F(ImportTest, AFailedBookingIsShownAndNothingIsImported) {
  addStatement("DE45120300001234567890", "2850");
  // Without the account table no transaction can be made.
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, 0));
  foxtest::SessionAnswers dialogs;
  EXPECT_LT(ffImportContext(foxtest::app(), window_, ctx_.get()), 0);
  EXPECT_EQ(std::vector<std::string>{"box Import Error"}, dialogs.state().seen);
  ASSERT_EQ(1u, dialogs.state().boxTexts.size());
  const std::string text = dialogs.state().boxTexts[0];
  EXPECT_NE(std::string::npos, text.find("The new statements (1) were not imported")) << text;
  EXPECT_EQ(std::string::npos, text.find("Nothing was imported")) << text;
  EXPECT_EQ(0u, statementCount());
  EXPECT_EQ(0u, bookedStatementCount());
}

TEST_F(ImportTest, WithoutABookNothingHappens) {
  addStatement("DE45120300001234567890", "2850");
  foxtest::app()->setBook(nullptr);
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  foxtest::app()->setBook(book_.get());
  EXPECT_EQ(0u, statementCount());
}

// Statements in currencies the book lacks (a file with a DEM and a PLN account, both new to
// the book): the bank accounts the user creates for them stay, the question names the
// currencies, "Add Currencies" opens the currency dialog for each with its code filled in,
// and then every statement is booked.
TEST_F(ImportTest, CurrenciesTheBookLacksAreNamedAndAddedThenEverythingIsBooked) {
  addStatementIn("DE02120300000000202051", "250", "DEM", "Refund");
  addStatementIn("DE89370400440532013000", "-40", "PLN", "Fee");
  const unsigned bankAccountsBefore = bankAccountCount();
  std::string question;
  bool othersEnabled = true;
  std::vector<std::string> codes;
  foxtest::UserWindows steps;
  steps.on<FF_SelectBankAccount>(createBankAccount)
      .on<FF_SelectBankAccount>(createBankAccount)
      .on<FF_UnknownCurrencies>([&](FF_UnknownCurrencies *d) {
        question = d->getTitle().text();
        othersEnabled = d->getOthersButton()->isEnabled();
        guitest::user::click(d->getAddButton());
      })
      .on<FF_EditCurrency>([&](FF_EditCurrency *d) {
        codes.push_back(guitest::findChild<FXTextField>(d, [](FXTextField *f) { return f->getText() == "DEM"; })
                            ? "DEM"
                            : "?");
        guitest::user::key(KEY_Return);
      })
      .on<FF_EditCurrency>([&](FF_EditCurrency *d) {
        codes.push_back(guitest::findChild<FXTextField>(d, [](FXTextField *f) { return f->getText() == "PLN"; })
                            ? "PLN"
                            : "?");
        guitest::user::key(KEY_Return);
      })
      .on<FF_EditTransactions>([](FF_EditTransactions *) { guitest::user::key(KEY_Return); });
  steps.start();
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(6u, steps.done());
  EXPECT_EQ("Unknown Currency", question);
  EXPECT_FALSE(othersEnabled);  // every statement is in a currency the book lacks
  EXPECT_EQ((std::vector<std::string>{"DEM", "PLN"}), codes);
  EXPECT_TRUE(hasCurrency("DEM"));
  EXPECT_TRUE(hasCurrency("PLN"));
  EXPECT_EQ(bankAccountsBefore + 2, bankAccountCount());
  EXPECT_EQ(2u, statementCount());
  EXPECT_EQ(2u, bookedStatementCount());
  // The group account the booking made above the new bank accounts holds their currency, so
  // that the chart's branch totals include them.
  be::AccountTreePtr tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  int groups = 0;
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree.get()); a; a = BE_Account_Tree_GetBelow(a))
    if (BE_Account_GetType(a) == BE_AccountType_Bank && (BE_Account_GetFlags(a) & BE_ACCOUNT_FLAGS_PLACEHOLDER)) {
      groups++;
      EXPECT_NE(0u, BE_Account_GetPrimaryCommodityId(a)) << BE_Account_GetName(a);
    }
  EXPECT_EQ(1, groups);
}

// "Book Others" books the statements in known currencies and keeps the others unbooked.
TEST_F(ImportTest, BookOthersKeepsTheStatementsInTheUnknownCurrencyUnbooked) {
  addStatementIn("DE45120300001234567890", "2850", "EUR", "Salary");
  addStatementIn("DE45120300001234567890", "250", "DEM", "Refund");
  foxtest::UserWindows steps;
  steps.on<FF_UnknownCurrencies>([](FF_UnknownCurrencies *d) { guitest::user::click(d->getOthersButton()); })
      .on<FF_EditTransactions>([](FF_EditTransactions *) { guitest::user::key(KEY_Return); });
  steps.start();
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(2u, steps.done());
  EXPECT_FALSE(hasCurrency("DEM"));
  EXPECT_EQ(2u, statementCount());
  EXPECT_EQ(1u, bookedStatementCount());
}

// Cancelling the import (at the currency question, or at the check after adding the
// currency) discards the statements but keeps the bank account the user created and the
// currency the user added.
class CancelImportTest : public ImportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CancelImportTest, CancellingKeepsTheBankAccountsAndCurrenciesTheUserMade) {
  const bool atCheck = GetParam();
  addStatementIn(atCheck ? "DE89370400440532013000" : "DE02120300000000202051", "250", atCheck ? "PLN" : "DEM",
                 "Refund");
  const unsigned bankAccountsBefore = bankAccountCount();
  std::string cancelQuestion;
  foxtest::UserWindows steps;
  steps.on<FF_SelectBankAccount>(createBankAccount);
  if (atCheck) {
    steps.on<FF_UnknownCurrencies>([](FF_UnknownCurrencies *d) { guitest::user::click(d->getAddButton()); })
        .on<FF_EditCurrency>([](FF_EditCurrency *) { guitest::user::key(KEY_Return); })
        .on<FF_EditTransactions>([&](FF_EditTransactions *d) { cancelQuestion = cancelAndConfirm(d); });
  } else {
    steps.on<FF_UnknownCurrencies>(
        [](FF_UnknownCurrencies *d) { guitest::user::click(foxtest::buttonLabelled(d, "Cancel")); });
  }
  steps.start();
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(atCheck ? 4u : 2u, steps.done());
  EXPECT_EQ(0u, statementCount());
  EXPECT_EQ(bankAccountsBefore + 1, bankAccountCount());
  if (atCheck) {
    EXPECT_TRUE(hasCurrency("PLN"));
    EXPECT_NE(std::string::npos, cancelQuestion.find("bank accounts you chose or created")) << cancelQuestion;
  }
}

INSTANTIATE_TEST_SUITE_P(AtQuestionOrCheck, CancelImportTest, ::testing::Bool());

// Cancelling "Select Account" says that the import stopped and names the account; a file
// whose statements are all in the book says so.
TEST_F(ImportTest, ACancelledAccountChoiceAndAFileWithNothingNewAreTold) {
  addStatementIn("DE02120300000000202051", "12.50", "EUR", "Refund");
  std::string cancelled;
  foxtest::UserWindows first;
  first.on<FF_SelectBankAccount>([](FF_SelectBankAccount *) { guitest::user::key(KEY_Escape); })
      .on<FXMessageBox>([&](FXMessageBox *box) {
        cancelled = box->getTitle().text() + std::string(": ") + foxtest::boxText(box);
        guitest::user::key(KEY_Return);
      });
  first.start();
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(2u, first.done());
  EXPECT_EQ(0u, statementCount());
  EXPECT_NE(std::string::npos, cancelled.find("Import Cancelled: ")) << cancelled;
  EXPECT_NE(std::string::npos, cancelled.find("DE02120300000000202051")) << cancelled;

  // The same statement for the book's own account, imported twice.
  ctx_.reset(ZV_ImExporterContext_new());
  addStatementIn("DE45120300001234567890", "12.50", "EUR", "Refund");
  foxtest::UserWindows booked;
  booked.on<FF_EditTransactions>([](FF_EditTransactions *) { guitest::user::key(KEY_Return); });
  booked.start();
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  std::string again;
  foxtest::UserWindows nothingNew;
  nothingNew.on<FXMessageBox>([&](FXMessageBox *box) {
    again = box->getTitle().text() + std::string(": ") + foxtest::boxText(box);
    guitest::user::key(KEY_Return);
  });
  nothingNew.start();
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(1u, nothingNew.done());
  EXPECT_NE(std::string::npos, again.find("already in the book")) << again;
  EXPECT_EQ(1u, statementCount());
}

// Two programs import one file: while the first waits at its check (holding the book's
// import mark), the second is not told that the file is in the book (the first may still
// take its statements out again) but that another program is importing; once the first
// cancelled, the second imports it.
TEST_F(ImportTest, AFileAnotherProgramIsStillCheckingIsNotCalledImported) {
  addStatement("DE45120300001234567890", "2850");
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  ASSERT_EQ(0, STV_DB_HoldImportMark(BE_Book_GetDataBase(other.get())));
  const uint32_t before = BE_Book_GetNewestSessionId(other.get());
  ASSERT_EQ(0, BE_StatementImport_ContextAssignAccountIds(other.get(), ctx_.get()));
  ASSERT_EQ(0, BE_StatementImport_ImportContext(other.get(), ctx_.get(), nullptr, 0));
  {
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
    ASSERT_EQ(1u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
    EXPECT_EQ("Import in Another Program", boxes.boxes()[0].title);
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("another program")) << boxes.boxes()[0].text;
  }
  // The first program cancels its check: its statements go.
  ASSERT_EQ(0, BE_Book_UndoSessionsAfter(other.get(), before));
  STV_DB_ReleaseImportMark(BE_Book_GetDataBase(other.get()));
  EXPECT_EQ(0u, statementCount());
  foxtest::SessionAnswers dialogs;
  EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
  EXPECT_EQ(std::vector<std::string>{"transactions 1"}, dialogs.state().seen);
  EXPECT_EQ(1u, bookedStatementCount());
  BE_Book_Close(other.get(), 0);
}

// Program A cancels the check of its import (and then of Book Statements) while program B
// wrote to the book meanwhile: undoing A's sessions would take B's later one back too, so
// A keeps everything and says so; B's accounts and A's statements (unbooked) are still there.
TEST_F(ImportTest, CancellingAfterAnotherProgramWroteKeepsItsWork) {
  addStatement("DE45120300001234567890", "2850");
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  // The names of the book's accounts the other program wrote.
  auto othersAccounts = [&] {
    be::AccountListPtr list(BE_Account_List_new());
    BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, list.get());
    std::vector<std::string> names;
    for (BE_ACCOUNT *a = BE_Account_List_First(list.get()); a; a = BE_Account_List_Next(a))
      if (std::string(BE_Account_GetName(a) ? BE_Account_GetName(a) : "").rfind("Written by", 0) == 0)
        names.push_back(BE_Account_GetName(a));
    return names;
  };
  int written = 0;
  auto otherProgramWrites = [&](FXDialogBox *d) {
    if (dynamic_cast<FF_EditTransactions *>(d) == nullptr) return;
    be::AccountPtr account(BE_Account_new());
    BE_Account_SetName(account.get(), ("Written by the other program " + std::to_string(++written)).c_str());
    EXPECT_EQ(0, BE_Book_AddAccount(other.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, account.get(), 1));
  };
  {
    foxtest::SessionAnswers dialogs;
    dialogs.state().acceptTransactions = false;
    dialogs.state().onShown = otherProgramWrites;
    EXPECT_EQ(VELK_ERROR_USER_ABORTED, ffImportContext(foxtest::app(), window_, ctx_.get()));
    EXPECT_EQ((std::vector<std::string>{"transactions 1", "box Cancel Booking Import", "box Import Kept"}),
              dialogs.state().seen);
  }
  EXPECT_EQ(std::vector<std::string>{"Written by the other program 1"}, othersAccounts());
  EXPECT_EQ(1u, statementCount());
  EXPECT_EQ(0u, bookedStatementCount());
  {
    be::StatementListPtr statements(BE_Statement_List_new());
    ASSERT_EQ(0, BE_Book_ReadStatementList(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, statements.get()));
    foxtest::SessionAnswers dialogs;
    dialogs.state().acceptTransactions = false;
    dialogs.state().onShown = otherProgramWrites;
    EXPECT_EQ(VELK_ERROR_USER_ABORTED, ffBookStatements(foxtest::app(), window_, statements.get()));
    ASSERT_FALSE(dialogs.state().seen.empty());
    EXPECT_EQ("box Import Kept", dialogs.state().seen.back());
  }
  EXPECT_EQ((std::vector<std::string>{"Written by the other program 1", "Written by the other program 2"}),
            othersAccounts());
  EXPECT_EQ(1u, statementCount());
  EXPECT_EQ(0u, bookedStatementCount());
  BE_Book_Close(other.get(), 0);
}

// Another program has the book open but imports nothing: statements it kept unbooked are
// settled, and the file is in the book.
TEST_F(ImportTest, AFileAnotherProgramKeptUnbookedIsCalledImported) {
  addStatement("DE45120300001234567890", "2850");
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  ASSERT_EQ(0, BE_StatementImport_ContextAssignAccountIds(other.get(), ctx_.get()));
  ASSERT_EQ(0, BE_StatementImport_ImportContext(other.get(), ctx_.get(), nullptr, 0));
  {
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(0, ffImportContext(foxtest::app(), window_, ctx_.get()));
    ASSERT_EQ(1u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
    EXPECT_EQ("Nothing New", boxes.boxes()[0].title);
  }
  EXPECT_EQ(1u, statementCount());
  BE_Book_Close(other.get(), 0);
}

}  // namespace
