/*
 * Copies the fields of an online account spec into a new bank account record, which the caller
 * then owns.
 */
#include <dialogs/banking/ff_zvaccountspecs.h>

BE_BANKACCOUNT *ffBankAccountFromSpec(const ZV_ACCOUNTSPEC *spec, FF_SpecIdAs idAs) {
  BE_BANKACCOUNT *ba = BE_BankAccount_new();
  BE_BankAccount_SetAccountName(ba, ZV_AccountSpec_GetAccountName(spec));
  BE_BankAccount_SetAccountNumber(ba, ZV_AccountSpec_GetAccountNumber(spec));
  BE_BankAccount_SetBankCode(ba, ZV_AccountSpec_GetBankCode(spec));
  BE_BankAccount_SetBic(ba, ZV_AccountSpec_GetBic(spec));
  BE_BankAccount_SetIban(ba, ZV_AccountSpec_GetIban(spec));
  if (idAs == FF_SpecIdAs::Id) {
    BE_BankAccount_SetId(ba, ZV_AccountSpec_GetUniqueId(spec));
  } else {
    // In this mode the unique id goes into the banking id, and the record's own id stays as
    // BE_BankAccount_new() left it.
    BE_BankAccount_SetBankName(ba, ZV_AccountSpec_GetBankName(spec));
    BE_BankAccount_SetOwnerName(ba, ZV_AccountSpec_GetOwnerName(spec));
    BE_BankAccount_SetBankingId(ba, ZV_AccountSpec_GetUniqueId(spec));
  }
  return ba;
}
