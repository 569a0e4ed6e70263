// Checks of a bank code and account number against the bank directory and the bank's
// check-digit method.
#include "bank_directory.h"
#include "check_methods.h"

#include <velkano/error.h>
#include <zentavo/banking.h>
#include <zentavo/bankinfo.h>
#include <zentavo/holders.h>

#include <cstring>

namespace {
bool allDigits(const char *text, size_t minLength, size_t maxLength) {
  const size_t n = std::strlen(text);
  if (n < minLength || n > maxLength)
    return false;
  for (const char *p = text; *p; p++)
    if (*p < '0' || *p > '9')
      return false;
  return true;
}
}  // namespace

int ZV_Banking_CheckAccount(const ZV_BANKING *banking, const char *country, const char *,
                            const char *bankCode, const char *accountNumber) {
  if (banking == nullptr)
    return VELK_ERROR_INVALID;
  // Only German bank codes and methods are known; an empty field leaves nothing to check.
  if (zv::bankCountry(country) != "de" || bankCode == nullptr || *bankCode == '\0' ||
      accountNumber == nullptr || *accountNumber == '\0')
    return ZV_AccountCheck_Undetermined;
  if (!allDigits(bankCode, 8, 8))
    return ZV_AccountCheck_UnknownBank;
  zv::BankInfoPtr bank(ZV_Banking_GetBankInfo(banking, country, nullptr, bankCode));
  if (!bank)
    return ZV_AccountCheck_UnknownBank;
  if (!allDigits(accountNumber, 1, 10))
    return ZV_AccountCheck_Invalid;
  return zv::checkGermanAccount(ZV_BankInfo_GetCheckMethod(bank.get()), bankCode, accountNumber);
}
