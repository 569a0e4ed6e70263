#pragma once
// The date field of the GUI: a text field holding a date written with a date template
// ("YYYY/MM/DD" translated), converted to and from the toolkit's date, the utility
// library's date and its time. The keys '+' and '-' step a day, 'w' a week, 'm' the length
// of the date's month, and 't' shows today; it keeps no date of its own.
#include <fx.h>
#include <widgora/foxclass.h>

typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_TIME VELK_TIME;

class FF_DateEdit : public FXTextField {
  FXX_DECLARE(FF_DateEdit)
public:
  // A field of 12 columns, padding 2, showing today's date.
  FF_DateEdit(FXComposite *p, FXObject *tgt, FXSelector sel, const FXString &dateTemplate,
              FXuint opts = TEXTFIELD_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  long onVerify(FXObject *, FXSelector, void *);
  long onKeyPress(FXObject *, FXSelector, void *);

  const FXString &getDateTemplate() const { return dateTemplate; }

  // Getters parse the text (blanks simplified) → false ("Bad date" logged) when it does not
  // match the template, the output left untouched. Setters replace the text and mark the
  // field changed; with notify the target gets the SEL_COMMAND of a text field whose text
  // is set → false when the value cannot be written ("Bad argument", or "NULL pointer").
  bool getFxDate(FXDate &date) const;
  bool setFxDate(const FXDate &date, bool notify = false);
  // A new date the caller frees.
  bool getDate(VELK_DATE **date) const;
  bool setDate(const VELK_DATE *date, bool notify = false);
  // A new time at 12:00 local time of the date, which the caller frees.
  bool getTime(VELK_TIME **time) const;
  bool setTime(const VELK_TIME *time, bool notify = false);

  // Today (the utility library's "now") as a local date.
  static FXDate currentDate();
  // Conversions; a failure is logged as "Bad date". New dates and times are the caller's.
  static bool fxDateToVelkDate(const FXDate &date, VELK_DATE **out);
  // Local midnight of the day.
  static bool fxDateToTime(const FXDate &date, VELK_TIME **out);
  // The local day of the time.
  static void timeToFxDate(const VELK_TIME *time, FXDate &out);
  static void velkDateToFxDate(const VELK_DATE *date, FXDate &out);
  static bool fxDateToString(const FXDate &date, const FXString &tmpl, FXString &out);
  static bool dateToString(const VELK_DATE *date, const FXString &tmpl, FXString &out);
  static bool timeToString(const VELK_TIME *time, const FXString &tmpl, FXString &out);
  static bool stringToFxDate(const FXString &text, const FXString &tmpl, FXDate &out);
  static bool stringToDate(const FXString &text, const FXString &tmpl, VELK_DATE **out);
  static bool stringToTime(const FXString &text, const FXString &tmpl, VELK_TIME **out);

private:
  // The text as the getters read it: blanks simplified.
  FXString dateText() const;
  // Shows the text a setter wrote, marking the field changed → false ("Bad argument") when
  // it could not be written.
  bool showWritten(bool written, const FXString &text, bool notify);
  // Moves the date of the text by days → false when the text does not parse.
  bool stepDays(FXint days);
  // Moves the date of the text by the length of its month → false when it does not parse.
  bool stepMonth();

  FXString dateTemplate;
};
