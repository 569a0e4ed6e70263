#pragma once
// Helpers shared by the be_utils*.cpp sources; not part of the engine's interface.
#include <memory>
#include <string>

#include <strovia/value.h>
#include <velkano/buffer.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace be_utils_detail {

using BufferPtr = std::unique_ptr<VELK_BUFFER, decltype(&VELK_Buffer_free)>;
using ValuePtr = std::unique_ptr<STV_VALUE, decltype(&STV_Value_free)>;

inline BufferPtr newBuffer() { return BufferPtr(VELK_Buffer_new(nullptr, 64, 0, 0), &VELK_Buffer_free); }

// Folds only A-Z, whatever the locale, so bytes of UTF-8 sequences never change.
inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// Equality with ASCII letters folded; NULL equals nothing.
bool asciiEqualNoCase(const char *a, const char *b);

// Splits text into number and unit part and reads the number; logs "Invalid value [%s]"
// and returns -101 when it is no valid value. unit receives the condensed unit part.
int parseValueAndUnitText(const char *text, ValuePtr &value, std::string &unit);

}  // namespace be_utils_detail
