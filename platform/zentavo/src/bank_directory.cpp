// Look-ups in the bank directory: by bank code and by template.
#include "bank_directory.h"

#include "banking_internal.h"
#include "builtin_data.h"
#include "common.h"

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <zentavo/banking.h>
#include <zentavo/bankinfo.h>
#include <zentavo/holders.h>

#include <cstring>
#include <functional>
#include <set>

std::string zv::bankCountry(const char *country) {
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

namespace {

// Calls visit with each bank group of the country's directory, the user's file first, then
// the shipped data, until visit returns false.
void forEachBank(const ZV_BANKING *banking, const std::string &country,
                 const std::function<bool(VELK_DB_NODE *)> &visit) {
  const std::string fileName = country + ".conf";
  velk::DbNodePtr user(VELK_DB_Group_new("banks"));
  const std::string path = zv::homeFile(banking, "bankinfo/") + fileName;
  // A country without a file of the user's is usual: no read, no error logged. A file
  // another user owns or may write is refused (the check says so) and the shipped data
  // answer alone.
  int rv = zv::checkOwnPath(banking, path);
  if (rv == 0)
    rv = VELK_DB_ReadFile(user.get(), path.c_str(), 0);
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND && rv != VELK_ERROR_INVALID)
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot read bank data \"%s\" (%d)", path.c_str(), rv);
  velk::DbNodePtr shipped(VELK_DB_Group_new("banks"));
  for (const zv::BuiltinText *b = zv::builtinBankTexts; b->fileName; b++)
    if (fileName == b->fileName)
      VELK_DB_ReadFromString(shipped.get(), b->text, uint32_t(std::strlen(b->text)), 0);
  for (VELK_DB_NODE *tree : {user.get(), shipped.get()})
    for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, "bank"); g; g = VELK_DB_FindNextGroup(g, "bank"))
      if (!visit(g))
        return;
}

ZV_BANKINFO *bankInfoFrom(VELK_DB_NODE *group, const std::string &country) {
  ZV_BANKINFO *info = ZV_BankInfo_new();
#define ZV_READ_BANKINFO_TEXT(Name, key) ZV_BankInfo_Set##Name(info, zv::getText(group, #key).c_str());
  ZV_BANKINFO_TEXT_FIELDS(ZV_READ_BANKINFO_TEXT)
#undef ZV_READ_BANKINFO_TEXT
  ZV_BankInfo_SetCountry(info, country.c_str());
  return info;
}

// A BIC in the form to compare: upper case without blanks; the primary office "XXX" is left
// out, since an 8-character BIC names the same office.
std::string comparableBic(const char *bic) {
  std::string out;
  for (const char *p = bic; *p; p++) {
    if (*p == ' ')
      continue;
    out += (*p >= 'a' && *p <= 'z') ? char(*p - 'a' + 'A') : *p;
  }
  if (out.size() == 11 && out.compare(8, 3, "XXX") == 0)
    out.resize(8);
  return out;
}

}  // namespace

int ZV_Banking_GetBankDirectoryFile(const ZV_BANKING *banking, const char *country, VELK_BUFFER *buf) {
  const std::string code = zv::bankCountry(country);
  if (banking == nullptr || buf == nullptr || code.empty())
    return VELK_ERROR_INVALID;
  const std::string path = zv::homeFile(banking, "bankinfo/") + code + ".conf";
  VELK_Buffer_AppendString(buf, path.c_str());
  bool any = false;
  forEachBank(banking, code, [&](VELK_DB_NODE *) {
    any = true;
    return false;
  });
  return any ? 1 : 0;
}

ZV_BANKINFO *ZV_Banking_GetBankInfo(const ZV_BANKING *banking, const char *country,
                                    const char *, const char *bankCode) {
  const std::string code = zv::bankCountry(country);
  if (banking == nullptr || code.empty() || bankCode == nullptr || *bankCode == '\0')
    return nullptr;
  ZV_BANKINFO *found = nullptr;
  forEachBank(banking, code, [&](VELK_DB_NODE *g) {
    if (zv::getText(g, "bankId") == bankCode)
      found = bankInfoFrom(g, code);
    return found == nullptr;
  });
  return found;
}

int ZV_Banking_GetBankInfoByTemplate(const ZV_BANKING *banking, const char *country,
                                     const ZV_BANKINFO *tmpl, ZV_BANKINFO_LIST *result) {
  const std::string code = zv::bankCountry(country);
  if (banking == nullptr || tmpl == nullptr || result == nullptr)
    return VELK_ERROR_INVALID;
  const char *bankId = ZV_BankInfo_GetBankId(tmpl);
  const std::string bic = comparableBic(ZV_BankInfo_GetBic(tmpl) ? ZV_BankInfo_GetBic(tmpl) : "");
  if (bankId == nullptr && bic.empty())
    return VELK_ERROR_INVALID;
  if (code.empty())
    return VELK_ERROR_NOT_FOUND;
  // The first entry of a bank code counts, as for ZV_Banking_GetBankInfo: the user's file
  // hides the shipped entry of the same code.
  std::set<std::string> seen;
  unsigned int added = 0;
  forEachBank(banking, code, [&](VELK_DB_NODE *g) {
    const std::string id = zv::getText(g, "bankId");
    if (!seen.insert(id).second)
      return true;
    if ((bankId && id != bankId) || (!bic.empty() && comparableBic(zv::getText(g, "bic").c_str()) != bic))
      return true;
    ZV_BankInfo_List_Add(result, bankInfoFrom(g, code));
    added++;
    return true;
  });
  return added ? 0 : VELK_ERROR_NOT_FOUND;
}
