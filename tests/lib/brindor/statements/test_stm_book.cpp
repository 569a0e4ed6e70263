// Booking imported statements as transactions: the whole road from a banking context to the
// stored account balances, the accounts made on the way, the rule matcher and the
// all-or-nothing storing.
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <engine/lib/statements/be_stm_book.h>
#include <velkano/error.h>

#include <velkano/holders.h>
#include <velkano/stringlist.h>

#include <sys/wait.h>
#include <unistd.h>

#include "stm_test_support.h"

namespace stmtest {
namespace {

// Turns statements into transactions and checks what the book holds afterwards: accounts, splits
// and stored balances. Statements come either from a list built in memory or from a banking
// context that is imported first. CreateTransactions makes the needed accounts and opening
// balances in the book but leaves the new transactions in a list; ImportTransactions then stores
// those. Between the two steps the matcher may move a transaction's balancing split to an account
// whose rule fits.
class StmBookTest : public StmTest {
protected:
  // The account is kept in EUR; a parent id of 0 puts it at the top of the chart. The id is valid
  // after the store.
  uint32_t addAccount(const char *name, int type, uint32_t parentId = 0) {
    Account a(BE_Account_new());
    BE_Account_SetName(a.get(), name);
    BE_Account_SetType(a.get(), type);
    BE_Account_SetParentId(a.get(), parentId);
    BE_Account_SetPrimaryCommodityId(a.get(), eurId_);
    EXPECT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    return BE_Account_GetId(a.get());
  }
  // The rule belongs to the account through owner type and owner id, and is meant for statements.
  // An expression is a field, an operator and a value separated by tabs and ended by a newline.
  void addRule(uint32_t accountId, const char *expression) {
    be::RulePtr rule(BE_Rule_new());
    BE_Rule_SetOwnerType(rule.get(), BE_BOOK_TABLE_TYPE_ACCOUNT);
    BE_Rule_SetOwnerId(rule.get(), accountId);
    BE_Rule_SetTypeId(rule.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
    BE_Rule_SetExpression(rule.get(), expression);
    ASSERT_EQ(0, BE_Book_AddRule(book_.get(), BE_BOOK_TABLE_TYPE_RULE, rule.get(), 1));
  }
  // One payment of 5 EUR from the first bank account, as a list of statements.
  StatementList firstPayment() {
    // The statement is never stored in the book and has neither an id nor a date.
    Statement st(BE_Statement_new());
    Value v = value("-5");
    BE_Statement_SetValue(st.get(), v.get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetBankAccountId(st.get(), firstAccount_);
    StatementList list(BE_Statement_List_new());
    // The list takes the statement over, hence the release from its holder.
    BE_Statement_List_Add(st.release(), list.get());
    return list;
  }
  // The book opened anew on a handle of its own, with every table of a book.
  void reopenWithEveryTable() {
    // A failed assertion leaves just this method, so callers have to check for a fatal failure
    // themselves.
    book_ = newBook("file://", "book");
    ASSERT_EQ(0, BE_Book_Open(book_.get(), BE_BOOK_FLAGS_READWRITE));
    ASSERT_EQ(0, BE_Book_OpenTables(book_.get(), BE_BOOK_FLAGS_READWRITE));
  }
  // Every account with splits has one stored balance equal to their sum; others hold zero.
  void expectBalancesEqualSplitSums() {
    // Both maps go from account id to the amount as text, so equal amounts must also be written
    // alike.
    const auto sums = splitSums();
    const auto balances = storedBalances();
    // This direction finds accounts with splits whose balance is missing or differs; the assertion
    // on the count also guards the at() below it.
    for (const auto &[accountId, sum] : sums) {
      ASSERT_EQ(1u, balances.count(accountId)) << "account " << accountId;
      EXPECT_EQ(sum, balances.at(accountId)) << "account " << accountId;
    }
    // The other direction finds balances left on accounts that have no splits at all.
    for (const auto &[accountId, balance] : balances) {
      if (!sums.count(accountId)) {
        EXPECT_EQ("0", balance) << "account " << accountId;
      }
    }
  }
};

// Two programs booking the first statement of a bank account at the same moment: the one that
// comes second finds the accounts the first one made (the bank's asset account, the automatic
// equity account) and makes none of its own.
TEST_F(StmBookTest, TwoProgramsBookingAtOnceMakeTheNeededAccountsOnce) {
  // Every table made first, so that neither program makes one; database connections never
  // cross a fork: this program's book is closed meanwhile.
  ASSERT_EQ(0, BE_Book_Close(book_.get(), 0));
  ASSERT_NO_FATAL_FAILURE(reopenWithEveryTable());
  ASSERT_EQ(0, BE_Book_Close(book_.get(), 0));
  // The handle goes before the fork, so each child builds its own and shares none with this
  // process.
  book_.reset();
  int start[2];
  // The pipe is the starting signal: a child opens its book first and then blocks in read until a
  // byte arrives, which brings the two bookings close together.
  ASSERT_EQ(0, pipe(start));
  pid_t children[2];
  for (pid_t &child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    // The parent goes on to the next fork. A child runs the lines below and leaves through _exit,
    // so it neither forks again nor continues with the test program.
    if (child != 0) continue;
    reopenWithEveryTable();
    // The exit codes 3, 4 and 5 tell which step failed. The message below prints the raw wait
    // status, in which code 5 appears as 1280 on Linux.
    if (HasFatalFailure()) _exit(3);
    StatementList list = firstPayment();
    TransactionList transactions(BE_Transaction_List_new());
    char go;
    if (read(start[0], &go, 1) != 1) _exit(4);
    _exit(BE_Statement2Transaction_CreateTransactions(book_.get(), list.get(), transactions.get()) == 0 ? 0 : 5);
  }
  // One byte for each child. It must be written before the wait, or both sides would wait for each
  // other.
  ASSERT_EQ(2, write(start[1], "xx", 2));
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  close(start[0]);
  close(start[1]);
  // Opened after both children have ended, so the accounts read here are the result of both
  // bookings.
  ASSERT_NO_FATAL_FAILURE(reopenWithEveryTable());
  be::AccountListPtr accounts(BE_Account_List_new());
  ASSERT_EQ(0, BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()));
  int banks = 0, equities = 0;
  for (const BE_ACCOUNT *a = BE_Account_List_First(accounts.get()); a; a = BE_Account_List_Next(a)) {
    // Each comparison counts as 0 or 1. The bank account id is compared too, because the group
    // above the asset account can have the type Bank as well.
    banks += BE_Account_GetType(a) == BE_AccountType_Bank && BE_Account_GetBankAccountId(a) == firstAccount_;
    equities += BE_Account_GetType(a) == BE_AccountType_AutoEquity;
  }
  EXPECT_EQ(1, banks);
  EXPECT_EQ(1, equities);
}

// Follows statements from the download to the balances, then repeats the download and overlaps it,
// to show that known statements are neither added nor booked twice.
TEST_F(StmBookTest, ImportAndBookingKeepBalancesEqualToTheSplits) {
  const uint32_t groceries = addAccount("Groceries", BE_AccountType_Expense);
  const uint32_t salary = addAccount("Salary", BE_AccountType_Income);
  // This rule is written in lower case and still has to find the remote name "Market"; the salary
  // rule compares the whole purpose.
  addRule(groceries, "remotename\t?contains\tmarket\n");
  addRule(salary, "purpose\t==\tSalary March\n");

  ContextBuilder ctx;
  // The first bank's statements add up to 2500 - 12.40 - 12.40 - 30 = 2445.20, just the balance
  // reported for it. The second bank reports 1100 with a single statement of 100, so 1000 was
  // there before.
  ctx.statements(kFirstBank, {{"20260302", "2500", "Employer", "Salary March"},
                              {"20260303", "-12.40", "Market", "Food"},
                              {"20260303", "-12.40", "Market", "Food"},  // two real identical bookings
                              {"20260304", "-30", "Fuel station", "Fuel", nullptr, "Car/Fuel"}})
      .statements(kSecondBank, {{"20260303", "100", "Bank", "Interest"}})
      .balance(kFirstBank, ZV_Balance_TypeBooked, "20260304", "2445.20")
      .balance(kSecondBank, ZV_Balance_TypeBooked, "20260303", "1100");
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), added.get()));
  ASSERT_EQ(5u, BE_Statement_List_GetCount(added.get()));
  ASSERT_EQ(0, book(added.get()));
  EXPECT_EQ(5 + 2, count(BE_BOOK_TABLE_TYPE_TRANSACTION));  // and two opening balances
  expectBalancesEqualSplitSums();
  const auto sums = splitSums();
  // Two payments of 12.40 give 24.80, written without the trailing zero. Income carries the
  // opposite sign of the money received, hence -2500.
  EXPECT_EQ("24.8", sums.at(groceries));
  EXPECT_EQ("-2500", sums.at(salary));

