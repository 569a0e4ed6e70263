// IBAN checks after ISO 13616: country letters, two check digits, the account part (BBAN),
// and the mod-97 check (ISO 7064) of the rearranged number.
#include <zentavo/bankinfo.h>

#include "common.h"

#include <velkano/buffer.h>
#include <velkano/error.h>

#include <cstring>
#include <string>

namespace {

// The account-part formats of the IBAN registry for the SEPA countries, in the registry's
// notation: a run of <count>!<kind> per field, kind n = digits, a = upper-case letters,
// c = letters or digits. The IBAN's length is 4 more than the format's. A country not listed
// is checked by the general rules only.
struct IbanCountry {
  char code[3];
  const char *bban;
};
const IbanCountry kIbanCountries[] = {
    {"AD", "4!n4!n12!c"},       {"AT", "5!n11!n"},          {"BE", "3!n7!n2!n"},
    {"BG", "4!a4!n2!n8!c"},     {"CH", "5!n12!c"},          {"CY", "3!n5!n16!c"},
    {"CZ", "4!n16!n"},          {"DE", "8!n10!n"},          {"DK", "4!n9!n1!n"},
    {"EE", "2!n2!n11!n1!n"},    {"ES", "4!n4!n1!n1!n10!n"}, {"FI", "3!n11!n"},
    {"FR", "5!n5!n11!c2!n"},    {"GB", "4!a6!n8!n"},        {"GI", "4!a15!c"},
    {"GR", "3!n4!n16!c"},       {"HR", "7!n10!n"},          {"HU", "3!n4!n1!n15!n1!n"},
    {"IE", "4!a6!n8!n"},        {"IS", "4!n2!n6!n10!n"},    {"IT", "1!a5!n5!n12!c"},
    {"LI", "5!n12!c"},          {"LT", "5!n11!n"},          {"LU", "3!n13!c"},
    {"LV", "4!a13!c"},          {"MC", "5!n5!n11!c2!n"},    {"MT", "4!a5!n18!c"},
    {"NL", "4!a10!n"},          {"NO", "4!n6!n1!n"},        {"PL", "8!n16!n"},
    {"PT", "4!n4!n11!n2!n"},    {"RO", "4!a16!c"},          {"SE", "3!n16!n1!n"},
    {"SI", "5!n8!n2!n"},        {"SK", "4!n6!n10!n"},       {"SM", "1!a5!n5!n12!c"},
    {"VA", "3!n15!n"},
};

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether bban has exactly the fields of the registry format.
bool matchesFormat(const std::string &bban, const char *format) {
  size_t at = 0;
  for (const char *f = format; *f;) {
    size_t count = 0;
    while (isDigit(*f))
      count = count * 10 + size_t(*f++ - '0');
    if (*f++ != '!')
      return false;
    const char kind = *f++;
    for (size_t i = 0; i < count; i++, at++) {
      if (at >= bban.size())
        return false;
      const char c = bban[at];
      if ((kind == 'n' && !isDigit(c)) || (kind == 'a' && !isUpper(c)))
        return false;
    }
  }
  return at == bban.size();
}

// Remainder mod 97 of the number made of text, letters counting A=10 … Z=35.
int mod97(const std::string &text) {
  int rest = 0;
  for (char c : text) {
    if (isDigit(c)) {
      rest = (rest * 10 + (c - '0')) % 97;
    } else {
      int v = c - 'A' + 10;
      rest = (rest * 100 + v) % 97;
    }
  }
  return rest;
}

constexpr size_t kShortestIban = 15, kLongestIban = 34;

}  // namespace

int ZV_Banking_CheckIban(const char *iban) {
  if (iban == nullptr)
    return VELK_ERROR_INVALID;
  // The printed form groups by four with blanks; lower case letters are taken as upper.
  std::string compact;
  for (const char *p = iban; *p; p++) {
    char c = *p;
    if (c == ' ')
      continue;
    if (c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
    if ((!isUpper(c) && !isDigit(c)) || compact.size() == kLongestIban)
      return 1;
    compact += c;
  }
  if (compact.size() < kShortestIban)
    return 1;
  if (!isUpper(compact[0]) || !isUpper(compact[1]) || !isDigit(compact[2]) || !isDigit(compact[3]))
    return 1;
  // Computed check digits lie in 02 … 98; 00, 01 and 99 would pass the remainder test.
  const int checkDigits = (compact[2] - '0') * 10 + (compact[3] - '0');
  if (checkDigits < 2 || checkDigits > 98)
    return 1;
  // A letter put for a digit (or the reverse) can keep the remainder; the country's format
  // finds it.
  for (const IbanCountry &country : kIbanCountries)
    if (compact.compare(0, 2, country.code) == 0 && !matchesFormat(compact.substr(4), country.bban))
      return 1;
  return mod97(compact.substr(4) + compact.substr(0, 4)) == 1 ? 0 : 1;
}

int ZV_Banking_MakeGermanIban(const char *bankCode, const char *accountNumber, VELK_BUFFER *buf) {
  if (bankCode == nullptr || accountNumber == nullptr || buf == nullptr)
    return VELK_ERROR_INVALID;
  size_t codeLen = std::strlen(bankCode), numberLen = std::strlen(accountNumber);
  if (codeLen != 8 || numberLen == 0 || numberLen > 10)
    return VELK_ERROR_INVALID;
  for (const char *p = bankCode; *p; p++)
    if (!isDigit(*p))
      return VELK_ERROR_INVALID;
  for (const char *p = accountNumber; *p; p++)
    if (!isDigit(*p))
      return VELK_ERROR_INVALID;
  std::string bban = std::string(bankCode) + std::string(10 - numberLen, '0') + accountNumber;
  int check = 98 - mod97(bban + "DE00");
  std::string digits = {char('0' + check / 10), char('0' + check % 10)};
  return VELK_Buffer_AppendString(buf, ("DE" + digits + bban).c_str());
}
