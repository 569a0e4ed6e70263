// Bank information records and their look-up in the bank data files: the user's folder
// ("bankinfo/<country>.conf" below the layer's folder) first, then the shipped data.
#include <zentavo/bankinfo.h>

#include "banking_internal.h"
#include "builtin_data.h"
#include "common.h"

#include <velkano/error.h>
#include <velkano/logger.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include <cstring>

struct ZV_BANKINFO {
#define ZV_BANKINFO_MEMBER(Name, key) std::string key;
  ZV_BANKINFO_TEXT_FIELDS(ZV_BANKINFO_MEMBER)
#undef ZV_BANKINFO_MEMBER
};

ZV_BANKINFO *ZV_BankInfo_new(void) {
  return new ZV_BANKINFO;
}

void ZV_BankInfo_free(ZV_BANKINFO *info) {
  delete info;
}

ZV_BANKINFO *ZV_BankInfo_dup(const ZV_BANKINFO *info) {
  return info ? new ZV_BANKINFO(*info) : nullptr;
}

#define ZV_DEFINE_BANKINFO_TEXT(Name, key) ZV_DEFINE_TEXT_ACCESSORS(ZV_BankInfo, ZV_BANKINFO, Name, key)
ZV_BANKINFO_TEXT_FIELDS(ZV_DEFINE_BANKINFO_TEXT)
#undef ZV_DEFINE_BANKINFO_TEXT

namespace {

// Two ASCII letters, lower-cased; "" for anything else (the code becomes a file name).
std::string countryCode(const char *country) {
  if (country == nullptr)
    country = "de";
  if (std::strlen(country) != 2)
    return "";
  std::string code;
  for (const char *p = country; *p; p++) {
    char c = *p;
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
    if (c < 'a' || c > 'z')
      return "";
    code += c;
  }
  return code;
}

ZV_BANKINFO *findBank(VELK_DB_NODE *tree, const std::string &country, const char *bankCode) {
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, "bank"); g; g = VELK_DB_FindNextGroup(g, "bank")) {
    if (zv::getText(g, "bankId") != bankCode)
      continue;
    auto info = new ZV_BANKINFO;
    info->country = country;
#define ZV_GET_BANKINFO_TEXT(Name, key) \
  if (std::strcmp(#key, "country") != 0) \
    info->key = zv::getText(g, #key);
    ZV_BANKINFO_TEXT_FIELDS(ZV_GET_BANKINFO_TEXT)
#undef ZV_GET_BANKINFO_TEXT
    return info;
  }
  return nullptr;
}

}  // namespace

ZV_BANKINFO *ZV_Banking_GetBankInfo(const ZV_BANKING *banking, const char *country,
                                    const char *branchId, const char *bankCode) {
  std::string code = countryCode(country);
  if (banking == nullptr || code.empty() || bankCode == nullptr || *bankCode == '\0')
    return nullptr;
  std::string fileName = code + ".conf";
  velk::DbNodePtr user(VELK_DB_Group_new("banks"));
  std::string path = zv::homeFile(banking, "bankinfo/") + fileName;
  int rv = VELK_DB_ReadFile(user.get(), path.c_str(), 0);
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot read bank data \"%s\" (%d)", path.c_str(), rv);
  if (ZV_BANKINFO *info = findBank(user.get(), code, bankCode))
    return info;
  for (const zv::BuiltinText *b = zv::builtinBankTexts; b->fileName; b++) {
    if (fileName != b->fileName)
      continue;
    velk::DbNodePtr shipped(VELK_DB_Group_new("banks"));
    if (VELK_DB_ReadFromString(shipped.get(), b->text, uint32_t(std::strlen(b->text)), 0) == 0)
      return findBank(shipped.get(), code, bankCode);
  }
  return nullptr;
}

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
  if (countryCode(country) != "de" || bankCode == nullptr || *bankCode == '\0' || accountNumber == nullptr ||
      *accountNumber == '\0')
    return ZV_AccountCheck_Undetermined;
  if (!allDigits(bankCode, 8, 8) || !allDigits(accountNumber, 1, 10))
    return ZV_AccountCheck_Invalid;
  zv::BankInfoPtr bank(ZV_Banking_GetBankInfo(banking, country, nullptr, bankCode));
  return bank ? ZV_AccountCheck_Undetermined : ZV_AccountCheck_UnknownBank;
}
