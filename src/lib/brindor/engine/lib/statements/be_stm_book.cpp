// Transactions made from statements, and their storing with the account balances.
#include "engine/lib/statements/be_stm_book.h"

#include <set>
#include <string>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <engine/lib/statements/be_stm_book_p.h>
#include <engine/lib/statements/be_stm_import.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/value.h>
#include <velkano/gui.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>
#include <strovia/holders.h>

namespace {

using be_stm::hasText;

// Turns statements into balanced transactions and stores these with the account balances, in two
// separate steps. The first gives each statement a split on its bank's asset account and a counter
// split on a category's or an equity account; it makes missing accounts in the book, but the
// transactions go only into the caller's list. The second writes such a list and the balances in
// one edit. Two more functions move statements that are already booked, or whose currency the book
// does not know, into lists of their own.
constexpr int kMaxCommodities = 16;

// Read once per run and passed to the booking of each statement, so they all look for accounts in
// the same tree.
struct BookingSets {
  be::AccountTreePtr tree{BE_Account_Tree_new()};
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  be::BankAccountListPtr bankAccounts{BE_BankAccount_List_new()};
};

// The first read that fails skips the ones after it, and its code is returned.
// VELK_ERROR_NOT_FOUND is not excepted here.
int readBookingSets(BE_BOOK *book, BookingSets &sets) {
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, sets.tree.get());
  if (rv >= 0) rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, sets.commodities.get());
  if (rv >= 0) rv = BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, sets.bankAccounts.get());
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the bank accounts (%d)", rv);
  return rv;
}

// The remote name comes first, then the purpose on a new line, or the info text when there is no
// purpose. "Shop" and "Invoice 12" give two lines; with a single part there is no line break, and
// with none the memo is not set.
void setMemo(BE_TRANSACTION *t, const BE_STATEMENT *st) {
  std::string memo;
  if (hasText(BE_Statement_GetRemoteName(st))) memo = BE_Statement_GetRemoteName(st);
  const char *text = hasText(BE_Statement_GetPurpose(st)) ? BE_Statement_GetPurpose(st) : BE_Statement_GetInfoText(st);
  if (hasText(text)) {
    if (!memo.empty()) memo += "\n";
    memo += text;
  }
  if (!memo.empty()) BE_Transaction_SetMemo(t, memo.c_str());
}

// The currency a statement is booked in: a statement without one counts as EUR.
const char *bookingCurrency(const BE_STATEMENT *st) {
  return hasText(BE_Statement_GetCurrency(st)) ? BE_Statement_GetCurrency(st) : "EUR";
}

// The split of the statement's value on the asset account of its bank account.
int setFirstSplit(BE_BOOK *book, BookingSets &sets, BE_TRANSACTION *t) {
  const BE_STATEMENT *st = BE_Transaction_GetStatement(t);
  VELK_ASSERT(st);
  if (!BE_Statement_GetValue(st)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No value");
    return VELK_ERROR_BAD_DATA;
  }
  be::SplitPtr split(BE_Split_new());
  BE_Split_SetAmount(split.get(), BE_Statement_GetValue(st));
  const char *currency = bookingCurrency(st);
  // An unknown currency is logged but does not end the booking: the split's commodity id stays 0
  // and is filled in from the asset account further down.
  const BE_COMMODITY *commodity = be_stm::commodityByCodeOrSymbol(sets.commodities.get(), currency);
  if (commodity)
    BE_Split_SetCommodityId(split.get(), BE_Commodity_GetId(commodity));
  else
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unknown commodity [%s]", currency);

  const uint32_t bankAccountId = BE_Statement_GetBankAccountId(st);
  if (bankAccountId == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No bank account assigned to transaction");
    return VELK_ERROR_BAD_DATA;
  }
  const BE_BANKACCOUNT *bankAccount = BE_BankAccount_List_GetById(sets.bankAccounts.get(), bankAccountId);
  if (!bankAccount) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bank account %08x not found", bankAccountId);
    return VELK_ERROR_BAD_DATA;
  }
  BE_ACCOUNT *account = be_stm::getBankAssetAccount(book, sets.tree.get(), sets.commodities.get(), bankAccount,
                                                    BE_Split_GetCommodityId(split.get()), 0);
  if (!account) return VELK_ERROR_BAD_DATA;
  BE_Split_SetAccountId(split.get(), BE_Account_GetId(account));
  // The fallback for an unknown currency. The amount is taken over as it is, without conversion,
  // as an amount in the account's primary commodity.
  if (BE_Split_GetCommodityId(split.get()) == 0)
    BE_Split_SetCommodityId(split.get(), BE_Account_GetPrimaryCommodityId(account));
  BE_Split_AddRuntimeFlags(split.get(), BE_SPLIT_RTFLAGS_FIXED | BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN);
  // From here the transaction owns the split. The failing returns above leave it with its holder,
  // which frees it.
  BE_Transaction_AddSplit(t, split.release());
  return 0;
}

