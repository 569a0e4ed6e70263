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

VELK_DATE *VELK_Date_GetThisMonthStart(const VELK_DATE *d) { return startOf(periodOf(d, kMonth)); }
VELK_DATE *VELK_Date_GetThisMonthEnd(const VELK_DATE *d) { return endOf(periodOf(d, kMonth)); }
VELK_DATE *VELK_Date_GetThisQuarterYearStart(const VELK_DATE *d) {
  return startOf(periodOf(d, kQuarter));
}
VELK_DATE *VELK_Date_GetThisQuarterYearEnd(const VELK_DATE *d) {
  return endOf(periodOf(d, kQuarter));
}
VELK_DATE *VELK_Date_GetThisHalfYearStart(const VELK_DATE *d) {
  return startOf(periodOf(d, kHalfYear));
}
VELK_DATE *VELK_Date_GetThisHalfYearEnd(const VELK_DATE *d) {
  return endOf(periodOf(d, kHalfYear));
}
VELK_DATE *VELK_Date_GetThisYearStart(const VELK_DATE *d) { return startOf(periodOf(d, kYear)); }
VELK_DATE *VELK_Date_GetThisYearEnd(const VELK_DATE *d) { return endOf(periodOf(d, kYear)); }

VELK_DATE *VELK_Date_GetLastMonthStart(const VELK_DATE *d) {
  return startOf(previous(periodOf(d, kMonth)));
}
VELK_DATE *VELK_Date_GetLastMonthEnd(const VELK_DATE *d) {
  return endOf(previous(periodOf(d, kMonth)));
}
VELK_DATE *VELK_Date_GetLastQuarterYearStart(const VELK_DATE *d) {
  return startOf(previous(periodOf(d, kQuarter)));
}
VELK_DATE *VELK_Date_GetLastQuarterYearEnd(const VELK_DATE *d) {
  return endOf(previous(periodOf(d, kQuarter)));
}
VELK_DATE *VELK_Date_GetLastHalfYearStart(const VELK_DATE *d) {
  return startOf(previous(periodOf(d, kHalfYear)));
}
VELK_DATE *VELK_Date_GetLastHalfYearEnd(const VELK_DATE *d) {
  return endOf(previous(periodOf(d, kHalfYear)));
}
VELK_DATE *VELK_Date_GetLastYearStart(const VELK_DATE *d) {
  return startOf(previous(periodOf(d, kYear)));
}
VELK_DATE *VELK_Date_GetLastYearEnd(const VELK_DATE *d) {
  return endOf(previous(periodOf(d, kYear)));
}
