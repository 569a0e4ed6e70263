/*
 * Lets the user pick a date from a calendar and accepts it only between firstDate() and
 * lastDate(). pickDate() presets the calendar, fits the dialog to its content and runs it; the Ok
 * handler keeps it open while checkInput() fails. fromGui() tests the range again before it writes
 * the result.
 */
#include <dialogs/ff_datepicker.h>

#include <velkano/error.h>
#include <widgora/datepicker.h>

#include <app/ff_tr.h>
#include <dialogs/ff_dialogshape.h>

FXDEFMAP(FF_DatePicker) FF_DatePickerMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FF_DatePicker::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FF_DatePicker::onCmdCancel),
    FXMAPFUNC(SEL_COMMAND, FF_DatePicker::ID_CALENDAR, FF_DatePicker::onCmdCalendar),
};

FXIMPLEMENT(FF_DatePicker, FXDialogBox, FF_DatePickerMap, ARRAYNUMBER(FF_DatePickerMap))

FF_DatePicker::FF_DatePicker(FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                             FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXDialogBox(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  calendar = new FXXDatePicker(frame, this, ID_CALENDAR, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXVerticalFrame(frame, LAYOUT_FILL_Y);
  ffOkCancelRow(frame, this);
}

// *date is both input and output: it must hold the preset on entry, and it keeps that value on
// Cancel or when fromGui() fails.
bool FF_DatePicker::pickDate(FXWindow *owner, const FXString &title, FXDate *date) {
  FF_DatePicker dialog(owner, title, DECOR_ALL);
  dialog.create();
  dialog.setDate(*date);
  dialog.show(PLACEMENT_VISIBLE);
  dialog.layout();
  dialog.resize(dialog.getDefaultWidth(), dialog.getDefaultHeight());
  if (dialog.execute(PLACEMENT_VISIBLE) == 0)
    return false;
  return dialog.fromGui(date) == 0;
}

void FF_DatePicker::setDate(const FXDate &date) { calendar->setSelectedDate(date); }

bool FF_DatePicker::inRange() const {
  const FXDate selected = calendar->getSelectedDate();
  // Both limits are themselves valid dates.
  return firstDate() <= selected && selected <= lastDate();
}

int FF_DatePicker::checkInput(bool quiet) {
  if (inRange())
    return 0;
  if (!quiet)
    FXMessageBox::error(this, MBOX_OK, FF_Tr("Input Error"), "%s", FF_Tr("Invalid date selected"));
  return VELK_ERROR_BAD_DATA;
}

int FF_DatePicker::fromGui(FXDate *date) {
  if (!inRange())
    return VELK_ERROR_BAD_DATA;
  *date = calendar->getSelectedDate();
  return 0;
}

long FF_DatePicker::onCmdAccept(FXObject *sender, FXSelector sel, void *ptr) {
  // Returning 1 without calling the base handler leaves the modal loop running, so the user can
  // correct the date after the message.
  if (checkInput(false) != 0)
    return 1;
  return FXDialogBox::onCmdAccept(sender, sel, ptr);
}

long FF_DatePicker::onCmdCancel(FXObject *sender, FXSelector sel, void *ptr) {
  return FXDialogBox::onCmdCancel(sender, sel, ptr);
}

// A click needs no action, because the selection is read from the calendar on Ok.
long FF_DatePicker::onCmdCalendar(FXObject *, FXSelector, void *) { return 1; }
