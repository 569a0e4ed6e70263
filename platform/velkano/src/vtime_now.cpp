// The one source of "now": the system clock, unless a test or BRINDOR_NOW fixed it.
#include <velkano/logger.h>
#include <velkano/vtime.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "date_template.h"
#include "vtime_internal.h"

namespace {

std::mutex fakeNowMutex;
std::optional<time_t> fakeNow;
std::string lastIgnoredValue;  // each bad value is reported once

// The time BRINDOR_NOW names, if it is set and well formed.
std::optional<time_t> nowFromEnvironment() {
  const char *value = getenv(VELK_TIME_NOW_ENV);
  if (!value || !*value) return std::nullopt;
  velk::datetemplate::Fields f;
  time_t seconds;
  if (velk::datetemplate::parse(value, "YYYYMMDD-hhmmss", f) &&
      velk::timeutil::secondsFromFields(f.year, f.month, f.day, f.hour, f.minute, f.second, false,
                                        seconds))
    return seconds;
  {
    // Noted before logging, so a logger that asks for the time cannot loop back here.
    std::lock_guard<std::mutex> lock(fakeNowMutex);
    if (lastIgnoredValue == value) return std::nullopt;
    lastIgnoredValue = value;
  }
  VELK_LOG_WARN(VELK_LOGDOMAIN, "Ignoring %s [%s], expected YYYYMMDD-hhmmss", VELK_TIME_NOW_ENV,
                value);
  return std::nullopt;
}

}  // namespace

VELK_TIME *VELK_CurrentTime(void) {
  {
    std::lock_guard<std::mutex> lock(fakeNowMutex);
    if (fakeNow) return new VELK_TIME{*fakeNow};
  }
  if (auto fixed = nowFromEnvironment()) return new VELK_TIME{*fixed};
  return new VELK_TIME{time(nullptr)};
}

void VELK_Time_SetFakeNow(const VELK_TIME *t) {
  std::lock_guard<std::mutex> lock(fakeNowMutex);
  if (t)
    fakeNow = t->seconds;
  else
    fakeNow.reset();
}