// A split of minus the transaction's sum in the commodity on accountId, or NULL.
be::SplitPtr balancingSplit(const BE_TRANSACTION *t, uint32_t commodityId, uint32_t accountId, uint32_t rtFlags) {
  // A sum of 50 in the commodity gives a split of -50, which brings the transaction to 0 in that
  // commodity. The sum is held by this function, so it can be negated in place.
  stv::ValuePtr sum(BE_Transaction_CalculateSum(t, commodityId));
  if (!sum) return nullptr;
  STV_Value_Negate(sum.get());
  be::SplitPtr split(BE_Split_new());
  BE_Split_SetAmount(split.get(), sum.get());
  BE_Split_SetCommodityId(split.get(), commodityId);
  BE_Split_SetAccountId(split.get(), accountId);
  BE_Split_AddRuntimeFlags(split.get(), rtFlags);
  return split;
}

// The balancing split on the category's account, else one per commodity on its automatic
// equity account.
int setMissingSplit(BE_BOOK *book, BookingSets &sets, BE_TRANSACTION *t) {
  uint32_t commodityIds[kMaxCommodities];
  // The transaction holds only the first split at this point, so the commodities found are those
  // that still need a counter split.
  const int count = BE_Transaction_SampleCommodities(t, commodityIds, kMaxCommodities);
  const BE_STATEMENT *st = BE_Transaction_GetStatement(t);
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Checking category");
  // A category leads to one account, so it is used only when there is a single commodity to
  // balance. If its account cannot be had, that is logged and the equity accounts below take over,
  // so the statement is still booked.
  if (count == 1 && st && hasText(BE_Statement_GetCategory(st))) {
    const char *category = BE_Statement_GetCategory(st);
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "Looking for category [%s]", category);
    BE_ACCOUNT *account = nullptr;
    if (BE_StatementImport_GetAccountForCategory(book, category, sets.tree.get(), commodityIds[0], &account, 0) >= 0) {
      be::SplitPtr split = balancingSplit(t, commodityIds[0], BE_Account_GetId(account), BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN);
      if (split) {
        BE_Transaction_AddSplit(t, split.release());
        return 0;
      }
    }
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not get account for category [%s]", category);
  }
  // Amounts in different commodities cannot offset each other, so each one gets its own split. The
  // ids were sampled before the loop, and the splits added here do not change what it runs over.
  for (int i = 0; i < count; ++i) {
    const BE_COMMODITY *commodity = BE_Commodity_List_GetById(sets.commodities.get(), commodityIds[i]);
    BE_ACCOUNT *equity =
        commodity ? BE_Statement2Transaction_GetAutoEquityAccount(book, sets.tree.get(), commodity, 0) : nullptr;
    be::SplitPtr split = equity ? balancingSplit(t, commodityIds[i], BE_Account_GetId(equity), 0) : nullptr;
    if (!split) return VELK_ERROR_GENERIC;
    BE_Transaction_AddSplit(t, split.release());
  }
  return 0;
}

// After a discarded edit the transactions must not keep the ids it gave them, or a later
// store would take them for stored records.
void forgetIds(BE_TRANSACTION_LIST *transactions) {
  for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions); t; t = BE_Transaction_List_Next(t)) {
    // The transaction and its splits are reset together; a split left with its old transaction id
    // would point to a record that the discarded edit has taken away.
    BE_Transaction_SetId(t, 0);
    BE_Transaction_SetDbId(t, 0);
    BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t);
    for (BE_SPLIT *s = splits ? BE_Split_List_First(splits) : nullptr; s; s = BE_Split_List_Next(s)) {
      BE_Split_SetId(s, 0);
      BE_Split_SetDbId(s, 0);
      BE_Split_SetTransactionId(s, 0);
    }
  }
}

// The balances add up in the tree while the transactions are applied and are written once, after
// the last of them. At the first failure the transactions before it are already in the edit, so
// the caller has to discard it.
int applyAll(BE_BOOK *book, BE_ACCOUNT_TREE *tree, BE_TRANSACTION_LIST *transactions) {
  for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions); t; t = BE_Transaction_List_Next(t)) {
    int rv = BE_Book_ApplyTransactionWithBalances(book, tree, t, nullptr, 0);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to store the transaction with its balances (%d)", rv);
      return rv;
    }
  }
  int rv = BE_Book_WriteAccountTreeBalances(book, tree, 0);
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the account balances (%d)", rv);
  return rv;
}

}  // namespace

