// Applying composites: the main record, then each sub-object added or written, then the
// sub-objects the old version had and the new one lacks deleted; for transactions the
// account balances follow the change.
#include "engine/lib/book/be_book_apply.h"

#include <strings.h>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book_amounts.h>
#include <engine/lib/book/be_book_jobcodes.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>

#include "engine/lib/book/be_book_family_p.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_references_p.h"

using namespace be_book_detail;

namespace {

using PartnerForms = StoredForms<BE_PARTNER, BE_Partner_toObject, BE_Partner_CreateObject, BE_Partner_GetDbId>;
using AddressForms = StoredForms<BE_ADDRESS, BE_Address_toObject, BE_Address_CreateObject, BE_Address_GetDbId>;
using BankAccountForms = StoredForms<BE_BANKACCOUNT, BE_BankAccount_toObject, BE_BankAccount_CreateObject, BE_BankAccount_GetDbId>;
using RuleForms = StoredForms<BE_RULE, BE_Rule_toObject, BE_Rule_CreateObject, BE_Rule_GetDbId>;
using JobForms = StoredForms<BE_JOB, BE_Job_toObject, BE_Job_CreateObject, BE_Job_GetDbId>;
using ItemForms = StoredForms<BE_ITEM, BE_Item_toObject, BE_Item_CreateObject, BE_Item_GetDbId>;
using TransactionForms = StoredForms<BE_TRANSACTION, BE_Transaction_toObject, BE_Transaction_CreateObject, BE_Transaction_GetDbId>;
using SplitForms = StoredForms<BE_SPLIT, BE_Split_toObject, BE_Split_CreateObject, BE_Split_GetDbId>;

// What the sub-object rule needs of a sub-object family: the list walk, the id, the link to
// the main record and the book's writers.
template <typename R, typename L>
struct SubObjectFamily {
  R *(*first)(const L *);
  R *(*next)(const R *);
  uint32_t (*getId)(const R *);
  void (*link)(R *, uint32_t mainId);
  int (*add)(BE_BOOK *, int, R *, int);
  int (*write)(BE_BOOK *, int, R *, int);
  int (*remove)(BE_BOOK *, int, R *, int);
  int (*unchanged)(BE_BOOK *, int, const R *);
  int (*same)(BE_BOOK *, int, const R *, const R *);
};

// Links a sub-object to its partner by owner type and owner id.
template <typename R, void (*SetOwnerType)(R *, int32_t), void (*SetOwnerId)(R *, uint32_t)>
void ownedByPartner(R *record, uint32_t partnerId) {
  SetOwnerType(record, BE_BOOK_TABLE_TYPE_PARTNER);
  SetOwnerId(record, partnerId);
}

const SubObjectFamily<BE_ADDRESS, BE_ADDRESS_LIST> kPartnerAddresses = {
    BE_Address_List_First, BE_Address_List_Next, BE_Address_GetId,
    ownedByPartner<BE_ADDRESS, BE_Address_SetOwnerType, BE_Address_SetOwnerId>,
    BE_Book_AddAddress, BE_Book_WriteAddress, BE_Book_DeleteAddress,
    AddressForms::unchanged, AddressForms::same};

const SubObjectFamily<BE_BANKACCOUNT, BE_BANKACCOUNT_LIST> kPartnerBankAccounts = {
    BE_BankAccount_List_First, BE_BankAccount_List_Next, BE_BankAccount_GetId,
    ownedByPartner<BE_BANKACCOUNT, BE_BankAccount_SetOwnerType, BE_BankAccount_SetOwnerId>,
    BE_Book_AddBankAccount, BE_Book_WriteBankAccount, BE_Book_DeleteBankAccount,
    BankAccountForms::unchanged, BankAccountForms::same};

const SubObjectFamily<BE_RULE, BE_RULE_LIST> kPartnerRules = {
    BE_Rule_List_First, BE_Rule_List_Next, BE_Rule_GetId,
    ownedByPartner<BE_RULE, BE_Rule_SetOwnerType, BE_Rule_SetOwnerId>,
    BE_Book_AddRule, BE_Book_WriteRule, BE_Book_DeleteRule,
    RuleForms::unchanged, RuleForms::same};

const SubObjectFamily<BE_RULE, BE_RULE_LIST> kAccountRules = {BE_Rule_List_First,
                                                              BE_Rule_List_Next,
                                                              BE_Rule_GetId,
                                                              [](BE_RULE *r, uint32_t accountId) {
                                                                BE_Rule_SetOwnerType(r, BE_BOOK_TABLE_TYPE_ACCOUNT);
                                                                BE_Rule_SetOwnerId(r, accountId);
                                                              },
                                                              BE_Book_AddRule,
                                                              BE_Book_WriteRule,
                                                              BE_Book_DeleteRule,
                                                              RuleForms::unchanged,
                                                              RuleForms::same};

const SubObjectFamily<BE_ITEM, BE_ITEM_LIST> kJobItems = {
    BE_Item_List_First, BE_Item_List_Next, BE_Item_GetId,
    [](BE_ITEM *i, uint32_t jobId) { BE_Item_SetJobId(i, jobId); },
    BE_Book_AddItem, BE_Book_WriteItem, BE_Book_DeleteItem,
    ItemForms::unchanged, ItemForms::same};

// The record of the list (which may be NULL) that carries the id, or NULL.
template <typename R, typename L>
R *listRecordById(R *(*first)(const L *), R *(*next)(const R *), uint32_t (*getId)(const R *),
                  const L *list, uint32_t id) {
  if (list == nullptr)
    return nullptr;
  for (R *r = first(list); r; r = next(r))
    if (getId(r) == id)
      return r;
  return nullptr;
}

template <typename R, typename L>
bool listHoldsId(R *(*first)(const L *), R *(*next)(const R *), uint32_t (*getId)(const R *),
                 const L *list, uint32_t id) {
  return listRecordById(first, next, getId, list, id) != nullptr;
}

// A sub-object the writer read must still be stored as read before the writer changes or
// deletes it: 0, VELK_ERROR_NOT_FOUND when it is gone, STV_ERROR_CHANGED when another writer
// changed it since.
template <typename R, typename L>
int requireUnchanged(BE_BOOK *book, int tableType, const SubObjectFamily<R, L> &family, const R *read) {
  const int rv = family.unchanged(book, tableType, read);
  if (rv == STV_ERROR_CHANGED)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Record %u changed in the book since it was read", family.getId(read));
  return rv;
}

// The sub-object rule. Without a read version every sub-object of the new list is linked and
// stored. With one (the version the writer read before its changes), only what the writer
// changed is stored: new sub-objects added, those that differ from the read version written,
// those the new list lacks deleted. Sub-objects another writer added since stay; one the
// writer changed or deleted that another writer changed since refuses the whole store
// (STV_ERROR_CHANGED); one deleted by both is gone already.
template <typename R, typename L>
int storeSubObjects(BE_BOOK *book, int tableType, const SubObjectFamily<R, L> &family,
                    uint32_t mainId, L *newList, L *readList) {
  if (newList) {
    for (R *r = family.first(newList); r; r = family.next(r)) {
      family.link(r, mainId);
      const uint32_t id = family.getId(r);
      int rv = 0;
      if (id == 0) {
        rv = family.add(book, tableType, r, 0);
      } else if (const R *read = listRecordById(family.first, family.next, family.getId, readList, id)) {
        if (family.same(book, tableType, r, read))
          continue;
        rv = requireUnchanged(book, tableType, family, read);
        if (rv == VELK_ERROR_NOT_FOUND)
          rv = STV_ERROR_CHANGED;
        if (rv == 0)
          rv = family.write(book, tableType, r, 0);
      } else {
        rv = family.write(book, tableType, r, 0);
      }
      if (rv < 0)
        return rv;
    }
  }
  if (readList) {
    for (R *r = family.first(readList); r; r = family.next(r)) {
      uint32_t id = family.getId(r);
      if (id == 0 || listHoldsId(family.first, family.next, family.getId, newList, id))
        continue;
      int rv = requireUnchanged(book, tableType, family, r);
      if (rv == VELK_ERROR_NOT_FOUND)
        continue;
      if (rv == 0)
        rv = family.remove(book, tableType, r, 0);
      if (rv < 0)
        return rv;
    }
  }
  return 0;
}

// The code of a commodity of the book ("EUR"), or its id in words when the book does not
// know it.
std::string commodityCode(BE_BOOK *book, uint32_t id) {
  BE_COMMODITY *read = nullptr;
  if (id != 0 && BE_Book_ReadCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, id, &read) == 0 && read) {
    be::CommodityPtr held(read);
    if (const char *code = BE_Commodity_GetCode(read); code && *code) return code;
  }
  return id == 0 ? std::string("no currency") : "currency " + std::to_string(id);
}

