// Text helpers: case-insensitive search and the comparison form used by the matchers.
#include <engine/be_utils.h>

#include <cstring>

#include <velkano/logger.h>

#include "be_utils_p.h"

using be_utils_detail::asciiLower;
using be_utils_detail::asciiUpper;

const char *BE_Utils_StrCaseStr(const char *haystack, const char *needle) {
  if (!haystack || !needle || !*needle) return nullptr;
  // Most places differ in their first byte: the needle's is folded once, the rest compared
  // only where it matches (a filter runs this over every row of a journal).
  const char first = asciiLower(*needle);
  for (const char *start = haystack; *start; start++) {
    if (asciiLower(*start) != first) continue;
    const char *h = start + 1;
    const char *n = needle + 1;
    while (*n && *h && asciiLower(*h) == asciiLower(*n)) {
      h++;
      n++;
    }
    if (!*n) return start;
    if (!*h) break;  // the rest of the haystack is shorter than the needle
  }
  return nullptr;
}

namespace {

// Second byte of a two-byte sequence starting with 0xC3 → its comparison form.
const char *umlautForm(unsigned char second) {
  switch (second) {
    case 0x84: case 0xA4: return "AE";
    case 0x96: case 0xB6: return "OE";
    case 0x9C: case 0xBC: return "UE";
    case 0x9F: return "SS";
    default: return " ";
  }
}

bool keptInComparisonForm(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || std::strchr(" .,&-+*%/$", c) != nullptr;
}

}  // namespace

void BE_Utils_NormalizeUtf8Umlauts(const char *text, int maxBytes, VELK_BUFFER *buffer) {
  if (!text || !buffer) return;
  const bool limited = maxBytes >= 0;
  long allowance = maxBytes;
  for (const char *p = text; *p && (!limited || allowance > 0); p++) {
    allowance--;
    if (static_cast<unsigned char>(*p) == 0xC3) {
      if ((limited && allowance <= 0) || p[1] == 0) {
        VELK_LOG_ERROR(BE_LOGDOMAIN, "Incomplete UTF-8 sequence");
        return;
      }
      p++;
      allowance--;
      VELK_Buffer_AppendString(buffer, umlautForm(static_cast<unsigned char>(*p)));
      continue;
    }
    const char c = asciiUpper(*p);
    VELK_Buffer_AppendByte(buffer, keptInComparisonForm(c) ? c : ' ');
  }
}
