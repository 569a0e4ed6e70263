// Text forms shared by the XML dump writer and reader.
#include <cstdint>
#include <cstdlib>

#include <velkano/error.h>
#include <velkano/text.h>

#include "engine/lib/exchange/xml/be_xml_p.h"

namespace be_xml {

// The length check comes first because the library call takes a 32-bit size, and the cast would
// otherwise cut a longer text short and test only part of it.
bool isXmlText(std::string_view text) {
  return text.size() <= UINT32_MAX &&
         VELK_Text_IsXmlText(text.data(), static_cast<uint32_t>(text.size())) != 0;
}

// text must not be null. Escaping goes through scratch, whose former content is lost, so out is
// still unchanged when a step fails.
int appendXmlText(std::string &out, const char *text, VELK_BUFFER *scratch) {
  if (!isXmlText(text))
    return VELK_ERROR_BAD_DATA;
  VELK_Buffer_Reset(scratch);
  int rv = VELK_Text_EscapeXmlToBuffer(text, scratch);
  if (rv < 0)
    return rv;
  for (char c : bufferView(scratch)) {
    if (c == '\r')
      out += "&#13;";
    else
      out += c;
  }
  return 0;
}

bool parseInt64(const char *text, int64_t *value) {
  if (text == nullptr)
    return false;
  const bool negative = *text == '-';
  const char *p = negative ? text + 1 : text;
  if (*p < '0' || *p > '9')
    return false;
  // Summed unsigned up to the magnitude of INT64_MIN; the limit is checked against
  // constants, so that a digit costs no division.
  constexpr uint64_t kLimit = uint64_t{1} << 63;  // magnitude of INT64_MIN
  constexpr uint64_t kTenth = kLimit / 10;
  uint64_t sum = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    // Tested before the multiplication so that sum never passes kLimit: after 922337203685477580 a
    // digit 8 gives exactly 2^63, a 9 is refused.
    if (sum >= kTenth && (sum > kTenth || digit > kLimit % 10))
      return false;
    sum = sum * 10 + digit;
  }
  // A sum of exactly 2^63 fits only with a minus sign. Trailing characters, as in "12a", are
  // refused here too.
  if (*p != 0 || (!negative && sum == kLimit))
    return false;
  *value = negative ? static_cast<int64_t>(0 - sum) : static_cast<int64_t>(sum);
  return true;
}

// Leaves *value untouched on failure; "-0" passes as 0.
bool parseUInt32(const char *text, uint32_t *value) {
  int64_t v = 0;
  if (!parseInt64(text, &v) || v < 0 || v > static_cast<int64_t>(UINT32_MAX))
    return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

bool isPlainDate(std::string_view text) {
  if (text.size() != 8)
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  auto number = [&](size_t from, size_t length) {
    int n = 0;
    for (size_t i = from; i < from + length; i++)
      n = n * 10 + (text[i] - '0');
    return n;
  };
  int year = number(0, 4);
  int month = number(4, 2);
  int day = number(6, 2);
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes kDays below.
  if (year < 1900 || year > 2199 || month < 1 || month > 12 || day < 1)
    return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 20000229 passes, 19000229 does not: 1900 divides by 100 but not by 400.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace be_xml
