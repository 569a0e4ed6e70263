// The money path end to end against the scripted test bank, on a book with two linked bank
// accounts and a stored account rule: "Online Update" on the overview queues and marks the
// requests, "Send All" on the outbox runs one session (the PIN answered), the new statements
// go through the check of imported transactions (rule applied by automatch, a counter
// account picked in the table, a row's splits edited, a filter rule made from a statement),
// Ok books them balanced, the balances follow, the session's context is kept and the
// statement page marks what came. A wrong PIN leaves outbox and book as they were.
#include "bankaccounts_fixture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_edittransactions.h>
#include <editors/ff_pickeredit.h>
#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <flows/ff_gui.h>
#include <modules/outbox/fm_outbox.h>
#include <strovia/value.h>
#include <tables/ff_statementtable.h>
#include <tables/ff_tablecells.h>
#include <tables/ff_transactiontable.h>
#include <velkano/gui.h>
#include <zentavo/transaction.h>

#include "cell_typing.h"
#include "program_gui.h"
#include "session_answers.h"

namespace {

// The second account of the test bank, with two statements and a balance.
const char kSavingsAccount[] = R"(
  account {
    accountNumber = "0000202051"
    iban = "DE02120300000000202051"
    accountName = "Savings"
    ownerName = "Erika Muster"
    currency = "EUR"
    balance {
      type = "booked"
      date = "20261201"
      value {
        value = "947.50"
        currency = "EUR"
      }
    }
    statement {
      date = "20261126"
      valutaDate = "20261126"
      value {
        value = "-12.50"
        currency = "EUR"
      }
      remoteName = "Corner Bakery"
      purpose = "Bread"
    }
    statement {
      date = "20261128"
      valutaDate = "20261128"
      value {
        value = "-40"
        currency = "EUR"
      }
      remoteName = "Farmers Market"
      purpose = "Vegetables"
    }
  }
)";

class MoneyPathTest : public bankaccountstest::BankAccountsTest {
protected:
  void SetUp() override {
    BankAccountsTest::SetUp();
    gui_.emplace(foxtest::app());
    // The bank gets its second account: the script's last line closes the bank.
    std::string script = foxtest::testBankScript();
    script.insert(script.rfind('}'), kSavingsAccount);
    testsupport::writeFile(home_.file("bank.conf"), script);
    savingsSpecId_ = addSavingsSpec();
    savings_ = addLinkedBankAccount();
    salary_ = addAccount("Salary", BE_AccountType_Income);
    food_ = addAccount("Food", BE_AccountType_Expense);
    utilities_ = addAccount("Utilities", BE_AccountType_Expense);
    rent_ = addAccount("Rent", BE_AccountType_Expense);
    addRule(salary_, "Salary");
    // A statement from before, so that the session's own are marked new.
    oldStatement_ = addStatement(bankAccountId, "20261101", "5", "Opening deposit");
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  }
  void addModules(FF_ModuleManager *mm) override {
    BankAccountsTest::addModules(mm);
    outbox_ = new FM_Outbox(mm);
    mm->addModule(outbox_);
  }
  void TearDown() override {
    gui_.reset();
    BankAccountsTest::TearDown();
  }

  uint32_t addSavingsSpec() {
    ZV_ACCOUNTSPEC *read = nullptr;
    EXPECT_EQ(0, ZV_Banking_GetAccountSpecByUniqueId(foxtest::app()->getBanking(), accountSpecId, &read));
    zv::AccountSpecPtr giro(read);
    zv::AccountSpecPtr spec(ZV_AccountSpec_new());
    ZV_AccountSpec_SetCountry(spec.get(), "de");
    ZV_AccountSpec_SetBankCode(spec.get(), "12030000");
    ZV_AccountSpec_SetAccountNumber(spec.get(), "0000202051");
    ZV_AccountSpec_SetIban(spec.get(), "DE02120300000000202051");
    ZV_AccountSpec_SetOwnerName(spec.get(), "Erika Muster");
    ZV_AccountSpec_SetUniqueUserId(spec.get(), giro ? ZV_AccountSpec_GetUniqueUserId(giro.get()) : 0);
    EXPECT_EQ(0, ZV_Banking_AddAccountSpec(foxtest::app()->getBanking(), spec.get()));
    const uint32_t id = ZV_AccountSpec_GetUniqueId(spec.get());
    offerRequests(id);
    return id;
  }
  uint32_t addLinkedBankAccount() {
    return addBankAccount("Savings", "0000202051", "DE02120300000000202051", savingsSpecId_);
  }