  // The same download again, then one that overlaps it by a day.
  StatementList again(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), again.get()));
  EXPECT_EQ(0u, BE_Statement_List_GetCount(again.get()));
  // Booking an empty list succeeds and changes nothing.
  ASSERT_EQ(0, book(again.get()));
  EXPECT_EQ(sums, splitSums());
  EXPECT_EQ(7, count(BE_BOOK_TABLE_TYPE_TRANSACTION));

  // The fuel payment is already known. The market payment equals the two earlier ones except for
  // its date, and that is enough to make it new.
  ContextBuilder overlap;
  overlap.statements(kFirstBank, {{"20260304", "-30", "Fuel station", "Fuel", nullptr, "Car/Fuel"},
                                  {"20260305", "-12.40", "Market", "Food"}});
  StatementList fresh(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(overlap.get(), fresh.get()));
  ASSERT_EQ(1u, BE_Statement_List_GetCount(fresh.get()));
  EXPECT_EQ("20260305", text(BE_Statement_GetDate(BE_Statement_List_First(fresh.get()))));
  ASSERT_EQ(0, book(fresh.get()));
  expectBalancesEqualSplitSums();
  // 24.80 + 12.40 = 37.20: the rule matched again and the repeated fuel payment added nothing.
  EXPECT_EQ("37.2", splitSums().at(groceries));
}

