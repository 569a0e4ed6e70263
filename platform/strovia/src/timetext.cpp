/*
 * Converts time objects to 14-digit UTC text and back. Both directions insist on exactly 14
 * characters and answer anything else with an empty string or a null pointer.
 */
#include "timetext.h"

#include <velkano/vtime.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <velkano/holders.h>

namespace stv {

namespace {
const char kUtcTemplate[] = "YYYYMMDDhhmmss";
}

std::string TimeToUtcText(const VELK_TIME *ti) {
  if (!ti)
    return "";
  // The time library writes local time only; the distance from the epoch gives UTC.
  velk::TimePtr epoch(VELK_Time_new(1970, 0, 1, 0, 0, 0, 1));
  if (!epoch)
    return "";
  // Rounded, not cut: a difference a hair under 60 must give 60, not 59.
  time_t seconds = static_cast<time_t>(std::llround(VELK_Time_Diff(ti, epoch.get())));
  struct tm parts {};
  if (!gmtime_r(&seconds, &parts))
    return "";
  char text[32];
  // strftime returns the length without the terminator, so a five-digit year is refused here.
  if (std::strftime(text, sizeof(text), "%Y%m%d%H%M%S", &parts) != 14)
    return "";
  return text;
}

VELK_TIME *TimeFromUtcText(const std::string &text) {
  if (text.size() != 14)
    return nullptr;
  return VELK_Time_fromUtcString(text.c_str(), kUtcTemplate);
}

}  // namespace stv