  void onlineUpdate() {
    select({bankAccountId, savings_});
    usersteps::press(overview(), FM_BankAccountAccPage::ID_ONLINE_UPDATE);
  }
  void sendAll() { usersteps::press(outbox_->getPage(), FM_OutboxPage::ID_SEND_ALL); }
  int shownFlags(uint32_t bankAccount) const {
    return tree()->getItemFlags(tree()->findBankAccountItemById((int)bankAccount));
  }
  std::vector<int> jobStatuses() const {
    std::vector<int> result;
    for (ZV_TRANSACTION *j = ZV_Transaction_List_First(foxtest::app()->getOutbox()); j; j = ZV_Transaction_List_Next(j))
      result.push_back(ZV_Transaction_GetStatus(j));
    return result;
  }
  // The stored balance of each account, by name, as exact text.
  std::map<std::string, std::string> balances() {
    be::AccountListPtr accounts(BE_Account_List_new());
    BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
    be::AccountBalanceListPtr list(BE_AccountBalance_List_new());
    BE_Book_ReadAccountBalanceList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, list.get());
    std::map<std::string, std::string> result;
    for (BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(list.get()); b; b = BE_AccountBalance_List_Next(b)) {
      const BE_ACCOUNT *a = BE_Account_List_GetById(accounts.get(), BE_AccountBalance_GetAccountId(b));
      if (a) result[BE_Account_GetName(a)] = brindortest::text(BE_AccountBalance_GetValue(b));
    }
    return result;
  }
  // Every transaction booked from a statement, each with its splits, balanced.
  unsigned balancedBookings() {
    be::TransactionListPtr transactions(BE_Transaction_List_new());
    BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, transactions.get());
    be::SplitListPtr splits(BE_Split_List_new());
    BE_Book_ReadSplitList(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, splits.get());
    unsigned n = 0;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get()); t; t = BE_Transaction_List_Next(t)) {
      if (BE_Transaction_GetStatementId(t) == 0) continue;
      stv::ValuePtr sum(STV_Value_new());
      int count = 0;
      for (BE_SPLIT *s = BE_Split_List_First(splits.get()); s; s = BE_Split_List_Next(s))
        if (BE_Split_GetTransactionId(s) == BE_Transaction_GetId(t)) {
          STV_Value_AddValue(sum.get(), BE_Split_GetAmount(s));
          count++;
        }
      n += count >= 2 && STV_Value_IsZero(sum.get());
    }
    return n;
  }

  // Per row of the check dialog: the memo's second line (the purpose), the counter account and the colour.
  static std::map<std::string, std::pair<std::string, FXColor>> rows(FF_TransactionTable *table) {
    std::map<std::string, std::pair<std::string, FXColor>> result;
    int col = 0;
    while (table->getColumnType(col) != FF_TransactionTable::COLUMN_COUNTER_ACCOUNT) col++;
    for (int row = 0; row < table->getNumberOfRows(); row++) {
      const BE_STATEMENT *st = BE_Transaction_GetStatement(table->getTransaction(row));
      FXXTable::ColumnInfo *info = table->getColumnInfo(row, col);
      auto *text = dynamic_cast<FXXTable::ColumnInfoText *>(info);
      result[st && BE_Statement_GetPurpose(st) ? BE_Statement_GetPurpose(st) : ""] = {
          text ? text->getText().text() : "", info ? info->getBackColor() : 0};
      table->releaseColumnInfo(info);
    }
    return result;
  }
  static int rowOf(FF_TransactionTable *table, const char *purpose) { return foxtest::rowOfPurpose(table, purpose); }

  std::optional<foxtest::ProgramGui> gui_;
  FM_Outbox *outbox_ = nullptr;
  uint32_t savingsSpecId_ = 0, savings_ = 0, oldStatement_ = 0;
  uint32_t salary_ = 0, food_ = 0, utilities_ = 0, rent_ = 0;
};