TEST_F(StmBookTest, FirstStatementOfABankAccountCreatesItsAccounts) {
  StatementList list = firstPayment();
  TransactionList transactions(BE_Transaction_List_new());
  // Accounts and opening balance are in the book after this call, while the payment itself exists
  // in the list alone; that is why one transaction is counted below.
  ASSERT_EQ(0, BE_Statement2Transaction_CreateTransactions(book_.get(), list.get(), transactions.get()));

  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  BE_ACCOUNT *asset = BE_Account_Tree_GetByPath(tree.get(), nullptr, "Asset/Bank Accounts/Giro");
  ASSERT_NE(nullptr, asset);
  BE_ACCOUNT *equity = BE_Account_Tree_GetByPath(tree.get(), nullptr, "Equity/Equity-EUR");
  ASSERT_NE(nullptr, equity);
  EXPECT_EQ(BE_AccountType_AutoEquity, BE_Account_GetType(equity));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_TRANSACTION));  // the opening balance

  BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get());
  // The first split is the one on the bank account and the next one balances it; other tests here
  // rely on this order too.
  BE_SPLIT *first = BE_Transaction_GetFirstSplit(t);
  EXPECT_EQ(BE_Account_GetId(asset), BE_Split_GetAccountId(first));
  // Compares the top four bits of the flags, which must read 1001.
  EXPECT_EQ(0x90000000u, BE_Split_GetRuntimeFlags(first) & 0xF0000000u);
  BE_SPLIT *balancing = BE_Split_List_Next(first);
  ASSERT_NE(nullptr, balancing);
  EXPECT_EQ(BE_Account_GetId(equity), BE_Split_GetAccountId(balancing));
  // The payment of -5 on the bank account needs +5 here for the transaction to sum to zero.
  EXPECT_EQ("5", text(BE_Split_GetAmount(balancing)));
  EXPECT_EQ(0u, BE_Split_GetRuntimeFlags(balancing) & BE_SPLIT_RTFLAGS_ASSIGN_MASK);
}

