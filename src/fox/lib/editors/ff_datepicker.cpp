/*
 * Lets the user choose a day in a modal calendar and hands it back only if it lies in the accepted
 * range. pickDate loads the caller's date into the calendar and passes ffRunDialog the functions
 * that fill and read the dialog. checkInput and fromGui share the test in inRange, so both accept
 * the same days.
 */
#include <editors/ff_datepicker.h>

#include <velkano/error.h>
#include <widgora/datepicker.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

FXDEFMAP(FF_DatePicker) FF_DatePickerMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_DatePicker::ID_CALENDAR, FF_DatePicker::onCmdCalendar),
};

FXIMPLEMENT(FF_DatePicker, FF_Dialog, FF_DatePickerMap, ARRAYNUMBER(FF_DatePickerMap))

FF_DatePicker::FF_DatePicker(FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                             FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FF_Dialog(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  // The parent frame owns the calendar and deletes it with the dialog; the member is only a way to
  // reach it.
  calendar = new FXXDatePicker(frame, this, ID_CALENDAR, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXVerticalFrame(frame, LAYOUT_FILL_Y);
  ffOkCancelRow(frame, this);
}

bool FF_DatePicker::pickDate(FXWindow *owner, const FXString &title, FXDate *date) {
  FF_DatePicker dialog(owner, title, DECOR_ALL);
  const auto toGui = [&] {
    dialog.setDate(*date);
    return 0;
  };
  return ffRunDialog(dialog, toGui, [&] { return dialog.fromGui(date); });
}

void FF_DatePicker::setDate(const FXDate &date) { calendar->setSelectedDate(date); }

bool FF_DatePicker::inRange() const {
  const FXDate selected = calendar->getSelectedDate();
  // Both ends count: 1900-01-01 is accepted, 1899-12-31 is not.
  return firstDate() <= selected && selected <= lastDate();
}

int FF_DatePicker::checkInput(bool quiet) {
  if (inRange()) return 0;
  if (!quiet) FF_ShowInputError(this, calendar, FF_N_("Invalid date selected"));
  return VELK_ERROR_BAD_DATA;
}

int FF_DatePicker::fromGui(FXDate *date) {
  if (!inRange()) return VELK_ERROR_BAD_DATA;
  *date = calendar->getSelectedDate();
  return 0;
}

// Marks the message as handled and does nothing more, because the selection is read from the
// calendar when it is needed.
long FF_DatePicker::onCmdCalendar(FXObject *, FXSelector, void *) { return 1; }
