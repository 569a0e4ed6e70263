/*
 * Offers four radio choices for a start date and hands back the chosen day. The inputs are set
 * first, then toGui puts them into the widgets; from there the checked radio button is the state
 * that the checks and fromGui read. Each change of choice or custom date repeats the check quietly
 * to switch Ok on or off. The check and fromGui apply the same date limits, so what enables Ok is
 * also what can be returned.
 */
#include <dialogs/ff_pickstartdate.h>

#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>

#include <app/ff_datetext.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_dateedit.h>

// The ids follow on from FF_Dialog::ID_LAST, so a new id in the base class would shift them; the
// build then stops here. The four choices take 62 to 65 and the date field 66.
static_assert(FF_PickStartDate::ID_NODATE == 62 && FF_PickStartDate::ID_DATEFIELD == 66,
              "ids of the start date dialog");

namespace {}  // namespace

// One handler serves the whole id range, both ends included. The ids must therefore stay
// consecutive and in the order of Choice.
FXDEFMAP(FF_PickStartDate) FF_PickStartDateMap[] = {
    FXMAPFUNCS(SEL_COMMAND, FF_PickStartDate::ID_NODATE, FF_PickStartDate::ID_CUSTOM, FF_PickStartDate::onCmdChoice),
    FXMAPFUNC(SEL_COMMAND, FF_PickStartDate::ID_DATEFIELD, FF_PickStartDate::onCmdDateField),
};
FXIMPLEMENT(FF_PickStartDate, FF_Dialog, FF_PickStartDateMap, ARRAYNUMBER(FF_PickStartDateMap))

