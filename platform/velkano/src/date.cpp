// Calendar days: construction, text forms and arithmetic.
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/roompool.h>
#include <velkano/vtime.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <velkano/holders.h>

#include "date_calendar.h"
#include "date_template.h"

// Records read by the tens of thousands carry a date or two each: a date is kept in 16 bytes,
// its year, month and day read from its text.
struct VELK_DATE {
  int julian;
  char text[9];  // "YYYYMMDD"
};
static_assert(sizeof(VELK_DATE) <= 16, "a date fits a room of 16 bytes");

namespace {

// Writes value as count decimal digits with leading zeros.
void writeDigits(char *out, int value, int count) {
  for (int i = count - 1; i >= 0; i--, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

velk::RoomPool datePool;

VELK_DATE *newDate() { return new (datePool.allocate(sizeof(VELK_DATE))) VELK_DATE(); }

// Builds a date from a day already known to be valid.
VELK_DATE *makeDate(int year, int month, int day) {
  VELK_DATE *date = newDate();
  date->julian = velk::calendar::julianFromGregorian(year, month, day);
  // Valid years have at most four digits: the text is written digit by digit.
  writeDigits(date->text, year, 4);
  writeDigits(date->text + 4, month, 2);
  writeDigits(date->text + 6, day, 2);
  date->text[8] = '\0';
  return date;
}

// The value of count decimal digits at text, or -1 when one of them is not a digit.
int readDigits(const char *text, int count) {
  int value = 0;
  for (int i = 0; i < count; i++) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

VELK_DATE *VELK_Date_fromGregorian(int year, int month, int day) {
  if (!velk::calendar::isValidDay(year, month, day)) return nullptr;
  return makeDate(year, month, day);
}

VELK_DATE *VELK_Date_fromJulian(int julian) {
  int year, month, day;
  if (!velk::calendar::gregorianFromJulian(julian, year, month, day)) return nullptr;
  return makeDate(year, month, day);
}

VELK_DATE *VELK_Date_fromString(const char *text) {
  if (!text || strlen(text) != 8) return nullptr;
  // Eight digits, the form every stored date has, need no template.
  int year = readDigits(text, 4), month = readDigits(text + 4, 2), day = readDigits(text + 6, 2);
  if (year >= 0 && month >= 0 && day >= 0) return VELK_Date_fromGregorian(year, month, day);
  return VELK_Date_fromStringWithTemplate(text, "YYYYMMDD");
}

const char *VELK_Date_GetString(const VELK_DATE *date) {
  VELK_ASSERT(date);
  return date->text;
}

VELK_DATE *VELK_Date_fromStringWithTemplate(const char *text, const char *tmpl) {
  velk::datetemplate::Fields fields;
  if (!velk::datetemplate::parse(text, tmpl, fields)) return nullptr;
  return VELK_Date_fromGregorian(fields.year, fields.month, fields.day);
}

int VELK_Date_toStringWithTemplate(const VELK_DATE *date, const char *tmpl, VELK_BUFFER *buf) {
  if (!date || !tmpl || !buf) return VELK_ERROR_INVALID;
  velk::datetemplate::Fields fields;
  fields.year = VELK_Date_GetYear(date);
  fields.month = VELK_Date_GetMonth(date);
  fields.day = VELK_Date_GetDay(date);
  return VELK_Buffer_AppendString(buf, velk::datetemplate::format(tmpl, fields).c_str());
}

VELK_DATE *VELK_Date_CurrentDate(void) {
  velk::TimePtr now(VELK_CurrentTime());
  int day = 0, month0 = 0, year = 0;
  if (VELK_Time_GetBrokenDownDate(now.get(), &day, &month0, &year) < 0) return nullptr;
  return VELK_Date_fromGregorian(year, month0 + 1, day);
}

VELK_DATE *VELK_Date_dup(const VELK_DATE *date) {
  VELK_ASSERT(date);
  VELK_DATE *copy = newDate();
  *copy = *date;
  return copy;
}

void VELK_Date_free(VELK_DATE *date) {
  if (date != nullptr)
    datePool.release(date);  // a date is plain data: nothing to destroy
}

int VELK_Date_GetYear(const VELK_DATE *date) {
  VELK_ASSERT(date);
  return readDigits(date->text, 4);
}

int VELK_Date_GetMonth(const VELK_DATE *date) {
  VELK_ASSERT(date);
  return readDigits(date->text + 4, 2);
}

int VELK_Date_GetDay(const VELK_DATE *date) {
  VELK_ASSERT(date);
  return readDigits(date->text + 6, 2);
}

int VELK_Date_GetJulian(const VELK_DATE *date) {
  VELK_ASSERT(date);
  return date->julian;
}

// Julian day 0 began on a Monday, so julian + 1 counts weekdays from Sunday.
int VELK_Date_WeekDay(const VELK_DATE *date) {
  VELK_ASSERT(date);
  return (date->julian + 1) % 7;
}

int VELK_Date_DaysInYear(const VELK_DATE *date) {
  VELK_ASSERT(date);
  return date->julian - velk::calendar::julianFromGregorian(VELK_Date_GetYear(date), 1, 1);
}

int VELK_Date_IsLeapYear(int year) { return velk::calendar::isLeapYear(year) ? 1 : 0; }

int VELK_Date_Diff(const VELK_DATE *a, const VELK_DATE *b) {
  VELK_ASSERT(a);
  VELK_ASSERT(b);
  return a->julian - b->julian;
}

int VELK_Date_Compare(const VELK_DATE *a, const VELK_DATE *b) {
  VELK_ASSERT(a);
  VELK_ASSERT(b);
  return (a->julian > b->julian) - (a->julian < b->julian);
}

VELK_DATE *VELK_Date_AddDays(const VELK_DATE *date, int days) {
  VELK_ASSERT(date);
  // Widened so that a huge count cannot overflow before the range check.
  const long long julian = static_cast<long long>(date->julian) + days;
  if (julian < 0 || julian > 0x7fffffffLL) return nullptr;
  return VELK_Date_fromJulian(static_cast<int>(julian));
}
