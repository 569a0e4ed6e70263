#pragma once
// Helpers shared by the text functions: UTF-8 and hex digits.
#include <cstdint>

typedef struct VELK_BUFFER VELK_BUFFER;
#include <string>
#include <vector>

namespace velk_text {

// Code points of text; a byte that does not start a valid sequence stands for itself.
// With foldAscii, A-Z become a-z.
std::vector<uint32_t> decodeUtf8(const char *text, bool foldAscii);
// Appends the UTF-8 form of a code point (must be a valid scalar value).
void appendUtf8(std::string &out, uint32_t codePoint);
// Appends text to buf → 0 or negative (also when it is too long for a buffer).
int appendText(VELK_BUFFER *buf, const std::string &text);
// strcmp with ASCII letters folded, whatever the locale.
int compareNoCaseAscii(const char *a, const char *b);
// Value of a hex digit of either case, -1 for another character.
int hexDigitValue(char c);

}  // namespace velk_text
