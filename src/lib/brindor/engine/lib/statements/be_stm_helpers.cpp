// Shared helpers of statement processing: text tests, banking amounts, quoted query texts
// and the discarded-unless-committed edit.
#include "engine/lib/statements/be_stm_p.h"

#include <strovia/query.h>
#include <strovia/value.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>
#include <zentavo/value.h>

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

bool bankDataAgree(const char *bankCodeA, const char *numberA, const char *ibanA, const char *bankCodeB,
                   const char *numberB, const char *ibanB) {
  const bool bothBankCode = hasText(bankCodeA) && hasText(bankCodeB);
  const bool bothNumber = hasText(numberA) && hasText(numberB);
  const bool bothIban = hasText(ibanA) && hasText(ibanB);
  if (bothBankCode && !equalNoCase(bankCodeA, bankCodeB)) return false;
  if (bothNumber && !equalNoCase(skipBlanksAndZeros(numberA), skipBlanksAndZeros(numberB))) return false;
  if (bothIban && !equalNoCase(ibanA, ibanB)) return false;
  return bothIban || (bothBankCode && bothNumber);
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