std::string accountPath(const BE_ACCOUNT *account) {
  velk::BufferPtr buf = velk::newBuffer(64);
  BE_Account_PathToBuffer(account, buf.get());
  return std::string(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

std::string amountText(const STV_VALUE *amount) {
  char text[64];
  snprintf(text, sizeof(text), "%.2f", amount ? STV_Value_GetValueAsDouble(amount) : 0.0);
  return text;
}

// Whether the old version held the split (same id) on the same account in the same commodity.
bool heldAlike(const BE_TRANSACTION *old, const BE_SPLIT *split) {
  const BE_SPLIT_LIST *splits = old ? BE_Transaction_GetSplitList(old) : nullptr;
  for (const BE_SPLIT *s = splits ? BE_Split_List_First(splits) : nullptr; s; s = BE_Split_List_Next(s))
    if (BE_Split_GetId(s) == BE_Split_GetId(split))
      return BE_Split_GetAccountId(s) == BE_Split_GetAccountId(split) &&
             BE_Split_GetCommodityId(s) == BE_Split_GetCommodityId(split);
  return false;
}

// Adds (sign > 0) or subtracts the split's amount in the tree. A balance that holds another
// commodity than the split (an account whose commodity was changed after bookings) is
// refused like a split in a foreign commodity, so that no balance sums two commodities.
// A split the book already holds in another commodity than its account's (restored from a
// dump) never counted in the balance: taking it out, or keeping it as the old version (old)
// held it, leaves the balance as it is. A split newly in another commodity (added, or
// changed to it) is refused, its reason in words for the user.
int adjustBalance(BE_BOOK *book, BE_ACCOUNT_TREE *tree, const BE_SPLIT *split, int sign, const BE_TRANSACTION *old) {
  uint32_t accountId = BE_Split_GetAccountId(split);
  uint32_t commodityId = BE_Split_GetCommodityId(split);
  const BE_ACCOUNT *account = BE_Account_Tree_GetById(tree, accountId);
  const BE_ACCOUNTBALANCE *balance = account ? BE_Account_GetBalance(account) : nullptr;
  const uint32_t primary = account ? BE_Account_GetPrimaryCommodityId(account) : 0;
  if (account && BE_Split_GetId(split) != 0 && commodityId != primary &&
      (!balance || BE_AccountBalance_GetCommodityId(balance) == primary) && (sign < 0 || heldAlike(old, split)))
    return 0;
  const STV_VALUE *amount = BE_Split_GetAmount(split);
  if (!account) {
    VELK_Error_SetReasonf(
        "A split of %s names an account the book does not have (id %u). Choose one of the "
        "book's accounts for it.",
        amountText(amount).c_str(), accountId);
  } else if (primary != commodityId) {
    const std::string given = commodityCode(book, commodityId), kept = commodityCode(book, primary);
    VELK_Error_SetReasonf(
        "The split of %s %s cannot be booked on the account \"%s\", which is kept in %s. "
        "Give the amount in %s, or choose an account kept in %s.",
        amountText(amount).c_str(), given.c_str(), accountPath(account).c_str(), kept.c_str(), kept.c_str(),
        given.c_str());
  } else if (balance && BE_AccountBalance_GetCommodityId(balance) != commodityId) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Balance of account %u is held in another commodity", accountId);
    VELK_Error_SetReasonf(
        "The balance of the account \"%s\" is kept in %s, not in its currency %s. Check the "
        "book's database before booking on it.",
        accountPath(account).c_str(), commodityCode(book, BE_AccountBalance_GetCommodityId(balance)).c_str(),
        commodityCode(book, primary).c_str());
    return VELK_ERROR_INVALID;
  }
  if (sign < 0 && amount != nullptr)
    return BE_Account_Tree_SubFromBalance(tree, accountId, amount, commodityId);
  return BE_Account_Tree_AddToBalance(tree, accountId, amount, commodityId);
}

// Each split of the transaction added (sign > 0) or taken out; old: the version the added one
// replaces (NULL: none).
int adjustBalances(BE_BOOK *book, BE_ACCOUNT_TREE *tree, const BE_TRANSACTION *transaction, int sign,
                   const BE_TRANSACTION *old = nullptr) {
  const BE_SPLIT_LIST *splits = transaction ? BE_Transaction_GetSplitList(transaction) : nullptr;
  if (splits == nullptr)
    return 0;
  for (BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s)) {
    int rv = adjustBalance(book, tree, s, sign, old);
    if (rv < 0)
      return rv;
  }
  return 0;
}

