#pragma once
// Character classes of XML 1.0 documents in UTF-8, shared by the scanner and its helpers.
#include <cstddef>
#include <cstdint>

namespace velk_xml {

// Bits of kByteClass, for single bytes.
enum : uint8_t {
  kText = 0x01,       // plain in content: not < & ] CR, not a control, not part of a multi-byte character
  kAttrText = 0x02,   // plain in a quoted attribute value: as kText but ] allowed, TAB LF CR and quotes not
  kMarkText = 0x04,   // plain in comments, PIs and CDATA: as kText without - ? ] (ends of those sections)
  kNameStart = 0x08,  // may begin a name (ASCII)
  kNameChar = 0x10,   // may continue a name (ASCII)
  kSpace = 0x20,      // blank: space TAB LF CR
};
extern const uint8_t kByteClass[256];

inline bool isSpaceByte(char c) { return kByteClass[static_cast<unsigned char>(c)] & kSpace; }

// Whether cp is a character XML 1.0 allows in a document (a code point, not its bytes).
inline bool isXmlChar(uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The character at p in UTF-8: → its length (1–4) with *cp set, 0 when the bytes form no
// character XML allows (bad or overlong form, surrogate, FFFE/FFFF, a control other than
// TAB LF CR), or -1 when the bytes end before the character does.
int decodeChar(const char *p, const char *end, uint32_t *cp);

// Name characters beyond ASCII, as the letter, digit, combining and extender classes of
// XML 1.0 list them (characters above FFFF are never part of a name).
bool isNameStartChar(uint32_t cp);
bool isNameChar(uint32_t cp);

// Appends cp to out in UTF-8 (cp must be a valid code point).
char *encodeChar(uint32_t cp, char *out);

}  // namespace velk_xml
