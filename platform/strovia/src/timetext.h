// Timestamps as stored: "YYYYMMDDhhmmss" in UTC.
#ifndef STROVIA_TIMETEXT_H
#define STROVIA_TIMETEXT_H

#include <string>

typedef struct VELK_TIME VELK_TIME;

namespace stv {

// The time as "YYYYMMDDhhmmss" in UTC; "" on failure.
std::string timeToUtcText(const VELK_TIME *ti);
// New time from "YYYYMMDDhhmmss" in UTC, or NULL.
VELK_TIME *timeFromUtcText(const std::string &text);

}  // namespace stv

#endif