// A transaction is stored only when its splits sum to zero in each commodity: 0, else
// VELK_ERROR_BAD_DATA, saying which commodity in the log.
int requireBalanced(BE_BOOK *book, const BE_TRANSACTION *transaction) {
  uint32_t commodityId = 0;
  if (!BE_Transaction_FindUnbalancedCommodity(transaction, &commodityId))
    return 0;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Transaction %u not stored: its splits in commodity %u do not sum to zero",
                 BE_Transaction_GetId(transaction), commodityId);
  const std::string code = commodityCode(book, commodityId);
  VELK_Error_SetReasonf(
      "The splits in %s do not sum to zero. Correct their amounts so that what leaves one "
      "account arrives in another; splits in different currencies each need a counterpart "
      "in their own currency.",
      code.c_str());
  return VELK_ERROR_BAD_DATA;
}

// Steps 3 and 4: the transaction's row when new or modified, then its new or modified splits.
int storeTransaction(BE_BOOK *book, BE_TRANSACTION *transaction) {
  if (BE_Transaction_GetId(transaction) == 0 ||
      (BE_Transaction_GetRuntimeFlags(transaction) & BE_TRANSACTION_RTFLAGS_MODIFIED)) {
    int rv = BE_Transaction_GetId(transaction)
                 ? BE_Book_WriteTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, transaction, 0)
                 : BE_Book_AddTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, transaction, 0);
    if (rv < 0)
      return rv;
    BE_Transaction_SubRuntimeFlags(transaction, BE_TRANSACTION_RTFLAGS_MODIFIED);
  }
  uint32_t transactionId = BE_Transaction_GetId(transaction);
  BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(transaction);
  if (splits == nullptr)
    return 0;
  for (BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s)) {
    if (BE_Split_GetId(s) != 0 && !(BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_MODIFIED))
      continue;
    BE_Split_SetTransactionId(s, transactionId);
    // The account and commodity may have been deleted by another program since they were picked.
    int rv = requireRecordPresent(book, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_TABLE_TYPE_ACCOUNT, BE_Split_GetAccountId(s),
                                  "account");
    if (rv == 0)
      rv = requireRecordPresent(book, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_TABLE_TYPE_COMMODITY,
                                BE_Split_GetCommodityId(s), "commodity");
    if (rv == 0)
      rv = BE_Split_GetId(s) ? BE_Book_WriteSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s, 0)
                             : BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s, 0);
    if (rv < 0)
      return rv;
    BE_Split_SubRuntimeFlags(s, BE_SPLIT_RTFLAGS_MODIFIED);
  }
  return 0;
}

