// Own bank accounts updated from the banking layer's account specs: found by banking id,
// else by agreeing bank data; an account already bound to another banking account is never
// re-bound.
#include "engine/lib/statements/be_bankaccount_update.h"

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/statements/be_stm_p.h>
#include <velkano/logger.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

namespace {

// Walks the banking layer's account specs and copies each one's bank data and unique id into the
// own bank account it belongs to. The accounts are read once, inside the edit, so a binding made
// for one spec is seen when the next is looked up. The unique id is tried over the whole list
// first, and bank data only after that. A spec without a match is skipped; no account is made for
// it.
bool isOwn(const BE_BANKACCOUNT *ba) {
  return BE_BankAccount_GetOwnerType(ba) == 0 && BE_BankAccount_GetOwnerId(ba) == 0;
}

BE_BANKACCOUNT *findForSpec(BE_BANKACCOUNT_LIST *accounts, const ZV_ACCOUNTSPEC *spec) {
  const uint32_t uniqueId = ZV_AccountSpec_GetUniqueId(spec);
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts); ba; ba = BE_BankAccount_List_Next(ba))
    if (isOwn(ba) && BE_BankAccount_GetBankingId(ba) == uniqueId) return ba;
  const char *iban = ZV_AccountSpec_GetIban(spec);
  VELK_LOG_INFO(BE_LOGDOMAIN, "Zentavo account %u not assigned, looking further (%s)", uniqueId,
                iban ? iban : "<no iban>");
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts); ba; ba = BE_BankAccount_List_Next(ba)) {
    // A banking id other than 0 belongs to another spec here, because the loop above has already
    // looked for this one. Without this test two specs with similar bank data could take the same
    // account from each other.
    if (!isOwn(ba) || BE_BankAccount_GetBankingId(ba) != 0) continue;
    if (be_stm::bankDataAgree(BE_BankAccount_GetBankCode(ba), BE_BankAccount_GetAccountNumber(ba),
                              BE_BankAccount_GetIban(ba), ZV_AccountSpec_GetBankCode(spec),
                              ZV_AccountSpec_GetAccountNumber(spec), iban)) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Account %u matches Zentavo account %u", BE_BankAccount_GetId(ba), uniqueId);
      return ba;
    }
  }
  return nullptr;
}

}  // namespace

int BE_Book_UpdateBankAccounts(BE_BOOK *book, ZV_BANKING *banking) {
  if (!book || !banking) return 0;
  ZV_ACCOUNTSPEC_LIST *rawSpecs = nullptr;
  int rv = ZV_Banking_GetAccountSpecList(banking, &rawSpecs);
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read the accounts of the banking layer (%d)", rv);
    return rv;
  }
  zv::AccountSpecListPtr specs(rawSpecs);
  be::EditGuard edit(book, 1);
  rv = edit.begin();
  if (rv < 0) return rv;
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  rv = BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the bank accounts (%d)", rv);
    return rv;
  }
  int written = 0;
  for (const ZV_ACCOUNTSPEC *spec = ZV_AccountSpec_List_First(specs.get()); spec; spec = ZV_AccountSpec_List_Next(spec)) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Checking Zentavo account %u", ZV_AccountSpec_GetUniqueId(spec));
    BE_BANKACCOUNT *ba = findForSpec(accounts.get(), spec);
    if (!ba) continue;
    BE_BankAccount_SetAccountNumber(ba, ZV_AccountSpec_GetAccountNumber(spec));
    BE_BankAccount_SetBankCode(ba, ZV_AccountSpec_GetBankCode(spec));
    BE_BankAccount_SetBic(ba, ZV_AccountSpec_GetBic(spec));
    BE_BankAccount_SetIban(ba, ZV_AccountSpec_GetIban(spec));
    // Once the id is stored, the next run finds the account by it in the first loop, even if its
    // IBAN or number has changed by then.
    BE_BankAccount_SetBankingId(ba, ZV_AccountSpec_GetUniqueId(spec));
    // A failed write leaves the account out of the count but does not stop the loop, so the
    // remaining specs still get their turn.
    rv = BE_Book_WriteBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba, 0);
    if (rv < 0)
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the bank account (%d)", rv);
    else
      ++written;
  }
  rv = edit.finish();
  return rv < 0 ? rv : written;
}
