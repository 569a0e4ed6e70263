// The message, password and progress dialogs of FOX16_Gui.
#include <velkgui/fox16_dialogs.h>

#include <velkano/gui.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include "fox16_tr.h"

namespace {
// A delayed progress display appears after this many nanoseconds.
constexpr FXlong kShowDelay = 1000000000LL;

// Any of these buttons can become the default one when it gets the focus; the extra flag marks the
// one that Enter presses when the dialog opens.
FXuint buttonOpts(bool isDefault) {
  return FXuint(FRAME_RAISED) | FXuint(LAYOUT_RIGHT) | FXuint(LAYOUT_CENTER_Y) |
         (isDefault ? FXuint(BUTTON_DEFAULT) | FXuint(BUTTON_INITIAL) : FXuint(BUTTON_DEFAULT));
}
}  // namespace

FXDEFMAP(FOX16_MessageDialog) FOX16_MessageDialogMap[] = {
    FXMAPFUNCS(SEL_COMMAND, FOX16_MessageDialog::ID_BUTTON1, FOX16_MessageDialog::ID_BUTTON3,
               FOX16_MessageDialog::onCmdButton),
};
FXIMPLEMENT(FOX16_MessageDialog, FXDialogBox, FOX16_MessageDialogMap, ARRAYNUMBER(FOX16_MessageDialogMap))

FOX16_MessageDialog::FOX16_MessageDialog(FXWindow *owner, uint32_t flags, const FXString &title, const FXString &text,
                                         const char *b1, const char *b2, const char *b3)
    : FXDialogBox(owner, title, DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE, 0, 0, 0, 0, 12, 12, 12, 8, 8, 8) {
  // The bottom row is packed first, so the text, created last, takes the space that remains.
  auto *row =
      new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXHorizontalSeparator(this, FXuint(SEPARATOR_GROOVE) | LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X);
  new FXLabel(this, text, nullptr, FXuint(JUSTIFY_LEFT) | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  const char *labels[3] = {b1, b2, b3};
  // The confirm bits hold the 1-based number of the default button: a value of 2 gives the second
  // label the initial mark at i = 1. Zero stands for the first button.
  int confirm = static_cast<int>((flags & VELK_GUI_MSG_FLAGS_CONFIRM_MASK) >> 3);
  if (confirm == 0) confirm = 1;
  // Buttons are laid out from the right: the last one first.
  for (int i = 2; i >= 0; i--) {
    // A missing label leaves a gap in the ids and does not shift them: with only b1 and b3, the
    // second visible button still returns 3.
    if (!labels[i] || !*labels[i]) continue;
    buttons[i] = new ThemeButton(row, labels[i], nullptr, this, ID_BUTTON1 + i, buttonOpts(i + 1 == confirm), 0, 0, 0,
                                 0, 12, 12, 3, 3);
  }
}

long FOX16_MessageDialog::onCmdButton(FXObject *, FXSelector sel, void *) {
  // Results start at 1 because execute returns 0 when the dialog is cancelled or closed;
  // ID_BUTTON2 gives 2.
  getApp()->stopModal(this, FXSELID(sel) - ID_BUTTON1 + 1);
  hide();
  return 1;
}

FXDEFMAP(FOX16_PasswordDialog) FOX16_PasswordDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FOX16_PasswordDialog::onCmdAccept),
};
FXIMPLEMENT(FOX16_PasswordDialog, FXDialogBox, FOX16_PasswordDialogMap, ARRAYNUMBER(FOX16_PasswordDialogMap))