// Steps 5 and 6: stored splits of the old version that the new one lacks, and with no new
// version the old transaction itself after its splits.
int deleteDroppedParts(BE_BOOK *book, BE_TRANSACTION *newTransaction,
                       BE_TRANSACTION *oldTransaction) {
  const BE_SPLIT_LIST *newSplits =
      newTransaction ? BE_Transaction_GetSplitList(newTransaction) : nullptr;
  BE_SPLIT_LIST *oldSplits = BE_Transaction_GetSplitList(oldTransaction);
  if (oldSplits) {
    for (BE_SPLIT *s = BE_Split_List_First(oldSplits); s; s = BE_Split_List_Next(s)) {
      uint32_t id = BE_Split_GetId(s);
      if (id == 0 ||
          listHoldsId(BE_Split_List_First, BE_Split_List_Next, BE_Split_GetId, newSplits, id))
        continue;
      int rv = BE_Book_DeleteSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s, 0);
      if (rv < 0)
        return rv;
    }
  }
  if (newTransaction == nullptr && BE_Transaction_GetId(oldTransaction) != 0)
    return BE_Book_DeleteTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, oldTransaction, 0);
  return 0;
}

// The balance record of the account, created in its primary commodity when it has none.
BE_ACCOUNTBALANCE *balanceOf(BE_ACCOUNT *account) {
  BE_ACCOUNTBALANCE *balance = BE_Account_GetBalance(account);
  if (balance)
    return balance;
  balance = BE_AccountBalance_new();
  BE_AccountBalance_SetAccountId(balance, BE_Account_GetId(account));
  BE_AccountBalance_SetCommodityId(balance, BE_Account_GetPrimaryCommodityId(account));
  BE_Account_SetBalance(account, balance);
  return balance;
}

