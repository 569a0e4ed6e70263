/*
 * Shows one month as a grid of six weeks where the user pages through months and chooses a day.
 * The shown year and month are kept apart from the selected date, so paging leaves the choice as
 * it is. Changes to either end in refresh, which rewrites the title and day buttons from that
 * state. Only a click on a day tells the target; setSelectedDate called from code does not.
 */
#include <widgora/datepicker.h>

#include <algorithm>

namespace {
const char *const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char *const kWeekDays[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
constexpr FXColor kOtherMonth = FXRGB(150, 150, 150);
constexpr FXColor kHoliday = FXRGB(200, 30, 30);
}  // namespace

FXDEFMAP(FXXDatePicker) FXXDatePickerMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXXDatePicker::ID_PREV_MONTH, FXXDatePicker::onCmdPrevMonth),
    FXMAPFUNC(SEL_COMMAND, FXXDatePicker::ID_NEXT_MONTH, FXXDatePicker::onCmdNextMonth),
    FXMAPFUNCS(SEL_COMMAND, FXXDatePicker::ID_DAY, FXXDatePicker::ID_DAY + 41, FXXDatePicker::onCmdDay),
};
FXIMPLEMENT(FXXDatePicker, FXVerticalFrame, FXXDatePickerMap, ARRAYNUMBER(FXXDatePickerMap))

FXXDatePicker::FXXDatePicker(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, const std::vector<FXDate> *hol)
    : FXVerticalFrame(p, opts | FRAME_SUNKEN, 0, 0, 0, 0, 2, 2, 2, 2, 0, 2) {
  target = tgt;
  message = sel;
  if (hol) holidays = *hol;
  auto *bar = new FXHorizontalFrame(this, LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXArrowButton(bar, this, ID_PREV_MONTH, FRAME_RAISED | ARROW_LEFT | LAYOUT_LEFT | LAYOUT_FILL_Y);
  new FXArrowButton(bar, this, ID_NEXT_MONTH, FRAME_RAISED | ARROW_RIGHT | LAYOUT_RIGHT | LAYOUT_FILL_Y);
  title = new FXLabel(bar, "", nullptr, LAYOUT_FILL_X | JUSTIFY_CENTER_X);
  auto *grid = new FXMatrix(this, 7, MATRIX_BY_COLUMNS | LAYOUT_FILL_X | LAYOUT_FILL_Y | PACK_UNIFORM_WIDTH, 0, 0, 0, 0,
                            0, 0, 0, 0, 1, 1);
  for (const char *wd : kWeekDays) new FXLabel(grid, wd, nullptr, JUSTIFY_CENTER_X | LAYOUT_FILL_X);
  // A month of 31 days that starts on a Sunday needs 6 + 31 = 37 cells, more than five rows hold.
  for (FXint i = 0; i < 42; i++)
    days[i] = new FXButton(grid, "", nullptr, this, ID_DAY + i,
                           FRAME_NONE | JUSTIFY_CENTER_X | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 3, 3, 1, 1);
  FXDate today = FXDate::localDate();
  selected = today;
  year = today.year();
  month = today.month();
  refresh();
}

// Cell 0 is the Monday on or before the first of the shown month. FXDate counts Sunday as 0, so a
// month starting on Wednesday (3) has offset (3 + 6) % 7 = 2, and its 1st lands in cell 2.
FXDate FXXDatePicker::dateOfCell(FXint cell) const {
  FXDate first(year, month, 1);
  FXint offset = (first.dayOfWeek() + 6) % 7;  // weeks start on Monday
  FXDate d = first;
  d -= offset;
  d += cell;
  return d;
}

void FXXDatePicker::showMonth(FXint y, FXint m) {
  year = y;
  // Keeps the index month - 1 into kMonths in range.
  month = std::clamp(m, 1, 12);
  refresh();
}

void FXXDatePicker::setSelectedDate(const FXDate &date) {
  selected = date;
  showMonth(date.year(), date.month());
}

void FXXDatePicker::refresh() {
  FXString t;
  t.format("%s %d", kMonths[month - 1], year);
  title->setText(t);
  for (FXint i = 0; i < 42; i++) {
    FXDate d = dateOfCell(i);
    FXString s;
    s.format("%d", d.day());
    days[i]->setText(s);
    bool isSelected = d == selected;
    bool holiday = std::find(holidays.begin(), holidays.end(), d) != holidays.end();
    days[i]->setBackColor(isSelected ? getApp()->getSelbackColor() : getApp()->getBackColor());
    // The selection wins over the grey of neighbouring months, and that grey over the holiday
    // colour.
    days[i]->setTextColor(isSelected           ? getApp()->getSelforeColor()
                          : d.month() != month ? kOtherMonth
                          : holiday            ? kHoliday
                                               : getApp()->getForeColor());
  }
}

long FXXDatePicker::onCmdPrevMonth(FXObject *, FXSelector, void *) {
  // The year turns here, because showMonth would clamp month 0 back to January.
  if (month == 1)
    showMonth(year - 1, 12);
  else
    showMonth(year, month - 1);
  return 1;
}

long FXXDatePicker::onCmdNextMonth(FXObject *, FXSelector, void *) {
  if (month == 12)
    showMonth(year + 1, 1);
  else
    showMonth(year, month + 1);
  return 1;
}

long FXXDatePicker::onCmdDay(FXObject *, FXSelector sel, void *) {
  FXint cell = FXSELID(sel) - ID_DAY;
  setSelectedDate(dateOfCell(cell));
  // The target gets a pointer to the member itself, whose value changes with the next selection.
  if (target) target->tryHandle(this, FXSEL(SEL_COMMAND, message), &selected);
  return 1;
}
