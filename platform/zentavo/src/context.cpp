// Import/export contexts and account infos: filing transactions under their accounts.
#include "context_internal.h"

#include <velkano/logger.h>

// Holds the accounts of an import or export and files transactions and balances under them. A
// context owns a chain of account infos, and each info owns a transaction list and a balance list.
// A transaction added to a context is matched by its local account keys against the infos in chain
// order, and a new info is appended when none agrees. Readers fetch the first info, step through
// the chain, then ask each info for its transactions by type.
ZV_IMEXPORTER_CONTEXT *ZV_ImExporterContext_new(void) {
  return new ZV_IMEXPORTER_CONTEXT;
}

void ZV_ImExporterContext_free(ZV_IMEXPORTER_CONTEXT *ctx) {
  delete ctx;
}

// Moves the infos over and leaves the emptied src for its owner to free. Account keys are not
// compared here, so the same account may afterwards stand in dst twice.
void ZV_ImExporterContext_AddContext(ZV_IMEXPORTER_CONTEXT *dst, ZV_IMEXPORTER_CONTEXT *src) {
  if (dst == nullptr || src == nullptr || dst == src)
    return;
  dst->infos.takeAll(src->infos);
}

ZV_IMEXPORTER_ACCOUNTINFO *ZV_ImExporterContext_GetFirstAccountInfo(const ZV_IMEXPORTER_CONTEXT *ctx) {
  return ctx ? ctx->infos.first() : nullptr;
}

unsigned int ZV_ImExporterContext_GetAccountInfoCount(const ZV_IMEXPORTER_CONTEXT *ctx) {
  return ctx ? ctx->infos.count() : 0;
}

ZV_IMEXPORTER_ACCOUNTINFO *ZV_ImExporterAccountInfo_List_Next(const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  return info ? info->next : nullptr;
}

namespace {

// The keys an account is recognised by; empty texts and 0 mean "not given".
struct AccountKeys {
  uint32_t accountId;
  std::string iban;
  std::string bankCode;
  std::string accountNumber;

  bool empty() const {
    return accountId == 0 && iban.empty() && bankCode.empty() && accountNumber.empty();
  }
};

// The braces fill AccountKeys by position, so this order must follow the order of its members.
AccountKeys keysOf(const ZV_IMEXPORTER_ACCOUNTINFO &info) {
  return {info.accountId, info.iban, info.bankCode, info.accountNumber};
}

// Every key present on both sides must be equal, and at least one identifying key (id,
// IBAN, account number) must be among them; a bank code alone identifies nothing.
bool agree(const AccountKeys &a, const AccountKeys &b) {
  // Two sides without keys agree, so transactions that name no account gather in one info. A side
  // without keys never agrees with one that has some.
  if (a.empty() || b.empty())
    return a.empty() && b.empty();
  bool identified = false;
  // A key missing on one side is passed over: id 7 against id 0 neither refuses nor identifies,
  // and the later keys decide.
  if (a.accountId != 0 && b.accountId != 0) {
    if (a.accountId != b.accountId)
      return false;
    identified = true;
  }
  if (!a.iban.empty() && !b.iban.empty()) {
    if (!zv::equalsIgnoreCase(a.iban, b.iban))
      return false;
    identified = true;
  }
  // A differing bank code refuses the match, but an equal one leaves identified as it is.
  if (!a.bankCode.empty() && !b.bankCode.empty() && a.bankCode != b.bankCode)
    return false;
  if (!a.accountNumber.empty() && !b.accountNumber.empty()) {
    if (a.accountNumber != b.accountNumber)
      return false;
    identified = true;
  }
  return identified;
}

}  // namespace