void applyToOwnBalances(BE_ACCOUNT_TREE *tree, const BE_TRANSACTION *transaction, bool subtract) {
  const BE_SPLIT_LIST *splits = transaction ? BE_Transaction_GetSplitList(transaction) : nullptr;
  if (splits == nullptr)
    return;
  for (BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s)) {
    const STV_VALUE *amount = BE_Split_GetAmount(s);
    uint32_t accountId = BE_Split_GetAccountId(s);
    BE_ACCOUNT *account = accountId ? BE_Account_Tree_GetById(tree, accountId) : nullptr;
    if (amount == nullptr || account == nullptr)
      continue;
    BE_ACCOUNTBALANCE *balance = balanceOf(account);
    if (BE_AccountBalance_GetCommodityId(balance) != BE_Split_GetCommodityId(s)) {
      VELK_LOG_WARN(BE_LOGDOMAIN, "Split %u not in the commodity of account %u, not counted",
                    BE_Split_GetId(s), accountId);
      continue;
    }
    if (BE_AccountBalance_GetValue(balance) == nullptr) {
      stv::ValuePtr zero(STV_Value_new());
      BE_AccountBalance_SetValue(balance, zero.get());
    }
    STV_VALUE *value = BE_AccountBalance_GetValue(balance);
    if (subtract)
      STV_Value_SubValue(value, amount);
    else
      STV_Value_AddValue(value, amount);
    BE_AccountBalance_AddRuntimeFlags(balance, BE_ACCOUNTBALANCE_RTFLAGS_MODIFIED);
  }
}

// The stored version of oldTransaction, with its splits → 0 (stored stays empty for a
// version that was never stored), VELK_ERROR_NOT_FOUND when the transaction is no longer
// stored, or the code of the read.
int readStoredTransaction(BE_BOOK *book, const BE_TRANSACTION *oldTransaction, be::TransactionPtr &stored) {
  const uint32_t id = BE_Transaction_GetId(oldTransaction);
  if (id == 0) return 0;
  BE_TRANSACTION *read = nullptr;
  int rv = BE_Book_ReadTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, id, &read);
  stored.reset(read);
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Transaction %u is no longer stored (%d)", id, rv);
    return rv;
  }
  rv = BE_Book_ReadTransactionSplits(book, stored.get(), BE_BOOK_TABLE_TYPE_SPLIT);
  return rv == VELK_ERROR_NOT_FOUND ? 0 : rv;
}

// Whether the stored transaction is still the version the writer read: the same row and the
// same splits. A version the writer never read from the book (no splits with ids) is taken
// as read.
bool storedAsRead(BE_BOOK *book, const BE_TRANSACTION *stored, const BE_TRANSACTION *read) {
  if (!TransactionForms::same(book, BE_BOOK_TABLE_TYPE_TRANSACTION, stored, read))
    return false;
  const BE_SPLIT_LIST *storedSplits = BE_Transaction_GetSplitList(stored);
  const BE_SPLIT_LIST *readSplits = BE_Transaction_GetSplitList(read);
  size_t storedCount = 0;
  size_t readCount = 0;
  for (BE_SPLIT *s = storedSplits ? BE_Split_List_First(storedSplits) : nullptr; s; s = BE_Split_List_Next(s))
    storedCount++;
  for (BE_SPLIT *s = readSplits ? BE_Split_List_First(readSplits) : nullptr; s; s = BE_Split_List_Next(s)) {
    if (BE_Split_GetId(s) == 0)
      continue;
    readCount++;
    const BE_SPLIT *kept =
        listRecordById(BE_Split_List_First, BE_Split_List_Next, BE_Split_GetId, storedSplits, BE_Split_GetId(s));
    if (kept == nullptr || !SplitForms::same(book, BE_BOOK_TABLE_TYPE_SPLIT, kept, s))
      return false;
  }
  return readCount == storedCount;
}

// Whether two job numbers are the same (ASCII case ignored; none and "" alike).
bool sameJobCode(const char *a, const char *b) {
  return strcasecmp(a ? a : "", b ? b : "") == 0;
}

}  // namespace

