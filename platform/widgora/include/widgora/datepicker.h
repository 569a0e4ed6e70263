#pragma once
// A month calendar: a day chosen with the mouse becomes the selected date and is sent to
// the target as SEL_COMMAND (the data points to the FXDate).
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

class FXXDatePicker : public FXVerticalFrame {
  FXX_DECLARE(FXXDatePicker)
public:
  enum { ID_PREV_MONTH = FXVerticalFrame::ID_LAST, ID_NEXT_MONTH, ID_DAY, ID_LAST = ID_DAY + 42 };

  // holidays: dates drawn in red (may be NULL; the picker keeps a copy).
  FXXDatePicker(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0,
                const std::vector<FXDate> *holidays = nullptr);

  long onCmdPrevMonth(FXObject *, FXSelector, void *);
  long onCmdNextMonth(FXObject *, FXSelector, void *);
  long onCmdDay(FXObject *, FXSelector, void *);

  void setSelectedDate(const FXDate &date);
  FXDate getSelectedDate() const { return selected; }
  // The month shown (1-12) and its year.
  FXint getShownMonth() const { return month; }
  FXint getShownYear() const { return year; }
  void showMonth(FXint year, FXint month);
  // The date of a day cell (0-41) of the grid shown.
  FXDate dateOfCell(FXint cell) const;
  FXButton *getDayButton(FXint cell) const { return days[cell]; }

private:
  void refresh();
  FXLabel *title = nullptr;
  FXButton *days[42] = {};
  FXDate selected;
  FXint year = 2000;
  FXint month = 1;
  std::vector<FXDate> holidays;
};
