/*
 * Condenses, compares, escapes and dumps text given as C strings or held in a VELK_BUFFER. The
 * comparing functions first decode both texts to code points, so that a multi-byte character
 * counts as one, while the escaping functions walk over single bytes. Condensing and escaping
 * build their whole result in a local string and append it in one call at the end, so input that
 * is refused midway adds nothing to the target buffer. No state is kept between calls.
 */
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

#include "text_internal.h"

namespace {

// White space that condensing merges into one blank; line feeds are kept.
bool isInlineSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A blank is only remembered when white space is seen and written when the next visible character
// arrives, which drops it at both ends of a line. For example, "  a \t b \n c " becomes "a b\nc".
std::string condensed(const std::string &in) {
  std::string out;
  bool pendingBlank = false;
  for (char c : in) {
    if (isInlineSpace(c)) {
      pendingBlank = true;
    } else if (c == '\n') {
      pendingBlank = false;  // no blank before or after a line feed
      out += '\n';
    } else {
      if (pendingBlank && !out.empty() && out.back() != '\n') out += ' ';
      pendingBlank = false;
      out += c;
    }
  }
  // Line feeds at both ends are cut off, those inside stay, even several in a row. Text of white
  // space alone gives an empty string.
  const size_t first = out.find_first_not_of('\n');
  if (first == std::string::npos) return std::string();
  const size_t last = out.find_last_not_of('\n');
  return out.substr(first, last - first + 1);
}

// Edit distance (insert, delete, replace) of two code-point sequences.
size_t editDistance(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
  // Two rows of the distance table are enough. At the start of round i, previous[j] is the
  // distance between the first i-1 points of a and the first j points of b.
  std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
    }
    std::swap(previous, current);
  }
  // The swap has moved the last finished row into previous. With an empty a no round runs, and the
  // result is the length of b.
  return previous[b.size()];
}

// Whole-text wildcard match with one backtrack point for the last "*".
bool matchPattern(const std::vector<uint32_t> &text, const std::vector<uint32_t> &pattern) {
  size_t t = 0, p = 0;
  size_t starPattern = std::string::npos, starText = 0;
  while (t < text.size()) {
    // A "*" in the pattern is kept out of the literal comparison, so it stays a wildcard even
    // where the text itself has a "*".
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == text[t]))) {
      ++t, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starText = t;
    } else if (starPattern != std::string::npos) {
      // On a mismatch the last "*" takes one more character and matching resumes behind it. With
      // text "abcb" and pattern "a*b", the "*" first takes nothing, then "b", then "bc", after
      // which the final "b" matches.
      p = starPattern + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up, so the match holds only if nothing but "*" was left in the pattern.
  return p == pattern.size();
}

const char *xmlEntityFor(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return nullptr;
  }
}

// Code point of a numeric reference body ("#65", "#x41"), or 0 when it is not a valid one.
uint32_t numericReference(const std::string &body) {
  if (body.size() < 2 || body[0] != '#') return 0;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  const size_t start = hex ? 2 : 1;
  // At most 8 digits are accepted, so that value cannot overflow: even "#xFFFFFFFF" fits into 32
  // bits and is then refused by the range check.
  if (start >= body.size() || body.size() - start > 8) return 0;
  uint32_t value = 0;
  for (size_t i = start; i < body.size(); ++i) {
    const int digit = velk_text::hexDigitValue(body[i]);
    if (digit < 0 || (!hex && digit > 9)) return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  // Surrogates and values above 0x10FFFF have no UTF-8 form, and appendUtf8 relies on not getting
  // them.
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return value;
}

// Uses fixed ASCII ranges instead of isalnum, so the result does not depend on the locale. A dot
// is refused in first place, which keeps names such as ".." from passing unchanged.
bool isFileNameSafe(unsigned char c, bool first) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c == '_' || c == '-') return true;
  return c == '.' && !first;
}