int BE_Book_ApplyPartner(BE_BOOK *book, BE_PARTNER *newPartner, BE_PARTNER *oldPartner, int lock) {
  BE_BOOK_ASSERT(book);
  VELK_ASSERT(newPartner);
  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0)
    return rv;
  if (oldPartner && BE_Partner_GetId(oldPartner)) {
    rv = PartnerForms::unchanged(book, BE_BOOK_TABLE_TYPE_PARTNER, oldPartner);
    if (rv < 0)
      return edit.fail(rv == VELK_ERROR_NOT_FOUND ? STV_ERROR_CHANGED : rv);
  }
  rv = BE_Partner_GetId(newPartner)
           ? BE_Book_WritePartner(book, BE_BOOK_TABLE_TYPE_PARTNER, newPartner, 0)
           : BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, newPartner, 0);
  if (rv < 0)
    return edit.fail(rv);
  uint32_t partnerId = BE_Partner_GetId(newPartner);
  rv = storeSubObjects(book, BE_BOOK_TABLE_TYPE_ADDRESS, kPartnerAddresses, partnerId,
                       BE_Partner_GetAddressList(newPartner),
                       oldPartner ? BE_Partner_GetAddressList(oldPartner) : nullptr);
  if (rv < 0)
    return edit.fail(rv);
  rv = storeSubObjects(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, kPartnerBankAccounts, partnerId,
                       BE_Partner_GetBankAccountList(newPartner),
                       oldPartner ? BE_Partner_GetBankAccountList(oldPartner) : nullptr);
  if (rv < 0)
    return edit.fail(rv);
  rv = storeSubObjects(book, BE_BOOK_TABLE_TYPE_PARTNERRULE, kPartnerRules, partnerId,
                       BE_Partner_GetRules(newPartner),
                       oldPartner ? BE_Partner_GetRules(oldPartner) : nullptr);
  if (rv < 0)
    return edit.fail(rv);
  return edit.finish();
}

int BE_Book_ApplyJob(BE_BOOK *book, BE_JOB *newJob, BE_JOB *oldJob, int lock) {
  BE_BOOK_ASSERT(book);
  VELK_ASSERT(newJob);
  // A job is held in the commodity of its items.
  const BE_ITEM_LIST *items = BE_Job_GetItems(newJob);
  const BE_ITEM *firstItem = items ? BE_Item_List_First(items) : nullptr;
  if (firstItem)
    BE_Job_SetCommodityId(newJob, BE_Item_GetCommodityId(firstItem));
  if (int rv = BE_Book_RequireWholeJobAmounts(book, newJob, oldJob); rv < 0)
    return rv;

  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0)
    return rv;
  if (oldJob && BE_Job_GetId(oldJob)) {
    rv = JobForms::unchanged(book, BE_BOOK_TABLE_TYPE_JOB, oldJob);
    if (rv < 0)
      return edit.fail(rv == VELK_ERROR_NOT_FOUND ? STV_ERROR_CHANGED : rv);
  }
  // Checked inside the edit: another program may have stored the same number since. A number
  // the job already had is left as it is (a book may hold two from before this check).
  if (!oldJob || BE_Job_GetType(oldJob) != BE_Job_GetType(newJob) ||
      !sameJobCode(BE_Job_GetCode(oldJob), BE_Job_GetCode(newJob))) {
    rv = BE_Book_RequireFreeJobCode(book, newJob);
    if (rv < 0)
      return edit.fail(rv);
  }
  rv = BE_Job_GetId(newJob) ? BE_Book_WriteJob(book, BE_BOOK_TABLE_TYPE_JOB, newJob, 0)
                            : BE_Book_AddJob(book, BE_BOOK_TABLE_TYPE_JOB, newJob, 0);
  if (rv < 0)
    return edit.fail(rv);
  rv = storeSubObjects(book, BE_BOOK_TABLE_TYPE_ITEM, kJobItems, BE_Job_GetId(newJob),
                       BE_Job_GetItems(newJob), oldJob ? BE_Job_GetItems(oldJob) : nullptr);
  if (rv < 0)
    return edit.fail(rv);
  return edit.finish();
}

