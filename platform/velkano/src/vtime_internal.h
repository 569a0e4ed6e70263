#pragma once
// The time type shared by the time functions and the source of "now".
#include <ctime>

struct VELK_TIME {
  time_t seconds;  // since the epoch, UTC
};

namespace velk::timeutil {

// Local or UTC calendar fields (month 1-12) → seconds; false for fields that name no time.
bool secondsFromFields(int year, int month, int day, int hour, int min, int sec, bool inUtc,
                       time_t &seconds);

}  // namespace velk::timeutil