// Appends a dump of bytes, 16 a line: offset, hex digits, printable text.
int appendDump(const char *bytes, uint32_t len, VELK_BUFFER *buf) {
  if ((!bytes && len) || !buf) return VELK_ERROR_INVALID;
  constexpr uint32_t kPerLine = 16;
  for (uint32_t offset = 0; offset < len; offset += kPerLine) {
    const uint32_t count = std::min(kPerLine, len - offset);
    VELK_Buffer_AppendArgs(buf, "%08X ", offset);
    for (uint32_t i = 0; i < kPerLine; ++i) {
      // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended to more than
      // two digits. Short last lines are padded with three blanks per absent byte, so the text
      // column stays aligned.
      if (i < count) VELK_Buffer_AppendArgs(buf, " %02X", static_cast<unsigned char>(bytes[offset + i]));
      else VELK_Buffer_AppendString(buf, "   ");
    }
    VELK_Buffer_AppendString(buf, "  ");
    for (uint32_t i = 0; i < count; ++i) {
      const auto c = static_cast<unsigned char>(bytes[offset + i]);
      VELK_Buffer_AppendByte(buf, (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.');
    }
    VELK_Buffer_AppendByte(buf, '\n');
  }
  return 0;
}

}  // namespace

int VELK_Text_CondenseBuffer(VELK_BUFFER *buf) {
  if (!buf) return VELK_ERROR_INVALID;
  // The result is computed from a copy, because the reset below discards the buffer's content.
  const std::string result =
      condensed(std::string(VELK_Buffer_GetStart(buf), VELK_Buffer_GetUsedBytes(buf)));
  VELK_Buffer_Reset(buf);
  return velk_text::appendText(buf, result);
}

int VELK_Text_CheckSimilarity(const char *a, const char *b, int ignoreCase) {
  const auto textA = velk_text::decodeUtf8(a, ignoreCase != 0);
  const auto textB = velk_text::decodeUtf8(b, ignoreCase != 0);
  const size_t longer = std::max(textA.size(), textB.size());
  // Two empty texts count as equal, which also avoids dividing by zero. A null text decodes as
  // empty.
  if (longer == 0) return 100;
  const size_t distance = editDistance(textA, textB);
  // The distance is at most the longer length, so the subtraction cannot wrap. "kitten" and
  // "sitting" differ by 3 in 7, giving 400 / 7 = 57. Rounding down means that 100 is reached only
  // with distance 0.
  return static_cast<int>((100 * (longer - distance)) / longer);
}

// Returns 0 for a match and -1 otherwise, also for null arguments. Ignoring case covers ASCII
// letters only.
int VELK_Text_ComparePattern(const char *text, const char *pattern, int caseSensitive) {
  if (!text || !pattern) return -1;
  const bool fold = caseSensitive == 0;
  return matchPattern(velk_text::decodeUtf8(text, fold), velk_text::decodeUtf8(pattern, fold)) ? 0 : -1;
}

int VELK_Text_EscapeXmlToBuffer(const char *text, VELK_BUFFER *buf) {
  if (!text || !buf) return VELK_ERROR_INVALID;
  std::string out;
  for (const char *p = text; *p; ++p) {
    const char *entity = xmlEntityFor(*p);
    if (entity) out += entity;
    else out += *p;
  }
  return velk_text::appendText(buf, out);
}

// Each reference is replaced once and its result is not scanned again, so "&amp;lt;" gives "&lt;".
// Unknown names, which are case-sensitive, and a "&" without a nearby ";" make the whole call
// fail.
int VELK_Text_UnescapeXmlToBuffer(const char *text, VELK_BUFFER *buf) {
  if (!text || !buf) return VELK_ERROR_INVALID;
  static const struct {
    const char *name;
    char value;
  } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  for (const char *p = text; *p; ++p) {
    if (*p != '&') {
      out += *p;
      continue;
    }
    const char *end = strchr(p + 1, ';');
    if (!end || end - p > 12) return VELK_ERROR_INVALID;
    const std::string body(p + 1, end);
    const auto named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                    [&body](const auto &e) { return body == e.name; });
    if (named != std::end(kNamed)) {
      out += named->value;
    } else {
      const uint32_t codePoint = numericReference(body);
      // 0 doubles as the failure value, so "&#0;" is refused too.
      if (codePoint == 0) return VELK_ERROR_INVALID;
      velk_text::appendUtf8(out, codePoint);
    }
    // Moves to the ";", which the loop's own step then passes.
    p = end;
  }
  return velk_text::appendText(buf, out);
}

// Bytes that are not allowed become "%" and two hex digits: ".a b" gives "%2Ea%20b". "%" itself is
// escaped as "%25", so an escape cannot be confused with original text.
int VELK_Text_EscapeToBuffer(const char *text, VELK_BUFFER *buf) {
  if (!text || !buf) return VELK_ERROR_INVALID;
  std::string out;
  for (const char *p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (isFileNameSafe(c, p == text)) {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return velk_text::appendText(buf, out);
}

void VELK_Text_LogString(const char *bytes, uint32_t len, const char *domain, int level) {
  velk::BufferPtr dump(VELK_Buffer_new(nullptr, 256, 0, 1));
  if (appendDump(bytes, len, dump.get()) < 0) return;
  VELK_Logger_Log(domain, level, VELK_Buffer_GetStart(dump.get()));
}
