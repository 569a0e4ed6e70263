// Text tests of the query language.
#include "query_match.h"

#include <velkano/text.h>

#include <algorithm>

namespace stv::query {

namespace {

// Bytes outside A to Z, such as those of UTF-8 sequences, stay as they are.
char foldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool textContains(const char *text, size_t textLen, const char *needle, size_t needleLen) {
  const char *end = text + textLen;
  auto equalFolded = [](char a, char b) { return foldAscii(a) == foldAscii(b); };
  // An empty needle is found everywhere. It needs its own test because in an empty text the search
  // result equals end.
  return std::search(text, end, needle, needle + needleLen, equalFolded) != end || needleLen == 0;
}

bool textMatches(const char *text, const char *pattern) {
  return VELK_Text_ComparePattern(text, pattern, 0) >= 0;
}

}  // namespace stv::query