TEST_F(MoneyPathTest, StatementsComeCheckedBookedAndMarked) {
  onlineUpdate();
  EXPECT_EQ(4u, jobStatuses().size());
  EXPECT_EQ(FM_BankAccountAccPage::FLAG_DOWNLOAD_QUEUED, shownFlags(bankAccountId));
  EXPECT_EQ(FM_BankAccountAccPage::FLAG_DOWNLOAD_QUEUED, shownFlags(savings_));
  onlineUpdate();
  EXPECT_EQ(4u, jobStatuses().size());

  // In the check: the rule's row green, the rest red until the user completes them.
  FF_DialogEntriesScope scope;
  ffDialogs().editAccountStatementRule = [this](FF_App *, FXWindow *, const FXString &, BE_RULE *rule,
                                                const VELK_DB_NODE *) {
    BE_Rule_SetOwnerId(rule, food_);
    return true;
  };
  ffDialogs().editTransaction = [this](FF_App *, FXWindow *, const FXString &, BE_TRANSACTION *t) {
    // 30 of the 40 on food, 10 on rent (amounts of the counter side are positive).
    foxtest::splitCounterSide(t, food_, "30", rent_, "10");
    return true;
  };
  std::map<std::string, std::pair<std::string, FXColor>> before, after;
  foxtest::SessionAnswers answers;
  answers.state().onShown = [&](FXDialogBox *dialog) {
    auto *edit = dynamic_cast<FF_EditTransactions *>(dialog);
    if (edit == nullptr) return;
    FF_TransactionTable *table = edit->getTable();
    before = rows(table);
    const int col = [table] {
      int c = 0;
      while (table->getColumnType(c) != FF_TransactionTable::COLUMN_COUNTER_ACCOUNT) c++;
      return c;
    }();
    ASSERT_TRUE(foxtest::userEditCell(table, rowOf(table, "Electricity"), col, foxtest::CellOpening::F2, "Utilities"));
    ASSERT_TRUE(journalsteps::chooseOnRow(table, rowOf(table, "Vegetables"), "Split Editor"));
    ASSERT_TRUE(journalsteps::chooseOnRow(table, rowOf(table, "Bread"), "by name"));
    after = rows(table);
  };
  sendAll();
  ASSERT_FALSE(answers.state().seen.empty());
  EXPECT_EQ("pin", answers.state().seen.front());
  EXPECT_EQ("transactions 4", answers.state().seen.back());

  EXPECT_EQ(std::make_pair(std::string("Salary"), kFF_AssignedColor), before["Salary November"]);
  for (const char *red : {"Electricity", "Bread", "Vegetables"}) EXPECT_EQ(kFF_UnassignedColor, before[red].second);
  const std::map<std::string, std::pair<std::string, FXColor>> expectedAfter = {
      {"Salary November", {"Salary", kFF_AssignedColor}},
      {"Electricity", {"Utilities", kFF_AssignedColor}},
      {"Bread", {"Food", kFF_AssignedColor}},
      {"Vegetables", {"Food", kFF_AssignedColor}}};
  EXPECT_EQ(expectedAfter, after);

  // Booked, balanced, with the balances following; the rule made stays; the context is kept.
  EXPECT_EQ(5u, statementCount());
  EXPECT_EQ(4u, balancedBookings());
  const std::map<std::string, std::string> b = balances();
  EXPECT_EQ(brindortest::valueText("-2850"), b.at("Salary"));
  EXPECT_EQ(brindortest::valueText("84.6"), b.at("Utilities"));
  EXPECT_EQ(brindortest::valueText("42.5"), b.at("Food"));
  EXPECT_EQ(brindortest::valueText("10"), b.at("Rent"));
  be::RuleListPtr rules(BE_Rule_List_new());
  BE_Book_ReadRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, rules.get());
  EXPECT_EQ(2u, BE_Rule_List_GetCount(rules.get()));
  EXPECT_EQ(1, keptContexts());
  for (int status : jobStatuses()) EXPECT_EQ(ZV_Transaction_StatusAccepted, status);
  EXPECT_EQ(0, shownFlags(bankAccountId));
  EXPECT_EQ(0, shownFlags(savings_));

  // The statement page marks the session's statements as new.
  doubleClick(bankAccountId);
  FM_BankAccountStmPage *stm = page()->findPage(bankAccountId);
  ASSERT_NE(nullptr, stm);
  EXPECT_EQ(oldStatement_, stm->getTable()->getLastSeenId());
  EXPECT_EQ(3, stm->getTable()->getNumberOfRows());
}

// A wrong PIN ends the session before anything reaches the bank: no statement, no context,
// the jobs can be sent again, and a second send with the right PIN completes.
TEST_F(MoneyPathTest, AWrongPinLeavesOutboxAndBookAsTheyWere) {
  onlineUpdate();
  {
    foxtest::SessionAnswers answers;
    answers.state().pin = "54321";
    sendAll();
    ASSERT_FALSE(answers.state().seen.empty());
    EXPECT_EQ("pin", answers.state().seen.front());
  }
  EXPECT_EQ(1u, statementCount());
  EXPECT_EQ(0u, bookedStatementCount());
  // The failed session is kept as every session the user did not abort, with nothing in it.
  EXPECT_EQ(1, keptContexts());
  for (int status : jobStatuses()) EXPECT_EQ(ZV_Transaction_StatusNone, status);

  foxtest::SessionAnswers answers;
  sendAll();
  EXPECT_EQ("transactions 4", answers.state().seen.back());
  EXPECT_EQ(5u, statementCount());
  EXPECT_EQ(4u, bookedStatementCount());
  EXPECT_EQ(2, keptContexts());
}

}  // namespace