int BE_Book_ApplyTransactionWithBalances(BE_BOOK *book, BE_ACCOUNT_TREE *accountTree,
                                         BE_TRANSACTION *newTransaction,
                                         BE_TRANSACTION *oldTransaction, int lock) {
  BE_BOOK_ASSERT(book);
  if (newTransaction) {
    int rv = requireBalanced(book, newTransaction);
    if (rv == 0)
      rv = BE_Book_RequireWholeSplitAmounts(book, newTransaction, oldTransaction);
    if (rv < 0)
      return rv;
  }
  if (accountTree) {
    int rv = adjustBalances(book, accountTree, oldTransaction, -1);
    if (rv == 0) rv = adjustBalances(book, accountTree, newTransaction, +1, oldTransaction);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to adjust the account balances (%d)", rv);
      return rv;
    }
  }

  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0)
    return rv;
  if (newTransaction) {
    rv = storeTransaction(book, newTransaction);
    if (rv < 0)
      return edit.fail(rv);
  }
  if (oldTransaction) {
    rv = deleteDroppedParts(book, newTransaction, oldTransaction);
    if (rv < 0)
      return edit.fail(rv);
  }
  return edit.finish();
}

int BE_Book_ApplyTransaction(BE_BOOK *book, BE_TRANSACTION *newTransaction,
                             BE_TRANSACTION *oldTransaction, int lock) {
  BE_BOOK_ASSERT(book);
  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0)
    return rv;
  // The caller's old version may be stale (another program changed the transaction since it
  // was read): the balances lose what is stored, read inside the edit, and the stored splits
  // the new version lacks go, so that every balance stays the sum of its splits.
  be::TransactionPtr stored;
  if (oldTransaction) {
    rv = readStoredTransaction(book, oldTransaction, stored);
    if (rv == VELK_ERROR_NOT_FOUND) return edit.fail(STV_ERROR_CHANGED);
    if (rv < 0) return edit.fail(rv);
    if (stored && !storedAsRead(book, stored.get(), oldTransaction)) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Transaction %u changed in the book since it was read",
                     BE_Transaction_GetId(oldTransaction));
      return edit.fail(STV_ERROR_CHANGED);
    }
    oldTransaction = stored.get();
  }
  be::AccountTreePtr tree(BE_Account_Tree_new());
  rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  if (rv < 0)
    return edit.fail(rv);
  rv = BE_Book_ReadAccountTreeBalances(book, tree.get());
  if (rv < 0)
    return edit.fail(rv);
  rv = BE_Book_ApplyTransactionWithBalances(book, tree.get(), newTransaction, oldTransaction, 0);
  if (rv < 0)
    return edit.fail(rv);
  rv = BE_Book_WriteAccountTreeBalances(book, tree.get(), 0);
  if (rv < 0)
    return edit.fail(rv);
  return edit.finish();
}

int BE_Book_ApplyTransactionToAccountTree(BE_BOOK *book, BE_TRANSACTION *newTransaction,
                                          BE_TRANSACTION *oldTransaction,
                                          BE_ACCOUNT_TREE *accountTree) {
  (void)book;
  applyToOwnBalances(accountTree, oldTransaction, true);
  applyToOwnBalances(accountTree, newTransaction, false);
  return 0;
}

int BE_Book_ApplyAccountRules(BE_BOOK *book, uint32_t accountId, BE_RULE_LIST *newRules, BE_RULE_LIST *oldRules,
                              int lock) {
  BE_BOOK_ASSERT(book);
  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0) return rv;
  rv = storeSubObjects(book, BE_BOOK_TABLE_TYPE_RULE, kAccountRules, accountId, newRules, oldRules);
  if (rv < 0) return edit.fail(rv);
  return edit.finish();
}

int BE_Book_ApplyStatementStatus(BE_BOOK *book, int tableType, const BE_STATEMENT *base, int status, int lock) {
  BE_BOOK_ASSERT(book);
  VELK_ASSERT(base);
  if (BE_Statement_GetId(base) == 0) return VELK_ERROR_INVALID;
  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0) return rv;
  BE_STATEMENT *read = nullptr;
  rv = BE_Book_ReadStatement(book, tableType, BE_Statement_GetId(base), &read);
  be::StatementPtr stored(read);
  if (rv >= 0 && !stored) rv = VELK_ERROR_NOT_FOUND;
  if (rv < 0) return edit.fail(rv);
  if (BE_Statement_GetStatus(stored.get()) != BE_Statement_GetStatus(base)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Statement %u changed its status in the book since it was read",
                   BE_Statement_GetId(base));
    return edit.fail(STV_ERROR_CHANGED);
  }
  BE_Statement_SetStatus(stored.get(), status);
  rv = BE_Book_WriteStatement(book, tableType, stored.get(), 0);
  if (rv < 0) return edit.fail(rv);
  return edit.finish();
}