FOX16_PasswordDialog::FOX16_PasswordDialog(FXWindow *owner, const FXString &title, const FXString &text, bool secret,
                                           bool confirm, bool offerRemember, int minL, int maxL)
    : FXDialogBox(owner, title, DECOR_TITLE | DECOR_BORDER | DECOR_CLOSE, 0, 0, 0, 0, 12, 12, 12, 8, 6, 6),
      minLen(minL),
      maxLen(maxL) {
  auto *row =
      new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0, 0, 0, 0);
  new ThemeButton(row, fox16Tr("Cancel"), nullptr, this, ID_CANCEL, buttonOpts(false), 0, 0, 0, 0, 12, 12, 3, 3);
  new ThemeButton(row, fox16Tr("Ok"), nullptr, this, ID_ACCEPT, buttonOpts(true), 0, 0, 0, 0, 12, 12, 3, 3);
  new FXHorizontalSeparator(this, FXuint(SEPARATOR_GROOVE) | LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X);
  new FXLabel(this, text, nullptr, FXuint(JUSTIFY_LEFT) | LAYOUT_FILL_X);
  FXuint fieldOpts = FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | (secret ? TEXTFIELD_PASSWD : 0);
  auto *grid = new FXMatrix(this, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X);
  new FXLabel(grid, confirm ? fox16Tr("New:") : fox16Tr("Input:"), nullptr, FXuint(JUSTIFY_LEFT) | LAYOUT_CENTER_Y);
  // Enter in the field acts like the Ok button. Without the enter-only option the field would also
  // send its command on losing the focus, and moving to the next field would try to accept the
  // dialog.
  field = new FXTextField(grid, 28, this, ID_ACCEPT, fieldOpts | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_COLUMN);
  if (confirm) {
    new FXLabel(grid, fox16Tr("Repeat:"), nullptr, FXuint(JUSTIFY_LEFT) | LAYOUT_CENTER_Y);
    confirmField = new FXTextField(grid, 28, this, ID_ACCEPT, fieldOpts | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_COLUMN);
  }
  if (offerRemember) rememberBox = new FXCheckButton(this, fox16Tr("Keep it in the password store"));
  problem = new FXLabel(this, "", nullptr, FXuint(JUSTIFY_LEFT) | LAYOUT_FILL_X);
  problem->setTextColor(FXRGB(190, 20, 20));
}

void FOX16_PasswordDialog::show(FXuint placement) {
  FXDialogBox::show(placement);
  field->setFocus();
}

// This also covers a cancelled dialog, which the callers do not wipe. The fields still exist here,
// because FOX deletes child widgets in a base class destructor, which runs afterwards.
FOX16_PasswordDialog::~FOX16_PasswordDialog() { wipe(); }

void FOX16_PasswordDialog::wipe() {
  if (field) field->setText(FXString::null);
  if (confirmField) confirmField->setText(FXString::null);
}

// Ends the dialog only when the entry passes; otherwise it stays open and shows the reason. maxLen
// counts the terminating zero that the callers copy too: with minLen 4 and maxLen 9, lengths 4 to
// 8 pass and 9 is refused.
long FOX16_PasswordDialog::onCmdAccept(FXObject *, FXSelector, void *) {
  FXString input = field->getText();
  FXString why;
  if (input.length() < minLen)
    why.format("Please enter at least %d characters.", minLen);
  else if (input.length() >= maxLen)
    why.format("Please enter at most %d characters.", maxLen - 1);
  else if (confirmField && confirmField->getText() != input)
    why = "The two entries differ.";
  if (!why.empty()) {
    problem->setText(why);
    return 1;
  }
  getApp()->stopModal(this, TRUE);
  hide();
  return 1;
}

FXDEFMAP(FOX16_ProgressDialog) FOX16_ProgressDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, FOX16_ProgressDialog::ID_ABORT, FOX16_ProgressDialog::onCmdAbort),
    FXMAPFUNC(SEL_COMMAND, FOX16_ProgressDialog::ID_CLOSE, FOX16_ProgressDialog::onCmdClose),
    FXMAPFUNC(SEL_CLOSE, 0, FOX16_ProgressDialog::onCmdClose),
};
FXIMPLEMENT(FOX16_ProgressDialog, FXDialogBox, FOX16_ProgressDialogMap, ARRAYNUMBER(FOX16_ProgressDialogMap))