// The group accounts above a bank's asset account hold its currency, so that the chart's
// branch totals include the money below them; a book whose groups were stored without a
// currency gets it at the next booking.
class BankGroupTest : public StmBookTest {
protected:
  // Unlike addAccount this sets no currency, which is the state the booking has to repair.
  uint32_t addGroup(const char *name, int type, uint32_t parentId) {
    Account a(BE_Account_new());
    BE_Account_SetName(a.get(), name);
    BE_Account_SetType(a.get(), type);
    BE_Account_SetFlags(a.get(), BE_ACCOUNT_FLAGS_PLACEHOLDER);
    BE_Account_SetParentId(a.get(), parentId);
    EXPECT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    return BE_Account_GetId(a.get());
  }
  // The two receipts, 2500 + 550 = 3050, lie on the account below the groups, so both groups must
  // show that sum as their branch total.
  void bookAndExpectGroupsSumTheBranch() {
    ContextBuilder ctx;
    ctx.statements(kFirstBank, {{"20260302", "2500", "Employer", "Salary"}, {"20260303", "550", "Bank", "Refund"}});
    StatementList added(BE_Statement_List_new());
    ASSERT_EQ(0, importContext(ctx.get(), added.get()));
    ASSERT_EQ(0, book(added.get()));
    AccountTree tree(BE_Account_Tree_new());
    ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
    // The stored balances must be in the tree before the branch totals are calculated from them.
    ASSERT_EQ(0, BE_Book_ReadAccountTreeBalances(book_.get(), tree.get()));
    BE_Account_Tree_CalcBranchBalances(tree.get());
    for (const char *path : {"Asset", "Asset/Bank Accounts"}) {
      BE_ACCOUNT *a = BE_Account_Tree_GetByPath(tree.get(), nullptr, path);
      ASSERT_NE(nullptr, a) << path;
      EXPECT_EQ(eurId_, BE_Account_GetPrimaryCommodityId(a)) << path;
      ASSERT_NE(nullptr, BE_Account_GetBranchBalance(a)) << path;
      EXPECT_EQ("3050", text(BE_AccountBalance_GetValue(BE_Account_GetBranchBalance(a)))) << path;
    }
  }
};

// Starts without any groups, so the booking has to make them with the currency already set.
TEST_F(BankGroupTest, GroupsMadeByTheBookingHoldTheCurrency) { bookAndExpectGroupsSumTheBranch(); }

TEST_F(BankGroupTest, GroupsStoredWithoutCurrencyGetItAtTheNextBooking) {
  // The inner call runs first and supplies the id of "Asset" as the parent of "Bank Accounts".
  addGroup("Bank Accounts", BE_AccountType_Bank, addGroup("Asset", BE_AccountType_Asset, 0));
  bookAndExpectGroupsSumTheBranch();
}

// Here the asset account exists already, so the groups must get the currency even though the
// booking has no account to make below them.
TEST_F(BankGroupTest, GroupsAboveAnExistingBankAssetAccountGetItsCurrency) {
  const uint32_t group = addGroup("Bank Accounts", BE_AccountType_Bank, addGroup("Asset", BE_AccountType_Asset, 0));
  Account giro(BE_Account_new());
  BE_Account_SetName(giro.get(), "Giro");
  BE_Account_SetType(giro.get(), BE_AccountType_Bank);
  BE_Account_SetParentId(giro.get(), group);
  // This id ties Giro to the first bank account; without it the account would be just one that
  // happens to have the fitting name.
  BE_Account_SetBankAccountId(giro.get(), firstAccount_);
  BE_Account_SetPrimaryCommodityId(giro.get(), eurId_);
  ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, giro.get(), 1));
  bookAndExpectGroupsSumTheBranch();
}

