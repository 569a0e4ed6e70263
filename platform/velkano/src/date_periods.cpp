// First and last days of the calendar periods around a date (report date spans).
#include <velkano/date.h>
#include <velkano/init.h>

#include "date_calendar.h"

namespace {

// A period of monthsLong months (1, 3, 6 or 12) aligned to the start of the year.
struct Period {
  int year;
  int firstMonth;
  int monthsLong;
};

Period periodOf(const VELK_DATE *date, int monthsLong) {
  VELK_ASSERT(date);
  const int month = VELK_Date_GetMonth(date);
  return {VELK_Date_GetYear(date), (month - 1) / monthsLong * monthsLong + 1, monthsLong};
}

Period previous(Period p) {
  p.firstMonth -= p.monthsLong;
  if (p.firstMonth < 1) {
    p.firstMonth += 12;
    p.year -= 1;
  }
  return p;
}

VELK_DATE *startOf(const Period &p) { return VELK_Date_fromGregorian(p.year, p.firstMonth, 1); }

VELK_DATE *endOf(const Period &p) {
  const int lastMonth = p.firstMonth + p.monthsLong - 1;
  return VELK_Date_fromGregorian(p.year, lastMonth, velk::calendar::daysInMonth(p.year, lastMonth));
}

constexpr int kMonth = 1, kQuarter = 3, kHalfYear = 6, kYear = 12;

}  // namespace

// VELK_Date_GetThis<Name>Start and ...End: the first and last day of the period of the length
// that holds d; VELK_Date_GetLast<Name>Start and ...End: those of the period before it.
#define VELK_DATE_PERIOD_BOUNDS(Name, length)                                                                 \
  VELK_DATE *VELK_Date_GetThis##Name##Start(const VELK_DATE *d) { return startOf(periodOf(d, length)); }     \
  VELK_DATE *VELK_Date_GetThis##Name##End(const VELK_DATE *d) { return endOf(periodOf(d, length)); }         \
  VELK_DATE *VELK_Date_GetLast##Name##Start(const VELK_DATE *d) { return startOf(previous(periodOf(d, length))); } \
  VELK_DATE *VELK_Date_GetLast##Name##End(const VELK_DATE *d) { return endOf(previous(periodOf(d, length))); }

VELK_DATE_PERIOD_BOUNDS(Month, kMonth)
VELK_DATE_PERIOD_BOUNDS(QuarterYear, kQuarter)
VELK_DATE_PERIOD_BOUNDS(HalfYear, kHalfYear)
VELK_DATE_PERIOD_BOUNDS(Year, kYear)

#undef VELK_DATE_PERIOD_BOUNDS
