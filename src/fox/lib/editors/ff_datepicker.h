#pragma once
// The calendar dialog: the user picks a day between 1900-01-01 and 2500-12-31 in a month
// calendar. It needs no application services and keeps no configuration.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

class FXXDatePicker;

class FF_DatePicker : public FF_Dialog {
  FXX_DECLARE(FF_DatePicker)
public:
  enum { ID_CALENDAR = FF_Dialog::ID_LAST + 1, ID_LAST };

  FF_DatePicker(FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0, FXint y = 0, FXint w = 0,
                FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0, FXint hs = 0, FXint vs = 0);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog modally showing *date; on Ok with a day in the range *date becomes the
  // picked day → true.
  static bool pickDate(FXWindow *owner, const FXString &title, FXDate *date);

public:
  // Selects the day in the calendar.
  void setDate(const FXDate &date);
  // 0, or VELK_ERROR_BAD_DATA for a day outside the range (told in a box unless quiet).
  int checkInput(bool quiet) override;
  // The selected day into *date → 0, or VELK_ERROR_BAD_DATA outside the range.
  int fromGui(FXDate *date);

  FXXDatePicker *getCalendar() const { return calendar; }

  long onCmdCalendar(FXObject *, FXSelector, void *);

  // The first and the last day the dialog accepts.
  static FXDate firstDate() { return FXDate(1900, 1, 1); }
  static FXDate lastDate() { return FXDate(2500, 12, 31); }

private:
  bool inRange() const;

  FXXDatePicker *calendar = nullptr;
};