// Statements in a currency the book lacks are taken out before booking, each currency
// named once; a statement without currency counts as EUR.
TEST_F(StmBookTest, StatementsInUnknownCurrenciesAreTakenOut) {
  const char *currencies[] = {"DEM", "EUR", nullptr, "PLN", "DEM"};
  StatementList list(BE_Statement_List_new());
  for (const char *currency : currencies) {
    Statement st(BE_Statement_new());
    BE_Statement_SetCurrency(st.get(), currency);
    BE_Statement_List_Add(st.release(), list.get());
  }
  StatementList unknown(BE_Statement_List_new());
  velk::StringListPtr codes(VELK_StringList_new());
  // Statements move from the first list to the second and keep their order in both. DEM occurs
  // twice among the statements taken out but once among the codes.
  ASSERT_EQ(0, BE_Statement2Transaction_TakeUnknownCurrencies(book_.get(), list.get(), unknown.get(), codes.get()));
  // A missing currency becomes "(none)", as a std::string must not be built from a null pointer.
  auto currenciesOf = [](BE_STATEMENT_LIST *l) {
    std::vector<std::string> out;
    for (BE_STATEMENT *st = BE_Statement_List_First(l); st; st = BE_Statement_List_Next(st))
      out.push_back(BE_Statement_GetCurrency(st) ? BE_Statement_GetCurrency(st) : "(none)");
    return out;
  };
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ((std::vector<std::string>{"EUR", "(none)"}), currenciesOf(list.get()));
  EXPECT_EQ((std::vector<std::string>{"DEM", "PLN", "DEM"}), currenciesOf(unknown.get()));
  std::vector<std::string> named;
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(codes.get()); e; e = VELK_StringListEntry_Next(e))
    named.push_back(VELK_StringListEntry_Data(e));
  EXPECT_EQ((std::vector<std::string>{"DEM", "PLN"}), named);
}

// A statement counts as booked while a transaction carries its id: one whose booking was
// deleted can be booked again.
TEST_F(StmBookTest, OnlyStatementsWithoutBookingStayToBeBooked) {
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {{"20260302", "2500", "Employer", "Salary"}, {"20260303", "-12.40", "Market", "Food"}});
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), added.get()));
  ASSERT_EQ(0, book(added.get()));
  be::TransactionListPtr transactions(BE_Transaction_List_new());
  ASSERT_EQ(0, BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, transactions.get()));
  uint32_t foodStatement = 0;
  for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get()); t; t = BE_Transaction_List_Next(t))
    if (BE_Transaction_GetMemo(t) && std::string(BE_Transaction_GetMemo(t)) == "Market\nFood") {
      // The statement id is taken from the transaction before its booking is deleted. The memo
      // that identifies it consists of remote name and purpose, joined by a newline.
      foodStatement = BE_Transaction_GetStatementId(t);
      ASSERT_EQ(0, BE_Book_DeleteTransaction(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, t, 1));
    }
  // Guards against a loop that found no such memo, which would leave nothing to check below.
  ASSERT_NE(0u, foodStatement);

  StatementList all(BE_Statement_List_new());
  for (const Statement &st : statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT))
    BE_Statement_List_Add(BE_Statement_dup(st.get()), all.get());
  StatementList booked(BE_Statement_List_new());
  // Moves the booked statement, the salary, to the second list; the food statement stays because
  // no transaction carries its id any more.
  ASSERT_EQ(0, BE_Statement2Transaction_TakeBooked(book_.get(), all.get(), booked.get()));
  ASSERT_EQ(1u, BE_Statement_List_GetCount(all.get()));
  EXPECT_EQ(foodStatement, BE_Statement_GetId(BE_Statement_List_First(all.get())));
  EXPECT_EQ(1u, BE_Statement_List_GetCount(booked.get()));

  // Booked again, it counts as booked.
  ASSERT_EQ(0, book(all.get()));
  StatementList again(BE_Statement_List_new());
  // A copy, so that the earlier list keeps its own statement and the two lists do not own the same
  // one.
  BE_Statement_List_Add(BE_Statement_dup(BE_Statement_List_First(booked.get())), again.get());
  for (const Statement &st : statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT))
    if (BE_Statement_GetId(st.get()) == foodStatement) BE_Statement_List_Add(BE_Statement_dup(st.get()), again.get());
  StatementList bookedNow(BE_Statement_List_new());
  ASSERT_EQ(0, BE_Statement2Transaction_TakeBooked(book_.get(), again.get(), bookedNow.get()));
  EXPECT_EQ(0u, BE_Statement_List_GetCount(again.get()));
  // Salary and food both count as booked now.
  EXPECT_EQ(2u, BE_Statement_List_GetCount(bookedNow.get()));
}

