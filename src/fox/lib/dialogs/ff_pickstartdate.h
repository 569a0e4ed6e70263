#pragma once
// Asks from which day on an account's transactions are fetched online: no day (the bank
// chooses), the last update date, the first possible date, or a day the user types. The
// marker 1800-01-01 stands for "no date", in the inputs and in the result. It needs no
// application services and keeps no configuration.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_DateEdit;

class FF_PickStartDate : public FF_Dialog {
  FXX_DECLARE(FF_PickStartDate)
public:
  enum {
    ID_NODATE = FF_Dialog::ID_LAST,
    ID_LASTUPDATE,
    ID_FIRSTPOSSIBLE,
    ID_CUSTOM,
    ID_DATEFIELD,
    ID_LAST,
  };
  enum Choice { CHOICE_NODATE, CHOICE_LASTUPDATE, CHOICE_FIRSTPOSSIBLE, CHOICE_CUSTOM, CHOICE_COUNT };

  FF_PickStartDate(FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

  // The inputs; toGui shows them.
  void setFirstPossibleDate(const FXDate &d) { firstPossibleDate = d; }
  void setLastUpdateDate(const FXDate &d) { lastUpdateDate = d; }
  void setChoice(int c) { initialChoice = c; }

  // Shows the input dates (a date outside the shown range leaves its choice disabled) and
  // the initial choice; Ok is enabled when the quiet check passes.
  void toGui();
  // Checks the radio button of the choice and no other; the date field is enabled for the
  // custom date only.
  void showChoice(int choice);
  // 0, or VELK_ERROR_INVALID for an unreadable custom date or a chosen day outside
  // 1900-01-01 to today (told in a box "Error" unless quiet).
  int checkInput(bool quiet) override;
  // The chosen day (1800-01-01 for no date) into *result → 0, or VELK_ERROR_INVALID.
  int fromGui(FXDate *result);

  long onCmdChoice(FXObject *, FXSelector, void *);
  long onCmdDateField(FXObject *, FXSelector, void *);

  FXRadioButton *getChoiceButton(int choice) const { return choiceButtons[choice]; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog until a valid choice is accepted (true, *result set) or the user
  // cancels (false, *result untouched). choice: the initial choice (0 to 3).
  static bool pickStartDate(FXWindow *owner, const FXString &title, const FXDate &firstPossibleDate,
                            const FXDate &lastUpdateDate, int choice, FXDate *result);

public:
  // The marker for "no date".
  static FXDate noDate() { return FXDate(1800, 1, 1); }
  // An input date is shown and offered when 1900-01-01 <= d < 2500-12-31.
  static bool isShownDate(const FXDate &d);
  // A chosen day is accepted when 1900-01-01 <= d <= today.
  static bool isAcceptedDate(const FXDate &d, const FXDate &today);

private:
  FF_DIALOG_WIDGET(FXLabel, lastUpdateLabel, getLastUpdateLabel);
  FF_DIALOG_WIDGET(FXLabel, firstPossibleLabel, getFirstPossibleLabel);
  FF_DIALOG_WIDGET(FF_DateEdit, dateField, getDateField);
  FF_DIALOG_WIDGET(FXButton, okButton, getOkButton);

  int currentChoice() const;
  // The day of the current choice → false for an unreadable custom date.
  bool chosenDate(FXDate &date) const;
  void updateOk();
  void showInputDate(const FXDate &date, FXRadioButton *button, FXLabel *label);

  FXDate firstPossibleDate = noDate();
  FXDate lastUpdateDate = noDate();
  int initialChoice = CHOICE_NODATE;
  FXRadioButton *choiceButtons[CHOICE_COUNT] = {};
};
