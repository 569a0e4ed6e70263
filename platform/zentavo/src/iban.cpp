// IBAN checks after ISO 13616: country letters, two check digits, the account part, and
// the mod-97 check of the rearranged number.
#include <zentavo/bankinfo.h>

#include "common.h"

#include <velkano/buffer.h>
#include <velkano/error.h>

#include <cstring>
#include <string>

namespace {

// Lengths of the IBAN registry for SEPA countries and a few others; a country not listed
// is checked by the generic rules only.
struct CountryLength {
  const char *country;
  size_t length;
};
const CountryLength ibanLengths[] = {
    {"AD", 24}, {"AT", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FR", 27}, {"GB", 22},
    {"GI", 23}, {"GR", 27}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IS", 26}, {"IT", 27},
    {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"MC", 27}, {"MT", 31}, {"NL", 18},
    {"NO", 15}, {"PL", 28}, {"PT", 25}, {"RO", 24}, {"SE", 24}, {"SI", 19}, {"SK", 24},
    {"SM", 27}, {"VA", 22},
};

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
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
    if (!isUpper(c) && !isDigit(c))
      return 1;
    compact += c;
  }
  if (compact.size() < 15 || compact.size() > 34)
    return 1;
  if (!isUpper(compact[0]) || !isUpper(compact[1]) || !isDigit(compact[2]) || !isDigit(compact[3]))
    return 1;
  for (const CountryLength &entry : ibanLengths)
    if (compact.compare(0, 2, entry.country) == 0 && compact.size() != entry.length)
      return 1;
  std::string rearranged = compact.substr(4) + compact.substr(0, 4);
  return mod97(rearranged) == 1 ? 0 : 1;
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
