// Escaping of texts and checks of names for the XML writer: only what reads back
// unchanged is written.

#include <velkano/text.h>

#include "xml_chars.h"
#include "xmlnode_internal.h"

namespace velk_xml {

namespace {

// Decodes one UTF-8 character at text[pos]; → its length, 0 when the bytes are invalid.
size_t decodeUtf8(std::string_view text, size_t pos, uint32_t &cp) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = byte(pos);
  size_t len;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (pos + len > text.size()) return 0;
  for (size_t i = 1; i < len; i++) {
    unsigned char cc = byte(pos + i);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool isValidText(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    uint32_t cp = 0;
    size_t len = decodeUtf8(text, pos, cp);
    if (len == 0 || !isXmlChar(cp)) return false;
    pos += len;
  }
  return true;
}

// A name by the full rules of XML 1.0, as the readers check it: a Latin-1 document may
// carry characters in its names (ª, µ, º) that no UTF-8 document may.
bool isValidName(std::string_view name) {
  if (name.empty() || !isValidText(name)) return false;
  const char *end = name.data() + name.size();
  bool first = true;
  for (const char *p = name.data(); p < end; first = false) {
    uint32_t cp = 0;
    int len = decodeChar(p, end, &cp);
    if (len <= 0) return false;
    bool ok = cp < 0x80 ? (kByteClass[cp] & (first ? kNameStart : kNameChar)) != 0
                        : (first ? isNameStartChar(cp) : isNameChar(cp));
    if (!ok) return false;
    p += len;
  }
  return true;
}

bool appendEscaped(std::string &out, std::string_view text, bool attribute) {
  bool valid = isValidText(text);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      // A carriage return would be read back as a line feed; in attribute values line
      // feeds and tabs would be read back as blanks.
      case '\r': out += "&#13;"; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      default: out += c;
    }
  }
  return valid;
}

}  // namespace velk_xml

int VELK_Text_IsXmlText(const char *text, uint32_t len) {
  return text && velk_xml::isValidText(std::string_view(text, len)) ? 1 : 0;
}