// The first statement of a bank account in another currency than the account's is booked on
// a sub-account in its currency, never on the account of the bank account's own currency.
TEST_F(StmBookTest, AFirstStatementInAnotherCurrencyGoesToASubAccount) {
  Commodity dem(BE_Commodity_new());
  BE_Commodity_SetCode(dem.get(), "DEM");
  BE_Commodity_SetName(dem.get(), "Mark");
  // The currency must be in the book, since the sub-account refers to it by id.
  ASSERT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, dem.get(), 1));
  Statement st(BE_Statement_new());
  Value v = value("250");
  BE_Statement_SetValue(st.get(), v.get());
  BE_Statement_SetCurrency(st.get(), "DEM");
  BE_Statement_SetBankAccountId(st.get(), firstAccount_);
  StatementList list(BE_Statement_List_new());
  BE_Statement_List_Add(st.release(), list.get());
  TransactionList transactions(BE_Transaction_List_new());
  ASSERT_EQ(0, BE_Statement2Transaction_CreateTransactions(book_.get(), list.get(), transactions.get()));
  ASSERT_EQ(0, BE_Statement2Transaction_ImportTransactions(book_.get(), transactions.get()));
  AccountTree tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  // The sub-account is named after the currency's code, DEM, and not after its name, Mark.
  BE_ACCOUNT *sub = BE_Account_Tree_GetByPath(tree.get(), nullptr, "Asset/Bank Accounts/Giro/DEM");
  ASSERT_NE(nullptr, sub);
  EXPECT_EQ(BE_Commodity_GetId(dem.get()), BE_Account_GetPrimaryCommodityId(sub));
  EXPECT_EQ(BE_Account_GetId(sub),
            BE_Split_GetAccountId(BE_Transaction_GetFirstSplit(BE_Transaction_List_First(transactions.get()))));
}

// The first statement is turned into a transaction before the second, which has no amount, ends
// the call. What was made up to then stays in the list.
TEST_F(StmBookTest, StatementWithoutValueStopsTheCall) {
  StatementList list(BE_Statement_List_new());
  // The cast gives both elements the same type; a plain nullptr would keep the compiler from
  // deducing one for the list.
  for (const char *amount : {"-1", static_cast<const char *>(nullptr)}) {
    Statement st(BE_Statement_new());
    Value v = value(amount);
    BE_Statement_SetValue(st.get(), v.get());
    BE_Statement_SetBankAccountId(st.get(), firstAccount_);
    BE_Statement_List_Add(st.release(), list.get());
  }
  TransactionList transactions(BE_Transaction_List_new());
  EXPECT_EQ(VELK_ERROR_BAD_DATA, BE_Statement2Transaction_CreateTransactions(book_.get(), list.get(), transactions.get()));
  EXPECT_EQ(1u, BE_Transaction_List_GetCount(transactions.get()));
}

// What the matcher does with the rules of two accounts.
struct MatchCase {
  // With secondOnOtherAccount unset, both rules belong to account A. An expectedAssign of 0 means
  // that no rule matches, and expectFirstAccount is then not looked at.
  const char *firstRule;
  const char *secondRule;
  bool secondOnOtherAccount;
  uint32_t expectedAssign;
  bool expectFirstAccount;
};

class Matching : public StmBookTest, public ::testing::WithParamInterface<MatchCase> {};

// Books one statement of -9 from "Market" for "Food", runs the matcher on the resulting
// transaction and looks at where its balancing split ends up.
TEST_P(Matching, AssignsTheFirstMatchingAccount) {
  const MatchCase c = GetParam();
  const uint32_t a = addAccount("A", BE_AccountType_Expense);
  const uint32_t b = addAccount("B", BE_AccountType_Expense);
  addRule(a, c.firstRule);
  addRule(c.secondOnOtherAccount ? b : a, c.secondRule);
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {{"20260301", "-9", "Market", "Food"}});
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), added.get()));
  TransactionList transactions(BE_Transaction_List_new());
  ASSERT_EQ(0, BE_Statement2Transaction_CreateTransactions(book_.get(), added.get(), transactions.get()));
  be::RuleListPtr rules(BE_Statement2Transaction_ReadAndPrepareMatchRules(book_.get()));
  BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get());
  const int modified = BE_Statement2Transaction_MatchTransaction(book_.get(), rules.get(), t);
  BE_SPLIT *balancing = BE_Split_List_Next(BE_Transaction_GetFirstSplit(t));
  // The matcher reports 1 exactly when it assigned an account.
  EXPECT_EQ(c.expectedAssign != 0, modified == 1);
  EXPECT_EQ(c.expectedAssign, BE_Split_GetRuntimeFlags(balancing) & BE_SPLIT_RTFLAGS_ASSIGN_MASK);
  if (c.expectedAssign) {
    EXPECT_EQ(c.expectFirstAccount ? a : b, BE_Split_GetAccountId(balancing));
  }
  // The fixed split on the bank account is never moved.
  EXPECT_NE(a, BE_Split_GetAccountId(BE_Transaction_GetFirstSplit(t)));
}

