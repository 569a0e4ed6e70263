// Text forms shared by the XML dump writer and reader.
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <velkano/error.h>
#include <velkano/text.h>

#include "engine/lib/modules/xml/be_xml_p.h"

namespace be_xml {

// Guards the text that goes into and comes out of XML dumps: text is checked before it is escaped
// and appended, and numbers are parsed strictly, so a string that is only partly a number is
// refused.
bool isXmlText(std::string_view text) {
  return text.size() <= UINT32_MAX &&
         VELK_Text_IsXmlText(text.data(), static_cast<uint32_t>(text.size())) != 0;
}

int appendXmlText(std::string &out, const char *text, VELK_BUFFER *scratch) {
  if (!isXmlText(text))
    return VELK_ERROR_BAD_DATA;
  VELK_Buffer_Reset(scratch);
  int rv = VELK_Text_EscapeXmlToBuffer(text, scratch);
  if (rv < 0)
    return rv;
  for (char c : bufferView(scratch)) {
    // An XML parser turns a raw carriage return into a line feed, so it is written as a character
    // reference to survive the round trip.
    if (c == '\r')
      out += "&#13;";
    else
      out += c;
  }
  return 0;
}

bool parseInt64(const char *text, int64_t *value) {
  // strtoll would skip leading blanks and accept a plus sign, so the first character is checked
  // here; a lone "-" fails below, at the test of *end.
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

}  // namespace be_xml
