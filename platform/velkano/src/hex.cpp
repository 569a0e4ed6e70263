/*
 * Converts bytes to upper-case hex text and back. Both directions build the whole result in a
 * local string and append it in one call, so invalid input adds nothing to the buffer.
 */
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/text.h>

#include <string>

#include "text_internal.h"

int VELK_Text_ToHexBuffer(const char *data, uint32_t len, VELK_BUFFER *buf, uint32_t groupSize,
                          char delimiter, int skipLeadingZeros) {
  if ((!data && len) || !buf) return VELK_ERROR_INVALID;
  static const char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  digits.reserve(2 * static_cast<size_t>(len));
  for (uint32_t i = 0; i < len; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    digits += kDigits[byte >> 4];
    digits += kDigits[byte & 0x0F];
  }
  if (skipLeadingZeros) {
    const size_t first = digits.find_first_not_of('0');
    // Bytes 00 0A give "000A", cut to "A"; all zeros keep one "0".
    digits.erase(0, first == std::string::npos ? (digits.empty() ? 0 : digits.size() - 1) : first);
  }
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Groups count from the left after trimming: "12345" in twos with a blank becomes "12 34 5".
    if (groupSize && delimiter && i && i % groupSize == 0) out += delimiter;
    out += digits[i];
  }
  return velk_text::appendText(buf, out);
}

int VELK_Text_FromHexBuffer(const char *text, VELK_BUFFER *buf) {
  if (!text || !buf) return VELK_ERROR_INVALID;
  std::string out;
  int high = -1;  // first digit of a byte still waiting for its second
  for (const char *p = text; *p; ++p) {
    if (*p == ' ' || *p == '\t') continue;
    const int value = velk_text::hexDigitValue(*p);
    if (value < 0) return VELK_ERROR_INVALID;
    if (high < 0) {
      high = value;
    } else {
      // For "4F" this is 4 * 16 + 15 = 79.
      out += static_cast<char>(high * 16 + value);
      high = -1;
    }
  }
  // An odd number of digits is refused, so trimmed output such as "A" does not convert back.
  if (high >= 0) return VELK_ERROR_INVALID;
  return velk_text::appendText(buf, out);
}