FF_PickStartDate::FF_PickStartDate(FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts) {
  setAcceptStyle(FF_ACCEPT_LOOPING);
  FXVerticalFrame *frame = ffDialogFrame(this);
  new FOX16_HtmlLabel(frame,
                      FF_Tr("<p>Please select the first date for which transactions are to be retrieved.</p>"
                            "<p>If you specify no date the bank will choose one for you.</p>"),
                      nullptr, 0, LAYOUT_FILL_X);
  auto *box = new FXGroupBox(frame, FF_Tr("Start Date"), FXuint(GROUPBOX_TITLE_LEFT) | FRAME_GROOVE | LAYOUT_FILL_X);
  auto *matrix = new FXMatrix(box, 3, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X);
  // Indexed by Choice, so the order must match the enum. The texts are translated when the buttons
  // are made.
  const char *const labels[CHOICE_COUNT] = {FF_N_("No date"), FF_N_("Last update date"), FF_N_("First possible date"),
                                            FF_N_("Custom date")};
  // Each pass adds exactly three children (button, filler, value) to fill one row of the
  // three-column matrix. That is why "No date" gets an empty frame: without it the later rows
  // would shift by a cell.
  for (int c = 0; c < CHOICE_COUNT; c++) {
    choiceButtons[c] = new FXRadioButton(matrix, FF_Tr(labels[c]), this, ID_NODATE + c);
    new FXFrame(matrix, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
    switch (c) {
    case CHOICE_NODATE: new FXFrame(matrix, 0); break;
    case CHOICE_LASTUPDATE:
      lastUpdateLabel = new FXLabel(matrix, FXString(), nullptr, FXuint(LABEL_NORMAL) | FRAME_SUNKEN);
      break;
    case CHOICE_FIRSTPOSSIBLE:
      firstPossibleLabel = new FXLabel(matrix, FXString(), nullptr, FXuint(LABEL_NORMAL) | FRAME_SUNKEN);
      break;
    default:
      dateField = new FF_DateEdit(matrix, this, ID_DATEFIELD, ffDateTemplate(),
                                  FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY);
      break;
    }
  }
  new FXFrame(frame, LAYOUT_FILL_Y);
  okButton = ffOkCancelRow(frame, this);
}

// The upper limit is exclusive: 2500-12-30 is shown, 2500-12-31 is not. The "no date" marker of
// 1800 falls below the lower limit, so an input left unset has its choice disabled.
bool FF_PickStartDate::isShownDate(const FXDate &d) { return FXDate(1900, 1, 1) <= d && d < FXDate(2500, 12, 31); }

bool FF_PickStartDate::isAcceptedDate(const FXDate &d, const FXDate &today) {
  return FXDate(1900, 1, 1) <= d && d <= today;
}

void FF_PickStartDate::showInputDate(const FXDate &date, FXRadioButton *button, FXLabel *label) {
  // Starts as the template, which is what the label shows for a date out of range, as the
  // conversion is then not run.
  FXString text = ffDateTemplate();
  const bool shown = isShownDate(date) && FF_DateEdit::fxDateToString(date, ffDateTemplate(), text);
  label->setText(text);
  if (shown) {
    label->enable();
    button->enable();
  } else {
    label->disable();
    button->disable();
  }
}

void FF_PickStartDate::toGui() {
  showInputDate(firstPossibleDate, choiceButtons[CHOICE_FIRSTPOSSIBLE], firstPossibleLabel);
  showInputDate(lastUpdateDate, choiceButtons[CHOICE_LASTUPDATE], lastUpdateLabel);
  // The initial choice is checked even if its button was just disabled. With the last update date
  // chosen but left at 1800-01-01, the button is checked and greyed, and updateOk, which reads the
  // checks and so runs last, disables Ok.
  showChoice(initialChoice);
  updateOk();
}

void FF_PickStartDate::showChoice(int choice) {
  // setCheck without a notify argument sends no command, so this does not come back through
  // onCmdChoice.
  for (int c = 0; c < CHOICE_COUNT; c++) choiceButtons[c]->setCheck(c == choice);
  if (choice == CHOICE_CUSTOM)
    dateField->enable();
  else
    dateField->disable();
}

int FF_PickStartDate::currentChoice() const {
  for (int c = 0; c < CHOICE_COUNT; c++)
    if (choiceButtons[c]->getCheck() == TRUE) return c;
  // With no button checked, the result is the same as for "No date".
  return CHOICE_NODATE;
}

bool FF_PickStartDate::chosenDate(FXDate &date) const {
  switch (currentChoice()) {
  case CHOICE_LASTUPDATE: date = lastUpdateDate; return true;
  case CHOICE_FIRSTPOSSIBLE: date = firstPossibleDate; return true;
  // The only case that can fail; the others copy a stored date without testing its range, which is
  // left to the callers.
  case CHOICE_CUSTOM: return dateField->getFxDate(date);
  default: date = noDate(); return true;
  }
}

int FF_PickStartDate::checkInput(bool quiet) {
  // Must return before the range test: the marker for "no date" lies before 1900 and would be
  // refused.
  if (currentChoice() == CHOICE_NODATE) return 0;
  FXDate date;
  // The range is tested only once a date was read. It is narrower than the range for showing: a
  // last update date of next year is offered but refused here.
  if (!chosenDate(date) || !isAcceptedDate(date, FF_DateEdit::currentDate())) {
    if (!quiet) FF_ShowInputError(this, nullptr, "Invalid date entered", "Error");
    return VELK_ERROR_INVALID;
  }
  return 0;
}

// Tests the date again on its own, and writes *result only when it is accepted, so a refusal
// leaves the caller's value alone.
int FF_PickStartDate::fromGui(FXDate *result) {
  if (currentChoice() == CHOICE_NODATE) {
    *result = noDate();
    return 0;
  }
  FXDate date;
  if (!chosenDate(date)) return VELK_ERROR_INVALID;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Date: %04d / %02d / %02d", date.year(), date.month(), date.day());
  if (!isAcceptedDate(date, FF_DateEdit::currentDate())) return VELK_ERROR_INVALID;
  *result = date;
  return 0;
}

void FF_PickStartDate::updateOk() {
  // Quiet, because this runs on every change and must not open an error box.
  if (checkInput(true) == 0)
    okButton->enable();
  else
    okButton->disable();
}

long FF_PickStartDate::onCmdChoice(FXObject *, FXSelector sel, void *ptr) {
  // The message data carries the button's new state. A button going off is ignored, as showChoice
  // sets all four.
  const bool on = static_cast<FXint>(reinterpret_cast<FXival>(ptr)) != 0;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Button (%s)", on ? "on" : "off");
  if (on) {
    // The distance from the first id is the choice: 64 - 62 = 2, CHOICE_FIRSTPOSSIBLE.
    showChoice(FXSELID(sel) - ID_NODATE);
    updateOk();
  }
  return 1;
}

long FF_PickStartDate::onCmdDateField(FXObject *, FXSelector, void *) {
  updateOk();
  return 1;
}

bool FF_PickStartDate::pickStartDate(FXWindow *owner, const FXString &title, const FXDate &firstPossibleDate,
                                     const FXDate &lastUpdateDate, int choice, FXDate *result) {
  FF_PickStartDate dialog(ffDialogOwner(owner), title);
  // The inputs go in before the run, since toGui reads them when the dialog is filled.
  dialog.setFirstPossibleDate(firstPossibleDate);
  dialog.setLastUpdateDate(lastUpdateDate);
  dialog.setChoice(choice);
  const auto toGui = [&] {
    dialog.toGui();
    return 0;
  };
  return ffRunDialog(dialog, toGui, [&] { return dialog.fromGui(result); });
}
