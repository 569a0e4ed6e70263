// Points in time: construction, text forms and comparison.
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/vtime.h>

#include "date_calendar.h"
#include "date_template.h"
#include "vtime_internal.h"

namespace velk::timeutil {

// Fields out of range are refused up front, because mktime and timegm would silently carry them
// over: 25:00 would become 01:00 of the next day. seconds is set only when true is returned.
bool secondsFromFields(int year, int month, int day, int hour, int min, int sec, bool inUtc,
                       time_t &seconds) {
  if (!velk::calendar::isValidDay(year, month, day) || hour < 0 || hour > 23 || min < 0 ||
      min > 59 || sec < 0 || sec > 59)
    return false;
  struct tm fields = {};
  // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = min;
  fields.tm_sec = sec;
  fields.tm_isdst = -1;  // let the zone rules decide
  seconds = inUtc ? timegm(&fields) : mktime(&fields);
  return true;
}

}  // namespace velk::timeutil

namespace {

// Shared by both public parsers, which differ only in whether the fields are read as local time or
// UTC. Returns null if the text does not fit the template or names no valid time.
VELK_TIME *timeFromString(const char *text, const char *tmpl, bool inUtc) {
  velk::datetemplate::Fields f;
  if (!velk::datetemplate::parse(text, tmpl, f)) return nullptr;
  time_t seconds;
  if (!velk::timeutil::secondsFromFields(f.year, f.month, f.day, f.hour, f.minute, f.second, inUtc,
                                         seconds))
    return nullptr;
  return new VELK_TIME{seconds};
}

}  // namespace

VELK_TIME *VELK_Time_new(int year, int month, int day, int hour, int min, int sec, int inUtc) {
  time_t seconds;
  // Callers of this function count months from 0, the helper from 1.
  if (!velk::timeutil::secondsFromFields(year, month + 1, day, hour, min, sec, inUtc != 0, seconds))
    return nullptr;
  return new VELK_TIME{seconds};
}

VELK_TIME *VELK_Time_fromString(const char *text, const char *tmpl) {
  return timeFromString(text, tmpl, false);
}

VELK_TIME *VELK_Time_fromUtcString(const char *text, const char *tmpl) {
  return timeFromString(text, tmpl, true);
}

int VELK_Time_toString(const VELK_TIME *t, const char *tmpl, VELK_BUFFER *buf) {
  if (!t || !tmpl || !buf) return VELK_ERROR_INVALID;
  struct tm local;
  // The output is in local time, even for a time that was built from UTC fields. localtime_r fills
  // our own structure, so threads do not disturb each other.
  if (!localtime_r(&t->seconds, &local)) return VELK_ERROR_BAD_DATA;
  velk::datetemplate::Fields f;
  f.year = local.tm_year + 1900;
  f.month = local.tm_mon + 1;
  f.day = local.tm_mday;
  f.hour = local.tm_hour;
  f.minute = local.tm_min;
  f.second = local.tm_sec;
  return VELK_Buffer_AppendString(buf, velk::datetemplate::format(tmpl, f).c_str());
}

double VELK_Time_Diff(const VELK_TIME *t1, const VELK_TIME *t0) {
  VELK_ASSERT(t1);
  VELK_ASSERT(t0);
  return difftime(t1->seconds, t0->seconds);
}

int VELK_Time_Compare(const VELK_TIME *a, const VELK_TIME *b) {
  VELK_ASSERT(a);
  VELK_ASSERT(b);
  // Gives 1, 0 or -1. Returning the difference instead could overflow or lose bits in an int.
  return (a->seconds > b->seconds) - (a->seconds < b->seconds);
}

// The month is returned as 0 to 11, matching what VELK_Time_new expects. The outputs are written
// only on success.
int VELK_Time_GetBrokenDownDate(const VELK_TIME *t, int *day, int *month, int *year) {
  if (!t || !day || !month || !year) return VELK_ERROR_INVALID;
  struct tm local;
  if (!localtime_r(&t->seconds, &local)) return VELK_ERROR_BAD_DATA;
  *day = local.tm_mday;
  *month = local.tm_mon;
  *year = local.tm_year + 1900;
  return 0;
}

// The copy is independent of t and must be released with VELK_Time_free.
VELK_TIME *VELK_Time_dup(const VELK_TIME *t) {
  VELK_ASSERT(t);
  return new VELK_TIME(*t);
}

void VELK_Time_free(VELK_TIME *t) { delete t; }
