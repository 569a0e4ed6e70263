#pragma once
// Gregorian calendar arithmetic shared by dates and times.

namespace velk::calendar {

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;

bool isLeapYear(int year);
int daysInMonth(int year, int month);
// Month 1-12, day 1-31, year within kMinYear … kMaxYear.
bool isValidDay(int year, int month, int day);
// Astronomical julian day number of a valid day.
int julianFromGregorian(int year, int month, int day);
// False when the number lies outside the supported years.
bool gregorianFromJulian(int julian, int &year, int &month, int &day);

}  // namespace velk::calendar
