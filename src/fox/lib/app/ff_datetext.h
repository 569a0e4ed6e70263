#pragma once
// The texts of dates the GUI shows and the template its date fields read: every date cell,
// row, label and date field uses the one translated template "YYYY/MM/DD" given here, so
// that a date looks the same on every page and in every field.
#include <fx.h>

typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_TIME VELK_TIME;

// The translated day template ("YYYY/MM/DD" untranslated) for a date field (FF_DateEdit).
FXString ffDateTemplate();
// The date in that template; empty for NULL.
FXString ffDateText(const VELK_DATE *date);
// Month and year of the date ("11/2026"), for a span of whole months; empty for NULL.
FXString ffMonthText(const VELK_DATE *date);
// The moment in the translated template "YYYY/MM/DD-hh:mm:ss"; empty for NULL.
FXString ffDateTimeText(const VELK_TIME *time);
// The moment as digits for a file name: "YYYYMMDD", between, "hhmmss" (never translated, so
// that names sort by time); empty for NULL.
FXString ffFileStamp(const VELK_TIME *time, const char *between);