// Returns an info that ctx keeps owning, or null without a context. The account type takes no part
// in the match, and an info found keeps the type it has.
ZV_IMEXPORTER_ACCOUNTINFO *ZV_ImExporterContext_GetOrAddAccountInfo(
    ZV_IMEXPORTER_CONTEXT *ctx, uint32_t uniqueAccountId, const char *iban, const char *bankCode,
    const char *accountNumber, int accountType) {
  if (ctx == nullptr)
    return nullptr;
  AccountKeys wanted{uniqueAccountId, iban ? iban : "", bankCode ? bankCode : "",
                     accountNumber ? accountNumber : ""};
  // The first agreeing info wins and is not completed: one known by IBAN alone also takes a
  // transaction with that IBAN and an account number, but the number is not stored in it.
  for (auto &info : ctx->infos)
    if (agree(keysOf(*info), wanted))
      return info.get();
  auto info = std::make_unique<ZV_IMEXPORTER_ACCOUNTINFO>();
  info->accountId = wanted.accountId;
  info->iban = wanted.iban;
  info->bankCode = wanted.bankCode;
  info->accountNumber = wanted.accountNumber;
  info->accountType = accountType;
  return ctx->infos.append(info.release());
}

void ZV_ImExporterContext_AddTransaction(ZV_IMEXPORTER_CONTEXT *ctx, ZV_TRANSACTION *t) {
  if (ctx == nullptr || t == nullptr)
    return;
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(
      ctx, ZV_Transaction_GetUniqueAccountId(t), ZV_Transaction_GetLocalIban(t),
      ZV_Transaction_GetLocalBankCode(t), ZV_Transaction_GetLocalAccountNumber(t), 0);
  ZV_ImExporterAccountInfo_AddTransaction(info, t);
}

// Lookups read the keys afresh from each info, so setting an id here changes which later
// transactions match it.
ZV_DEFINE_FIELD_ACCESSORS(ZV_ImExporterAccountInfo, ZV_IMEXPORTER_ACCOUNTINFO, AccountId, uint32_t, accountId)
ZV_DEFINE_FIELD_GETTER(ZV_ImExporterAccountInfo, ZV_IMEXPORTER_ACCOUNTINFO, AccountType, int, accountType)

#define ZV_DEFINE_INFO_TEXT(Name, key) \
  ZV_DEFINE_TEXT_ACCESSORS(ZV_ImExporterAccountInfo, ZV_IMEXPORTER_ACCOUNTINFO, Name, key)
ZV_ACCOUNTINFO_TEXT_FIELDS(ZV_DEFINE_INFO_TEXT)
#undef ZV_DEFINE_INFO_TEXT

void ZV_ImExporterAccountInfo_AddTransaction(ZV_IMEXPORTER_ACCOUNTINFO *info, ZV_TRANSACTION *t) {
  if (info == nullptr || t == nullptr)
    return;
  // A type of 0 or below counts as not set. It is replaced before filing because readers look
  // transactions up by type.
  if (ZV_Transaction_GetType(t) <= 0)
    ZV_Transaction_SetType(t, ZV_Transaction_TypeStatement);
  if (ZV_Transaction_List_Add(info->transactions.get(), t) != 0)
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Transaction is already in a list, not added");
}

ZV_TRANSACTION *ZV_ImExporterAccountInfo_GetFirstTransaction(const ZV_IMEXPORTER_ACCOUNTINFO *info,
                                                             int type, int subType) {
  return info ? ZV_Transaction_List_FindFirstByType(info->transactions.get(), type, subType) : nullptr;
}

int ZV_ImExporterAccountInfo_GetTransactionCount(const ZV_IMEXPORTER_ACCOUNTINFO *info, int type,
                                                 int subType) {
  // Counts by walking the list, so the cost grows with its length; a null info gives 0.
  int count = 0;
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, type, subType);
       t != nullptr; t = ZV_Transaction_List_FindNextByType(t, type, subType))
    count++;
  return count;
}

// Takes over the balance in either case: without an info to hold it, it is freed here, so the
// caller must not use it afterwards as its own.
void ZV_ImExporterAccountInfo_AddBalance(ZV_IMEXPORTER_ACCOUNTINFO *info, ZV_BALANCE *balance) {
  if (info == nullptr) {
    ZV_Balance_free(balance);
    return;
  }
  ZV_Balance_List_Add(info->balances.get(), balance);
}

ZV_BALANCE_LIST *ZV_ImExporterAccountInfo_GetBalanceList(const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  return info ? info->balances.get() : nullptr;
}