int BE_Statement2Transaction_CreateTransactions(BE_BOOK *book, BE_STATEMENT_LIST *statements,
                                                BE_TRANSACTION_LIST *transactions) {
  // The accounts the bookings need (a bank's asset account, an automatic equity account, a
  // category's account) are looked for and made in one edit: another program making the same
  // one meanwhile waits, and this one then finds it instead of making a second.
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) return rv;
  BookingSets sets;
  rv = readBookingSets(book, sets);
  if (rv < 0) return edit.fail(rv);
  for (BE_STATEMENT *st = BE_Statement_List_First(statements); st; st = BE_Statement_List_Next(st)) {
    be::TransactionPtr t(BE_Transaction_new());
    // The statement stays in the caller's list and is held by the transaction as well, so its use
    // count is raised before it is handed over.
    BE_Statement_Attach(st);
    BE_Transaction_SetStatement(t.get(), st);
    // BE_Statement2Transaction_TakeBooked recognises a booked statement by this id in the stored
    // transactions.
    BE_Transaction_SetStatementId(t.get(), BE_Statement_GetId(st));
    BE_Transaction_SetDate(t.get(), BE_Statement_GetDate(st));
    BE_Transaction_AddRuntimeFlags(t.get(), BE_TRANSACTION_RTFLAGS_IMPORTED | BE_TRANSACTION_RTFLAGS_NEW);
    setMemo(t.get(), st);
    // The order matters: setMissingSplit balances what is already in the transaction, so the first
    // split has to be there. Both read the statement from the transaction, which is why it is set
    // above.
    rv = setFirstSplit(book, sets, t.get());
    if (rv >= 0) rv = setMissingSplit(book, sets, t.get());
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to set the counter split of the transaction (%d)", rv);
      // The accounts made for the transactions before it are kept with them.
      const int kept = edit.finish();
      // If the edit itself could not be finished, that error is returned in place of the
      // statement's. The failing transaction is freed with its holder, while those made before it
      // stay in the caller's list.
      return kept < 0 ? kept : rv;
    }
    BE_Transaction_List_Add(t.release(), transactions);
  }
  return edit.finish();
}

int BE_Statement2Transaction_TakeUnknownCurrencies(BE_BOOK *book, BE_STATEMENT_LIST *statements,
                                                   BE_STATEMENT_LIST *unknown, VELK_STRINGLIST *codes) {
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the currencies (%d)", rv);
    return rv;
  }
  BE_STATEMENT *next = nullptr;
  for (BE_STATEMENT *st = BE_Statement_List_First(statements); st; st = next) {
    // Fetched before the statement is moved, because adding it to the other list changes what
    // comes after it. Statements that stay keep their order.
    next = BE_Statement_List_Next(st);
    // The same currency rule and lookup as in setFirstSplit, so a statement without a currency is
    // moved out too when the book has no EUR.
    const char *currency = bookingCurrency(st);
    if (be_stm::commodityByCodeOrSymbol(commodities.get(), currency)) continue;
    VELK_StringList_AppendString(codes, currency, 0, 1);
    BE_Statement_List_Del(st);
    BE_Statement_List_Add(st, unknown);
  }
  return 0;
}

int BE_Statement2Transaction_TakeBooked(BE_BOOK *book, BE_STATEMENT_LIST *statements, BE_STATEMENT_LIST *booked) {
  be::TransactionListPtr transactions(BE_Transaction_List_new());
  int rv = BE_Book_ReadTransactionList(book, BE_BOOK_TABLE_TYPE_TRANSACTION, transactions.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the transactions (%d)", rv);
    return rv;
  }
  // The ids are collected in one pass over the transactions, so each statement then needs only a
  // lookup in the set and not a search through all of them.
  std::set<uint32_t> bookedIds;
  // Id 0 means that a transaction has no statement. Kept in the set, it would make statements
  // without an id of their own look booked.
  for (const BE_TRANSACTION *t = BE_Transaction_List_First(transactions.get()); t; t = BE_Transaction_List_Next(t))
    if (BE_Transaction_GetStatementId(t) != 0) bookedIds.insert(BE_Transaction_GetStatementId(t));
  BE_STATEMENT *next = nullptr;
  for (BE_STATEMENT *st = BE_Statement_List_First(statements); st; st = next) {
    next = BE_Statement_List_Next(st);
    if (bookedIds.count(BE_Statement_GetId(st)) == 0) continue;
    BE_Statement_List_Del(st);
    BE_Statement_List_Add(st, booked);
  }
  return 0;
}

int BE_Statement2Transaction_ImportTransactions(BE_BOOK *book, BE_TRANSACTION_LIST *transactions) {
  // The tree must carry the stored balances: the bookings are added to them and the sums
  // written back, replacing the stored rows rather than adding new ones.
  be::AccountTreePtr tree(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  if (rv >= 0) rv = BE_Book_ReadAccountTreeBalances(book, tree.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the account balances (%d)", rv);
    return rv;
  }
  be::EditGuard edit(book, 1);
  rv = edit.begin();
  if (rv < 0) {
    VELK_Gui_ProgressLog2(0, VELK_LoggerLevel_Error, be_stm::tr("Error locking database (%d)"), rv);
    return rv;
  }
  rv = applyAll(book, tree.get(), transactions);
  if (rv >= 0) rv = edit.finish();
  if (rv < 0) {
    // Reached after a failed store as well as a failed finish(). The edit is dropped first and the
    // ids are cleared after it, so the caller's list can be handed in again.
    edit.abort();
    forgetIds(transactions);
  }
  return rv;
}
