// Account balances of an account tree (read, computed from the splits, stored) and the
// book's own bank accounts with their booked and noted balances.
#include <strovia/value.h>
#include <strovia/holders.h>

#include "engine/lib/book/be_account.h"
#include "engine/lib/book/be_accountbalance.h"
#include "engine/lib/book/be_bankaccount.h"
#include "engine/lib/book/be_bankbalance.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_split.h"

using namespace be_book_detail;

namespace {

// The account's own balance, made when it has none; a balance without value starts at zero.
STV_VALUE *balanceValueOf(BE_ACCOUNT *account) {
  BE_ACCOUNTBALANCE *balance = BE_Account_GetBalance(account);
  if (balance == NULL) {
    balance = BE_AccountBalance_new();
    BE_AccountBalance_SetCommodityId(balance, BE_Account_GetPrimaryCommodityId(account));
    BE_AccountBalance_SetAccountId(balance, BE_Account_GetId(account));
    BE_Account_SetBalance(account, balance);
  }
  if (BE_AccountBalance_GetValue(balance) == NULL) {
    stv::ValuePtr zero(STV_Value_new());
    BE_AccountBalance_SetValue(balance, zero.get());
  }
  return BE_AccountBalance_GetValue(balance);
}

void addSplitToTree(BE_ACCOUNT_TREE *tree, const BE_SPLIT *split) {
  uint32_t accountId = BE_Split_GetAccountId(split);
  if (accountId == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Account id in split is 0");
    return;
  }
  BE_ACCOUNT *account = BE_Account_Tree_GetById(tree, accountId);
  if (account == NULL) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Account not found");
    return;
  }
  if (BE_Account_GetPrimaryCommodityId(account) != BE_Split_GetCommodityId(split)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Split is not in primary commodity of the account");
    return;
  }
  const STV_VALUE *amount = BE_Split_GetAmount(split);
  if (amount == NULL) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Split %u has no amount, skipped", BE_Split_GetId(split));
    return;
  }
  STV_Value_AddValue(balanceValueOf(account), amount);
}

void *addSplitObject(BE_BOOK *book, int tableType, STV_OBJECT *object, void *userData) {
  (void)book;
  (void)tableType;
  BE_SPLIT *raw = NULL;
  int rv = BE_Split_fromObject(object, &raw);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return NULL;
  }
  be::SplitPtr split(raw);
  addSplitToTree(static_cast<BE_ACCOUNT_TREE *>(userData), split.get());
  return NULL;
}

// A new list of the balances of a table; NULL (logged) when it cannot be read.
be::BankBalanceListPtr readBankBalances(BE_BOOK *book, int tableType) {
  be::BankBalanceListPtr list(BE_BankBalance_List_new());
  int rv = BE_Book_ReadBankBalanceList(book, tableType, list.get());
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "here (%d)", rv);
    list.reset();
  }
  return list;
}

// Takes the first balance of the bank account out of the list, or NULL.
BE_BANKBALANCE *takeBalanceOf(BE_BANKBALANCE_LIST *list, uint32_t bankAccountId) {
  if (list == NULL)
    return NULL;
  BE_BANKBALANCE *balance = BE_BankBalance_List_GetByAccountId(list, bankAccountId);
  if (balance)
    BE_BankBalance_List_Del(balance);
  return balance;
}

}  // namespace

int BE_Book_ReadAccountTreeBalances(BE_BOOK *book, BE_ACCOUNT_TREE *tree) {
  be::AccountBalanceListPtr list(BE_AccountBalance_List_new());
  int rv = BE_Book_ReadAccountBalanceList(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, list.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  for (BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(list.get()); b;
       b = BE_AccountBalance_List_Next(b)) {
    uint32_t accountId = BE_AccountBalance_GetAccountId(b);
    BE_ACCOUNT *account = accountId ? BE_Account_Tree_GetById(tree, accountId) : NULL;
    if (account)
      BE_Account_SetBalance(account, BE_AccountBalance_dup(b));
  }
  return 0;
}

int BE_Book_CalcAccountTreeBalances(BE_BOOK *book, BE_ACCOUNT_TREE *tree) {
  return walkResult(BE_Book_ForEveryQueryObject(book, BE_BOOK_TABLE_TYPE_SPLIT, 0, NULL,
                                                addSplitObject, tree, NULL));
}

int BE_Book_WriteAccountTreeBalances(BE_BOOK *book, BE_ACCOUNT_TREE *tree, int lock) {
  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0)
    return rv;
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetBelow(a)) {
    BE_ACCOUNTBALANCE *balance = BE_Account_GetBalance(a);
    if (balance == NULL)
      continue;
    BE_AccountBalance_SetAccountId(balance, BE_Account_GetId(a));
    if (BE_AccountBalance_GetId(balance) != 0)
      rv = BE_Book_WriteAccountBalance(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, balance, 0);
    else
      rv = BE_Book_AddAccountBalance(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, balance, 0);
    if (rv < 0)
      return edit.fail(rv);
  }
  return edit.finish();
}

BE_BANKACCOUNT_LIST *BE_Book_ReadBankAccountsWithBalances(BE_BOOK *book, int bankAccountTableType,
                                                          int bookedBalanceTableType,
                                                          int notedBalanceTableType) {
  be::BankBalanceListPtr noted = readBankBalances(book, notedBalanceTableType);
  be::BankBalanceListPtr booked = readBankBalances(book, bookedBalanceTableType);
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  int rv = BE_Book_ReadBankAccountList(book, bankAccountTableType, accounts.get());
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "here (%d)", rv);
    return NULL;
  }
  BE_BANKACCOUNT *next = NULL;
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get()); ba; ba = next) {
    next = BE_BankAccount_List_Next(ba);
    // Bank accounts of partners are not the book's own.
    if (BE_BankAccount_GetOwnerType(ba) != 0 || BE_BankAccount_GetOwnerId(ba) != 0) {
      BE_BankAccount_List_Del(ba);
      BE_BankAccount_free(ba);
      continue;
    }
    uint32_t id = BE_BankAccount_GetId(ba);
    if (BE_BANKBALANCE *b = takeBalanceOf(booked.get(), id))
      BE_BankAccount_SetBookedBalance(ba, b);
    if (BE_BANKBALANCE *b = takeBalanceOf(noted.get(), id))
      BE_BankAccount_SetNotedBalance(ba, b);
  }
  if (BE_BankAccount_List_GetCount(accounts.get()) == 0)
    return NULL;
  return accounts.release();
}
