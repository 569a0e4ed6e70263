#pragma once
// Points in time with second precision. Text templates as in date.h ("YYYYMMDD-hhmmss",
// "YYYYMMDD-hh:mm:ss", "YYYY/MM/DD-hh:mm:ss", …); texts are local time unless said
// otherwise. Fields missing from a template read as 1970-01-01 00:00:00.
//
// "Now" has one source: VELK_CurrentTime, which VELK_Date_CurrentDate uses too. It is the
// system clock unless it has been fixed:
// - VELK_Time_SetFakeNow(t) fixes it to a copy of t within the process; NULL returns to
//   the clock.
// - Otherwise the environment variable BRINDOR_NOW, when set to "YYYYMMDD-hhmmss" (local
//   time), fixes it for the process and the programs it starts; it is read on every call.
//   A value of another form is ignored (with one warning per value) and the clock is used.
// A fixed "now" stands still: every call returns the same time.

typedef struct VELK_TIME VELK_TIME;
typedef struct VELK_BUFFER VELK_BUFFER;

// Name of the environment variable that fixes "now".
#define VELK_TIME_NOW_ENV "BRINDOR_NOW"

// The current time (or the fixed "now"); never NULL.
VELK_TIME *VELK_CurrentTime(void);
// Fixes "now" to a copy of t; NULL returns to the system clock.
void VELK_Time_SetFakeNow(const VELK_TIME *t);

// Month 0-11; inUtc 0 reads the fields as local time, otherwise as UTC.
// NULL for a day or time of day that does not exist.
VELK_TIME *VELK_Time_new(int year, int month, int day, int hour, int min, int sec, int inUtc);
// Text read with a template as local time → new time, NULL when it does not match.
VELK_TIME *VELK_Time_fromString(const char *text, const char *tmpl);
// The same, reading the text as UTC.
VELK_TIME *VELK_Time_fromUtcString(const char *text, const char *tmpl);
// Appends the time in local time written with a template → 0 or negative.
int VELK_Time_toString(const VELK_TIME *t, const char *tmpl, VELK_BUFFER *buf);

// Seconds t1 minus t0.
double VELK_Time_Diff(const VELK_TIME *t1, const VELK_TIME *t0);
// Negative, 0 or positive (negative when a is earlier).
int VELK_Time_Compare(const VELK_TIME *a, const VELK_TIME *b);
// Local calendar day of the time: day 1-31, month 0-11, year → 0 or negative.
int VELK_Time_GetBrokenDownDate(const VELK_TIME *t, int *day, int *month, int *year);

VELK_TIME *VELK_Time_dup(const VELK_TIME *t);
// NULL is ignored.
void VELK_Time_free(VELK_TIME *t);
