/*
 * Converts between UTF-8 and code points and offers small ASCII helpers that ignore the locale.
 * Decoding accepts any bytes: what is not valid UTF-8 is passed on byte by byte instead of being
 * refused. Encoding makes no such allowance and leaves checking the code point to its caller.
 */
#include "text_internal.h"

#include <velkano/buffer.h>
#include <velkano/error.h>

#include <limits>

namespace velk_text {

namespace {

// Length of the valid UTF-8 sequence at p (0 when it is not one) and its code point.
int sequenceAt(const unsigned char *p, uint32_t &codePoint) {
  // min is the smallest code point that needs this length. It exposes overlong forms: C0 80
  // decodes to 0, which is below 0x80, and is refused.
  int len;
  uint32_t min;
  if (p[0] < 0x80) {
    codePoint = p[0];
    return 1;
  } else if ((p[0] & 0xE0) == 0xC0) {
    len = 2, min = 0x80, codePoint = p[0] & 0x1F;
  } else if ((p[0] & 0xF0) == 0xE0) {
    len = 3, min = 0x800, codePoint = p[0] & 0x0F;
  } else if ((p[0] & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, codePoint = p[0] & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;  // also stops at the terminating NUL
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    codePoint = (codePoint << 6) | (p[i] & 0x3F);
  }
  if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return len;
}

}  // namespace

std::vector<uint32_t> decodeUtf8(const char *text, bool foldAscii) {
  std::vector<uint32_t> out;
  if (!text) return out;
  const auto *p = reinterpret_cast<const unsigned char *>(text);
  while (*p) {
    uint32_t cp;
    int len = sequenceAt(p, cp);
    // A lone byte E9 thus yields 0xE9. Moving on by one byte lets decoding resume at the next
    // valid sequence and ensures that the loop ends.
    if (len == 0) cp = *p, len = 1;
    if (foldAscii && cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    out.push_back(cp);
    p += len;
  }
  return out;
}

// The reverse of the decoding above: 0x20AC is written as E2 82 AC.
void appendUtf8(std::string &out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int appendText(VELK_BUFFER *buf, const std::string &text) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) return VELK_ERROR_INVALID;
  return VELK_Buffer_AppendBytes(buf, text.data(), static_cast<uint32_t>(text.size()));
}

int compareNoCaseAscii(const char *a, const char *b) {
  auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  const auto *pa = reinterpret_cast<const unsigned char *>(a);
  const auto *pb = reinterpret_cast<const unsigned char *>(b);
  while (*pa && fold(*pa) == fold(*pb)) ++pa, ++pb;
  // Bytes are compared as unsigned, so non-ASCII text sorts behind ASCII. When one text is the
  // beginning of the other, its NUL makes it the smaller one.
  return fold(*pa) - fold(*pb);
}

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace velk_text
