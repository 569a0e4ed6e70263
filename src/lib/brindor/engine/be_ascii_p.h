#pragma once
// Case folding for the engine's comparisons: only A-Z fold, whatever the locale, so the
// bytes of UTF-8 sequences never change. Not part of the engine's interface.

#include <cstring>

namespace be_ascii {

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// Equality with ASCII letters folded; NULL equals nothing. Names are short and mostly match
// as written or differ early: they are compared in line, folding only from the first byte
// that differs.
inline bool equalNoCase(const char *a, const char *b) {
  if (!a || !b) return false;
  for (; *a == *b; a++, b++)
    if (*a == 0) return true;
  for (; *a && *b; a++, b++)
    if (asciiLower(*a) != asciiLower(*b)) return false;
  return *a == *b;
}

// True when text begins with prefix, ASCII letters folded; the empty prefix begins every text.
inline bool startsWithNoCase(const char *text, const char *prefix) {
  for (; *prefix; text++, prefix++)
    if (!*text || asciiLower(*text) != asciiLower(*prefix)) return false;
  return true;
}

}  // namespace be_ascii