FOX16_ProgressDialog::FOX16_ProgressDialog(FXWindow *owner, uint32_t f, const FXString &title, const FXString &text,
                                           uint64_t t)
    : FXDialogBox(owner, title, DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE, 0, 0, 480, 0, 12, 12, 12, 8, 6, 6),
      flags(f),
      total(t) {
  startTime = FXThread::time();
  auto *row = new FXHorizontalFrame(this, LAYOUT_SIDE_BOTTOM | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
  closeButton =
      new ThemeButton(row, fox16Tr("Close"), nullptr, this, ID_CLOSE, buttonOpts(false), 0, 0, 0, 0, 12, 12, 3, 3);
  closeButton->disable();
  abortButton =
      new ThemeButton(row, fox16Tr("Abort"), nullptr, this, ID_ABORT, buttonOpts(false), 0, 0, 0, 0, 12, 12, 3, 3);
  // Both buttons are created even when they stay hidden, so finish and the handlers can use them
  // without null checks.
  if (!(flags & VELK_GUI_PROGRESS_ALLOW_ABORT)) abortButton->hide();
  if (!(flags & VELK_GUI_PROGRESS_KEEP_OPEN)) closeButton->hide();
  textLabel = new FXLabel(this, text, nullptr, FXuint(JUSTIFY_LEFT) | LAYOUT_FILL_X);
  if ((flags & VELK_GUI_PROGRESS_SHOW_PROGRESS) || total > 0) {
    bar = new FXProgressBar(this, nullptr, 0, PROGRESSBAR_NORMAL | PROGRESSBAR_PERCENTAGE | LAYOUT_FILL_X);
    // FXProgressBar counts in 32 bits, so larger values stop at 4294967295. A plain cast of
    // 5000000000 would wrap to 705032704.
    bar->setTotal(static_cast<FXuint>(total > 0xffffffffu ? 0xffffffffu : total));
  }
  if (flags & (VELK_GUI_PROGRESS_SHOW_LOG | VELK_GUI_PROGRESS_ALWAYS_SHOW_LOG)) {
    auto *frame = new FXVerticalFrame(
        this, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y | LAYOUT_FIX_HEIGHT, 0, 0, 0, 160, 0, 0, 0, 0);
    log = new FXText(frame, nullptr, 0, TEXT_READONLY | TEXT_WORDWRAP | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    log->setVisibleRows(8);
  }
}

// No timer is involved: the age is checked only when a caller comes by. With the delay flag, a
// call after 0.4 seconds shows nothing and one after 1.2 seconds opens the window, so short work
// passes without a flicker.
void FOX16_ProgressDialog::showIfDue() {
  if (shown()) return;
  if ((flags & VELK_GUI_PROGRESS_DELAY) && FXThread::time() - startTime < kShowDelay) return;
  // The dialog is not run through execute, so its window has to be created here before it can be
  // shown.
  create();
  show(PLACEMENT_OWNER);
}

void FOX16_ProgressDialog::setProgress(uint64_t d) {
  done = d;
  if (bar) bar->setProgress(static_cast<FXuint>(done > 0xffffffffu ? 0xffffffffu : done));
}

void FOX16_ProgressDialog::addLog(int level, const FXString &line) {
  if (!log) return;
  FXString text = line;
  // Smaller numbers are more severe, so levels worse than an error get the prefix as well.
  if (level <= VELK_LoggerLevel_Error) text = "Error: " + text;
  log->appendText(text + "\n");
  log->makePositionVisible(log->getLength());
}

long FOX16_ProgressDialog::onCmdAbort(FXObject *, FXSelector, void *) {
  // Only a flag is set. progressAdvance returns it as VELK_ERROR_USER_ABORTED, and stopping the
  // work is up to its caller.
  aborted = true;
  abortButton->disable();
  addLog(VELK_LoggerLevel_Notice, "Aborting...");
  return 1;
}

long FOX16_ProgressDialog::onCmdClose(FXObject *, FXSelector, void *) {
  // In a keep-open dialog a disabled Close button means that finish has not been reached; closing
  // by the window frame is swallowed until then.
  if (!closed && (flags & VELK_GUI_PROGRESS_KEEP_OPEN) && !closeButton->isEnabled()) return 1;  // still working
  closed = true;
  // The dialog is modal only while finish waits, so a close at another time just hides it.
  if (getApp()->isModal(this)) getApp()->stopModal(this, TRUE);
  hide();
  return 1;
}

void FOX16_ProgressDialog::finish() {
  // For a visible keep-open dialog this blocks until onCmdClose ends the modal loop. A dialog
  // still held back by its delay is not opened just to be closed.
  if ((flags & VELK_GUI_PROGRESS_KEEP_OPEN) && shown() && !closed) {
    abortButton->disable();
    closeButton->enable();
    closeButton->setFocus();
    getApp()->runModalFor(this);
  }
  hide();
}
