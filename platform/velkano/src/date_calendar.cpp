/*
 * Converts between Gregorian dates and julian day numbers in integer arithmetic, and checks days
 * against month lengths and leap years. isValidDay relies on daysInMonth giving 0 for a month
 * outside 1-12, so no day passes there.
 */
#include "date_calendar.h"

namespace velk::calendar {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDay(int year, int month, int day) {
  return year >= kMinYear && year <= kMaxYear && day >= 1 && day <= daysInMonth(year, month);
}

// Integer form of the Gregorian-to-julian conversion (March-based year, so the leap
// day falls at the end of the counted year).
int julianFromGregorian(int year, int month, int day) {
  // a is 1 for January and February, which count as months 10 and 11 of the year before; March is
  // month 0.
  const int a = (14 - month) / 12;
  const int y = year + 4800 - a;
  const int m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

bool gregorianFromJulian(int julian, int &year, int &month, int &day) {
  // Checking the range first also keeps 4 * a + 3 within int.
  if (julian < julianFromGregorian(kMinYear, 1, 1) ||
      julian > julianFromGregorian(kMaxYear, 12, 31))
    return false;
  const int a = julian + 32044;
  // For 2451605, b is 68 and c is 0, which ends as 1 March 2000.
  const int b = (4 * a + 3) / 146097;
  const int c = a - 146097 * b / 4;
  const int d = (4 * c + 3) / 1461;
  const int e = c - 1461 * d / 4;
  const int m = (5 * e + 2) / 153;
  day = e - (153 * m + 2) / 5 + 1;
  month = m + 3 - 12 * (m / 10);
  year = 100 * b + d - 4800 + m / 10;
  return true;
}

}  // namespace velk::calendar