// Two matching rules of one account still give a certain result; matches on two accounts give a
// guess, and the first account is taken. In the third case B alone matches. In the last, "nobody"
// does not fit and -9 is not above 0, so nothing is assigned.
INSTANTIATE_TEST_SUITE_P(
    Cases, Matching,
    ::testing::Values(MatchCase{"remotename\t==\tMarket\n", "purpose\t?contains\tfoo\n", false,
                                BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN, true},
                      MatchCase{"remotename\t==\tMarket\n", "purpose\t?contains\tfoo\n", true,
                                BE_SPLIT_RTFLAGS_ASSIGN_GUESSED, true},
                      MatchCase{"remotename\t==\tnobody\n", "purpose\t?contains\tfood\n", true,
                                BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN, false},
                      MatchCase{"remotename\t==\tnobody\n", "amount\t>\t0\n", true, 0, false}));

TEST_F(StmBookTest, FailureInTheMiddleOfABookingRunLeavesTheBookAsBefore) {
  ContextBuilder ctx;
  ctx.statements(kFirstBank, {{"20260301", "-1"}, {"20260302", "-2"}, {"20260303", "-3"}});
  StatementList added(BE_Statement_List_new());
  ASSERT_EQ(0, importContext(ctx.get(), added.get()));
  TransactionList transactions(BE_Transaction_List_new());
  ASSERT_EQ(0, BE_Statement2Transaction_CreateTransactions(book_.get(), added.get(), transactions.get()));
  // Counted after CreateTransactions, because that call already stores the opening balance with
  // its splits.
  const int transactionsBefore = count(BE_BOOK_TABLE_TYPE_TRANSACTION);
  const int splitsBefore = count(BE_BOOK_TABLE_TYPE_SPLIT);
  const auto balancesBefore = storedBalances();

  // The second transaction books on an account the book does not hold.
  BE_TRANSACTION *second = BE_Transaction_List_Next(BE_Transaction_List_First(transactions.get()));
  BE_Split_SetAccountId(BE_Split_List_Next(BE_Transaction_GetFirstSplit(second)), 99999);
  // The first transaction comes before the bad one, so the counts below would show it if the run
  // were not discarded as a whole.
  EXPECT_LT(BE_Statement2Transaction_ImportTransactions(book_.get(), transactions.get()), 0);

  EXPECT_EQ(transactionsBefore, count(BE_BOOK_TABLE_TYPE_TRANSACTION));
  EXPECT_EQ(splitsBefore, count(BE_BOOK_TABLE_TYPE_SPLIT));
  EXPECT_EQ(balancesBefore, storedBalances());
  // Nothing of the discarded edit sticks to the records.
  EXPECT_EQ(0u, BE_Transaction_GetId(BE_Transaction_List_First(transactions.get())));
}

// In the form "Equity-EUR" seen above, a code of 70 bytes would give 7 + 70 = 77 bytes; 62 of them
// remain.
TEST_F(StmBookTest, AutoEquityNameIsCutTo62Bytes) {
  Commodity c(BE_Commodity_new());
  const std::string code(70, 'X');
  BE_Commodity_SetCode(c.get(), code.c_str());
  ASSERT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
  AccountTree tree(BE_Account_Tree_new());
  BE_ACCOUNT *equity = BE_Statement2Transaction_GetAutoEquityAccount(book_.get(), tree.get(), c.get(), 1);
  ASSERT_NE(nullptr, equity);
  EXPECT_EQ(62u, std::string(BE_Account_GetName(equity)).size());
  // A second call has to find the account in the same tree despite its shortened name, instead of
  // making another.
  EXPECT_EQ(equity, BE_Statement2Transaction_GetAutoEquityAccount(book_.get(), tree.get(), c.get(), 1));
}

}  // namespace
}  // namespace stmtest
