// Shared helpers of statement processing: text tests, banking amounts, quoted query texts
// and the discarded-unless-committed edit.
#include "engine/lib/statements/be_stm_p.h"

#include <strovia/query.h>
#include <strovia/value.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>
#include <zentavo/value.h>

#include <string>
#include <utility>

namespace be_stm {

namespace {
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
}  // namespace

size_t utf8CutLength(const char *text, size_t len, size_t maxBytes) {
  if (len <= maxBytes) return len;
  size_t cut = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the character cut apart.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

const char *tr(const char *key) { return VELK_I18N_Translate("brindor", key); }

bool equalNoCase(const char *a, const char *b) {
  if (!a) a = "";
  if (!b) b = "";
  for (; *a && *b; ++a, ++b)
    if (lowerAscii(*a) != lowerAscii(*b)) return false;
  return *a == *b;
}

const char *skipBlanksAndZeros(const char *s) {
  if (!s) return "";
  while (*s && static_cast<unsigned char>(*s) <= 32) ++s;
  return skipZeros(s);
}

const char *skipZeros(const char *s) {
  if (!s) return "";
  while (*s == '0') ++s;
  return s;
}

namespace {

// What identifies an account: its IBAN, and its bank code with account number (leading
// blanks and zeros skipped), read from a German or Austrian IBAN when not given.
struct AccountIdentity {
  std::string iban;
  std::string bankCode;
  std::string number;
  std::string ibanBankCode;  // from a German or Austrian IBAN
  std::string ibanNumber;
};

std::string compactUpper(const char *text) {
  std::string out;
  for (const char *p = text ? text : ""; *p; ++p)
    if (*p != ' ') out += (*p >= 'a' && *p <= 'z') ? static_cast<char>(*p - ('a' - 'A')) : *p;
  return out;
}

AccountIdentity identityOf(const char *bankCode, const char *number, const char *iban) {
  AccountIdentity id;
  id.iban = compactUpper(iban);
  id.bankCode = compactUpper(skipBlanksAndZeros(bankCode));
  id.number = compactUpper(skipBlanksAndZeros(number));
  // DE: 8 digits bank code, 10 digits account number; AT: 5 and 11.
  const bool de = id.iban.size() == 22 && id.iban.compare(0, 2, "DE") == 0;
  const bool at = id.iban.size() == 20 && id.iban.compare(0, 2, "AT") == 0;
  if (de || at) {
    const size_t codeLength = de ? 8 : 5;
    id.ibanBankCode = skipZeros(id.iban.substr(4, codeLength).c_str());
    id.ibanNumber = skipZeros(id.iban.substr(4 + codeLength).c_str());
  }
  return id;
}

// The bank code and account number of an account: its own, else the ones its IBAN holds;
// empty when it has neither.
std::pair<std::string, std::string> pairOf(const AccountIdentity &id) {
  if (!id.bankCode.empty() && !id.number.empty()) return {id.bankCode, id.number};
  if (!id.ibanBankCode.empty() && !id.ibanNumber.empty()) return {id.ibanBankCode, id.ibanNumber};
  return {};
}

}  // namespace

bool bankDataAgree(const char *bankCodeA, const char *numberA, const char *ibanA, const char *bankCodeB,
                   const char *numberB, const char *ibanB) {
  const AccountIdentity a = identityOf(bankCodeA, numberA, ibanA);
  const AccountIdentity b = identityOf(bankCodeB, numberB, ibanB);
  bool agree = false;
  if (!a.iban.empty() && !b.iban.empty()) {
    if (a.iban != b.iban) return false;
    agree = true;
  }
  const auto pairA = pairOf(a);
  const auto pairB = pairOf(b);
  if (!pairA.first.empty() && !pairB.first.empty()) {
    if (pairA != pairB) return false;
    agree = true;
  }
  // Only an account number (camt "Othr/Id", Swiss and Dutch files): it may be the other
  // side's account number or its IBAN.
  if (b.iban.empty() && b.bankCode.empty() && !b.number.empty())
    agree = agree || b.number == a.number || b.number == a.ibanNumber || b.number == a.iban;
  return agree;
}

STV_VALUE *valueFromBanking(const ZV_VALUE *value) {
  if (!value) return nullptr;
  // Through the exact text, which both layers share; the currency is not part of it.
  velk::BufferPtr text = newBuffer();
  if (ZV_Value_toString(value, text.get()) < 0) return nullptr;
  return STV_Value_fromString(VELK_Buffer_GetStart(text.get()));
}

std::string queryWithText(const char *prefix, const char *text, const char *suffix) {
  velk::BufferPtr buf = newBuffer();
  VELK_Buffer_AppendString(buf.get(), prefix);
  STV_Query_QuoteText(text ? text : "", buf.get());
  VELK_Buffer_AppendString(buf.get(), suffix);
  return VELK_Buffer_GetStart(buf.get());
}

}  // namespace be_stm
