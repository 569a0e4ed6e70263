#pragma once
// The schedule of a standing order in one row: the period type (days, weeks, months,
// years), the interval (every N periods) and the execution day (a weekday for weekly
// orders, a day of the month for monthly ones). With the bank's transaction limits of the
// chosen account it offers only what the bank allows (where the bank lists no intervals or
// days for a period, all of that period's) and, for a modification, locks what the bank does
// not let the user change; without limits it offers a fixed set.
#include <fx.h>
#include <widgora/foxclass.h>

#include <velkano/dbnode.h>

#include <engine/lib/book/be_recurrence.h>
#include <zentavo/holders.h>

class ThemeComboBox;

class FF_RecurrenceEdit : public FXHorizontalFrame {
  FXX_DECLARE(FF_RecurrenceEdit)
public:
  enum { ID_EVERY = FXHorizontalFrame::ID_LAST, ID_PERIOD, ID_ON, ID_LAST };

  // The bank's day of the month for "Last Day of Month".
  static constexpr int kLastDayOfMonth = 99;

  FF_RecurrenceEdit(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                    FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_RecurrenceEdit() override;

  long onCmdPeriod(FXObject *, FXSelector, void *);

  // Settings hooks of the owner's "recurrenceEdit" group: nothing is kept yet.
  void init(VELK_DB_NODE *db);
  void fini(VELK_DB_NODE *db);

  // Keeps a copy of the limits (NULL: none) and refills the choices, keeping the user's
  // where they still exist; modify locks what the bank does not let a modification change.
  void setLimits(const ZV_TRANSACTIONLIMITS *limits, bool modify);
  // Shows the schedule (NULL: none, the choices are only refilled).
  void toGui(const BE_RECURRENCE *r);
  // Writes period, interval and execution day; run checkInput first.
  void fromGui(BE_RECURRENCE *r);
  // → 0; VELK_ERROR_BAD_DATA without a period or (weekly, monthly) an execution day;
  // VELK_ERROR_NO_DATA without an interval. Unless quiet an "Input Error" box is shown and
  // the combo gets the focus.
  int checkInput(bool quiet);

  void fillPeriodCombo();
  void fillEveryCombo();
  void fillOnCombo();
  void updatePeriodCombo();
  void updateEveryCombo();
  void updateOnCombo();

  ThemeComboBox *getPeriodCombo() const { return periodCombo; }
  ThemeComboBox *getEveryCombo() const { return everyCombo; }
  ThemeComboBox *getOnCombo() const { return onCombo; }
  FXLabel *getUnitLabel() const { return unitLabel; }

private:
  // The period type of the current period entry, BE_Recurrence_Period_Unknown for none.
  int currentPeriod() const;
  // Refills a combo by fill and selects the entry of the text chosen before, if it is there.
  void refillKeeping(ThemeComboBox *combo, void (FF_RecurrenceEdit::*fill)());
  // Makes the entry with text current (without notifying); none current when it is missing.
  void selectText(ThemeComboBox *combo, const FXString &text);
  // Appends the weekday (1 Monday … 7 Sunday) with its number as the entry's data.
  void appendWeekday(int weekday);
  // The last steps of every fill: entry 0 current, at most 15 visible, enabled or not.
  void finishFill(ThemeComboBox *combo, bool enabled);

  ThemeComboBox *everyCombo = nullptr;
  ThemeComboBox *periodCombo = nullptr;
  ThemeComboBox *onCombo = nullptr;
  FXLabel *unitLabel = nullptr;
  int dayIndex = 0;
  int weekIndex = 0;
  int monthIndex = 0;
  int yearIndex = 0;
  // Set by setLimits for a modification: the bank's locks hold through every refill.
  bool modifying = false;
  zv::TransactionLimitsPtr limits;
};
