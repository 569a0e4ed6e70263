#pragma once
// Text tests shared by the in-memory evaluator and the SQL functions, so both agree.
#include <cstddef>

namespace stv::query {

// True when needle occurs in text, ASCII letters compared without regard to case.
bool textContains(const char *text, size_t textLen, const char *needle, size_t needleLen);
// True when the whole text matches pattern ("*" any run, "?" one byte), ASCII case ignored.
bool textMatches(const char *text, const char *pattern);

}  // namespace stv::query
