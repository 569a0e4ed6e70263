// Text forms shared by the XML dump writer and reader.
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <velkano/error.h>
#include <velkano/text.h>

#include "engine/lib/modules/xml/be_xml_p.h"

namespace be_xml {

namespace {

// Length of the UTF-8 character at text[pos] when it is one XML 1.0 allows, else 0.
size_t xmlCharLength(std::string_view text, size_t pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = byte(pos);
  if (c < 0x80)
    return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
  size_t len;
  uint32_t cp, min;
  if ((c & 0xE0) == 0xC0)
    len = 2, cp = c & 0x1F, min = 0x80;
  else if ((c & 0xF0) == 0xE0)
    len = 3, cp = c & 0x0F, min = 0x800;
  else if ((c & 0xF8) == 0xF0)
    len = 4, cp = c & 0x07, min = 0x10000;
  else
    return 0;
  if (pos + len > text.size())
    return 0;
  for (size_t i = 1; i < len; i++) {
    if ((byte(pos + i) & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
    return 0;
  return len;
}

bool isXmlText(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    size_t len = xmlCharLength(text, pos);
    if (len == 0)
      return false;
    pos += len;
  }
  return true;
}

}  // namespace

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
  if (text == nullptr || *text == 0 || (*text != '-' && (*text < '0' || *text > '9')))
    return false;
  errno = 0;
  char *end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != 0)
    return false;
  *value = static_cast<int64_t>(v);
  return true;
}

bool parseUInt32(const char *text, uint32_t *value) {
  int64_t v = 0;
  if (!parseInt64(text, &v) || v < 0 || v > static_cast<int64_t>(UINT32_MAX))
    return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

bool isPlainDate(std::string_view text) {
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string_view::npos)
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
  if (year < 1900 || year > 2199 || month < 1 || month > 12 || day < 1)
    return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace be_xml
