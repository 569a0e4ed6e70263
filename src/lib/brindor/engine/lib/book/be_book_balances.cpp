// Account balances of an account tree (read, computed from the splits, stored) and the
// book's own bank accounts with their booked and noted balances.
#include <strovia/value.h>
#include <strovia/holders.h>

#include "engine/lib/book/be_account.h"
#include "engine/lib/book/be_accountbalance.h"
#include "engine/lib/book/be_bankaccount.h"
#include "engine/lib/book/be_bankbalance.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"
#include "engine/lib/book/be_split.h"

#include <strovia/object.h>
#include <velkano/error.h>

#include <vector>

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

// A split's booking added to its account's balance: the split's id, account, commodity and
// amount (NULL when it has none).
void addSplitToTree(BE_ACCOUNT_TREE *tree, uint32_t splitId, uint32_t accountId, uint32_t commodityId,
                    const STV_VALUE *amount) {
  if (accountId == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Account id in split is 0");
    return;
  }
  BE_ACCOUNT *account = BE_Account_Tree_GetById(tree, accountId);
  if (account == NULL) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "Account not found");
    return;
  }
  // An account's balance sums its splits in its primary commodity; a split in another
  // commodity is a booking of that currency, shown and reported in it, and no fault.
  if (BE_Account_GetPrimaryCommodityId(account) != commodityId) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "Split %u is not in the primary commodity of account %u, not counted", splitId,
                   accountId);
    return;
  }
  if (amount == NULL) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Split %u has no amount, skipped", splitId);
    return;
  }
  STV_Value_AddValue(balanceValueOf(account), amount);
}

// The stored fields of a split that its booking needs, in reading order.
struct SplitSumFields {
  int id = columnIndexOf(BE_Split_CreateColumnList(), "id");
  int accountId = columnIndexOf(BE_Split_CreateColumnList(), "accountId");
  int commodityId = columnIndexOf(BE_Split_CreateColumnList(), "commodityId");
  int amount = columnIndexOf(BE_Split_CreateColumnList(), "amount");
  std::vector<int> all{id, accountId, commodityId, amount};
};

const SplitSumFields &splitSumFields() {
  static const SplitSumFields fields;
  return fields;
}

// One pass over the splits: the tree and one value every amount is read into.
struct SplitSums {
  BE_ACCOUNT_TREE *tree;
  stv::ValuePtr amount{STV_Value_new()};
};

// A split's fields as its record reads them (the low 32 bits of an id); a split whose ids do
// not read is skipped.
int addSplitFields(STV_OBJECT *object, void *user) {
  auto *sums = static_cast<SplitSums *>(user);
  const SplitSumFields &at = splitSumFields();
  int64_t id = 0, accountId = 0, commodityId = 0;
  if (STV_Object_GetFieldInt64(object, at.id, &id) < 0 || STV_Object_GetFieldInt64(object, at.accountId, &accountId) < 0 ||
      STV_Object_GetFieldInt64(object, at.commodityId, &commodityId) < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the account or commodity of a balance (%d)", VELK_ERROR_BAD_DATA);
    return 0;
  }
  const char *text = NULL;
  const bool hasAmount = STV_Object_GetFieldString(object, at.amount, &text) >= 0 && text != NULL &&
                         STV_Value_SetFromString(sums->amount.get(), text) >= 0;
  auto low32 = [](int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v)); };
  addSplitToTree(sums->tree, low32(id), low32(accountId), low32(commodityId), hasAmount ? sums->amount.get() : NULL);
  return 0;
}

// A new list of the balances of a table; NULL (logged) when it cannot be read.
be::BankBalanceListPtr readBankBalances(BE_BOOK *book, int tableType) {
  be::BankBalanceListPtr list(BE_BankBalance_List_new());
  int rv = BE_Book_ReadBankBalanceList(book, tableType, list.get());
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read the bank balances (%d)", rv);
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
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the account balances (%d)", rv);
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
  // Only the fields a booking needs, with one statement: no record is made of a split.
  const std::vector<int> &fields = splitSumFields().all;
  SplitSums sums{tree};
  return walkResult(readQueryFields(book, BE_BOOK_TABLE_TYPE_SPLIT, NULL, fields.data(),
                                    static_cast<uint32_t>(fields.size()), addSplitFields, &sums));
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
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read the bank accounts (%d)", rv);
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
