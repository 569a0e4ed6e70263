#pragma once
// Calendar days (Gregorian, years 1 to 9999) and their text forms.
//
// Text templates, shared with times: "YYYY" four-digit year, "YY" two-digit year
// (read as 2000-2069 for 00-69 and 1970-1999 for 70-99), "MM" month, "DD" day,
// "hh", "mm", "ss" hour, minute and second; every other character stands for itself.
// When reading, "YYYY" takes exactly four digits and the two-letter fields one or two;
// the whole text must match the whole template. A template without year reads the year
// 1970, one without month or day reads 1 for them.

typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_BUFFER VELK_BUFFER;

// "YYYYMMDD" → new date, NULL when the text has another form or names no valid day.
VELK_DATE *VELK_Date_fromString(const char *text);
// Eight digits "YYYYMMDD", owned by the date.
const char *VELK_Date_GetString(const VELK_DATE *date);

// New date from text read with a template, NULL when it does not match or the day is invalid.
VELK_DATE *VELK_Date_fromStringWithTemplate(const char *text, const char *tmpl);
// Appends the date written with a template to buf → 0 or negative.
int VELK_Date_toStringWithTemplate(const VELK_DATE *date, const char *tmpl, VELK_BUFFER *buf);

// Month 1-12, day 1-31 → new date, NULL for a day that does not exist.
VELK_DATE *VELK_Date_fromGregorian(int year, int month, int day);
// Astronomical julian day number (2000-01-01 is 2451545) → new date, NULL outside the range.
VELK_DATE *VELK_Date_fromJulian(int julian);
// Today in local time; honours the fixed "now" of vtime.h.
VELK_DATE *VELK_Date_CurrentDate(void);

VELK_DATE *VELK_Date_dup(const VELK_DATE *date);
// NULL is ignored.
void VELK_Date_free(VELK_DATE *date);

int VELK_Date_GetYear(const VELK_DATE *date);
// 1-12.
int VELK_Date_GetMonth(const VELK_DATE *date);
// 1-31.
int VELK_Date_GetDay(const VELK_DATE *date);
int VELK_Date_GetJulian(const VELK_DATE *date);
// 0 Sunday … 6 Saturday.
int VELK_Date_WeekDay(const VELK_DATE *date);
// Index of the day within its year: 0 for the first of January.
int VELK_Date_DaysInYear(const VELK_DATE *date);
// Non-zero for a Gregorian leap year.
int VELK_Date_IsLeapYear(int year);

// Whole days a minus b.
int VELK_Date_Diff(const VELK_DATE *a, const VELK_DATE *b);
// Negative, 0 or positive by calendar day (negative when a is earlier).
int VELK_Date_Compare(const VELK_DATE *a, const VELK_DATE *b);
// New date days later (earlier for a negative count), NULL when it leaves the range.
VELK_DATE *VELK_Date_AddDays(const VELK_DATE *date, int days);

// First or last day of the month, quarter (Jan-Mar …), half year (Jan-Jun, Jul-Dec) or
// year containing the date ("This"), or of the one before it ("Last") → new date.
VELK_DATE *VELK_Date_GetThisMonthStart(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetThisMonthEnd(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetThisQuarterYearStart(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetThisQuarterYearEnd(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetThisHalfYearStart(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetThisHalfYearEnd(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetThisYearStart(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetThisYearEnd(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetLastMonthStart(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetLastMonthEnd(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetLastQuarterYearStart(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetLastQuarterYearEnd(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetLastHalfYearStart(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetLastHalfYearEnd(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetLastYearStart(const VELK_DATE *date);
VELK_DATE *VELK_Date_GetLastYearEnd(const VELK_DATE *date);
