/*
 * Takes a modal dialog from creation to the writing of its input. ffRunDialog has ffPrepareDialog
 * create, size and fill the dialog, runs it with ffRunModal and reads the number that onCmdAccept
 * (1) or onCmdCancel (0) gave to stopModal. init notes in sizeWasKept whether a stored size was
 * used, and fitContent relies on that, so init has to run first. The free functions at the end
 * build the common frame, text and buttons.
 */
#include <app/ff_dialog.h>

#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/enterkey.h>
#include <widgora/workarea.h>

// The close box arrives as SEL_CLOSE with id 0 rather than as a command, so it needs its own entry
// to reach the confirmCancel question.
FXDEFMAP(FF_Dialog) FF_DialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FF_Dialog::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FF_Dialog::onCmdCancel),
    FXMAPFUNC(SEL_CLOSE, 0, FF_Dialog::onCmdCancel),
    FXMAPFUNC(SEL_KEYPRESS, 0, FF_Dialog::onKeyPress),
};
FXIMPLEMENT(FF_Dialog, FXDialogBox, FF_DialogMap, ARRAYNUMBER(FF_DialogMap))

FF_Dialog::FF_Dialog(FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl,
                     FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXDialogBox(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {}

FF_Dialog::FF_Dialog(FXApp *app, const FXString &title, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl,
                     FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXDialogBox(app, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {}

int FF_Dialog::checkInput(bool) { return 0; }

bool FF_Dialog::confirmCancel() { return true; }

// Only notes the values; init and fini use them later. The tree is not owned and must still exist
// when fini reads its headers.
void FF_Dialog::keepSettings(const FXString &name, const FF_FallbackSize &size, FXFoldingList *tree) {
  settingsName = name;
  fallback = size;
  headerTree = tree;
}

void FF_Dialog::init() {
  if (settingsName.empty()) {
    ffFitDialogSize(this, fallback);
    sizeWasKept = false;
  } else {
    // False when no usable size was stored, so fitContent may still resize once the content is
    // filled in.
    sizeWasKept = ffRestoreDialogSize(this, settingsName.text(), fallback, headerTree);
  }
  // A size stored on a larger screen may not fit the present one.
  widgora::fitIntoWorkArea(this);
}

void FF_Dialog::fini() {
  if (!settingsName.empty()) ffStoreDialogSize(this, settingsName.text(), headerTree);
}

void FF_Dialog::fitContent() {
  if (sizeWasKept) return;
  ffFitDialogSize(this, fallback);
  widgora::fitIntoWorkArea(this);
}

void FF_Dialog::growToContent() {
  // Each side grows on its own: 300x500 with a default size of 400x450 becomes 400x500.
  resize(FXMAX(width, getDefaultWidth()), FXMAX(height, getDefaultHeight()));
  layout();
}

void FF_Dialog::show(FXuint placement) {
  // The position is chosen first and then corrected; in the other order place() could move the
  // dialog out of the work area again.
  place(placement);
  widgora::fitIntoWorkArea(this);
  FXDialogBox::show();
  widgora::focusFirstField(this);
}

long FF_Dialog::onCmdAccept(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Accept");
  // Returning here without stopModal keeps the modal loop running. With FF_ACCEPT_LOOPING alone
  // the check is left to ffRunDialog; with both flags it runs here and again there.
  if ((acceptStyle & FF_ACCEPT_CHECKING_OK) && checkInput(false) != 0) return 1;
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}

long FF_Dialog::onCmdCancel(FXObject *, FXSelector, void *) {
  // Returns 1 even when refused: the message then counts as handled, and the base class does not
  // close the dialog after all.
  if (!confirmCancel()) return 1;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Cancel");
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}

long FF_Dialog::onKeyPress(FXObject *sender, FXSelector sel, void *ptr) {
  return widgora::dialogKeyPress(this, sender, sel, ptr);
}

FXWindow *ffDialogOwner(FXWindow *owner) { return owner ? owner : FXApp::instance()->getRootWindow(); }

FXVerticalFrame *ffDialogFrame(FXComposite *dialog) {
  return new FXVerticalFrame(dialog, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

FOX16_HtmlLabel *ffExplanation(FXComposite *parent, const FXString &html, FXuint opts) {
  auto *label = new FOX16_HtmlLabel(parent, html, nullptr, 0, opts | FOX16_HTMLLABEL_WRAP, 0, 0, 0, 0, 2, 2, 2, 2);
  label->setWidthHint(150);
  return label;
}

// okLabel is handed over untranslated, as FF_Tr is applied here. The returned pointers are
// borrowed: FOX parents delete their child widgets.
FF_ButtonRow ffButtonRow(FXComposite *frame, FXObject *target, const char *okLabel, FXSelector okId) {
  new FXHorizontalSeparator(frame, FXuint(SEPARATOR_GROOVE) | LAYOUT_FILL_X, 0, 0, 0, 0, 1, 1, 0, 0);
  FF_ButtonRow r{};
  r.row = new FXHorizontalFrame(frame, FXuint(PACK_UNIFORM_WIDTH) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // Right-aligned children pack from the right edge in the order they are made.
  r.cancel = new ThemeButton(r.row, FF_Tr("Cancel"), nullptr, target, FXDialogBox::ID_CANCEL,
                             FXuint(BUTTON_NORMAL) | LAYOUT_RIGHT);
  r.ok = new ThemeButton(r.row, FF_Tr(okLabel), nullptr, target, okId,
                         FXuint(BUTTON_NORMAL) | LAYOUT_RIGHT | BUTTON_DEFAULT | BUTTON_INITIAL);
  return r;
}

FXButton *ffOkCancelRow(FXComposite *frame, FXObject *target) { return ffButtonRow(frame, target).ok; }

int ffPrepareDialog(FF_Dialog &dialog, const std::function<int()> &toGui) {
  dialog.create();
  dialog.init();
  const int rv = toGui ? toGui() : 0;
  // Only a negative result stops the preparation; a positive one is passed on to the caller like
  // 0.
  if (rv < 0) return rv;
  dialog.fitContent();
  return rv;
}

FXuint ffRunModal(FXDialogBox &dialog) {
  const FXuint result = dialog.execute(PLACEMENT_OWNER);
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Result: %d", static_cast<int>(result));
  return result;
}

FXuint ffRunAndDelete(FXDialogBox *dialog) {
  dialog->create();
  const FXuint result = ffRunModal(*dialog);
  delete dialog;
  return result;
}

bool ffDialogsOpen(FXApp *app) {
  if (app->getModalWindow() != nullptr) return true;
  // Catches dialogs and popups shown without a modal loop. FOX keeps top-level windows as children
  // of the root window, owned ones too, so one level is enough.
  for (FXWindow *w = app->getRootWindow()->getFirst(); w; w = w->getNext())
    if (w->shown() && (dynamic_cast<FXDialogBox *>(w) || dynamic_cast<FXPopup *>(w))) return true;
  return false;
}

bool ffRunDialog(FF_Dialog &dialog, const std::function<int()> &toGui, const std::function<int()> &fromGui) {
  // A failed preparation returns before fini, so the settings stored earlier stay as they are.
  if (int rv = ffPrepareDialog(dialog, toGui); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to prepare the dialog (%d)", rv);
    return false;
  }
  if (!(dialog.getAcceptStyle() & FF_ACCEPT_LOOPING)) {
    const FXuint result = ffRunModal(dialog);
    // Runs before the result is looked at, so size and headers are stored even after Cancel or
    // when fromGui fails.
    dialog.fini();
    if (result == 0) return false;
    return !fromGui || fromGui() == 0;
  }
  bool written = false;
  // Runs the same dialog object again, so the typed input survives a failed check. Ok with
  // checkInput at -1 starts another pass; Cancel in that pass leaves written false.
  for (;;) {
    if (ffRunModal(dialog) == 0) break;
    if (dialog.checkInput(false) != 0) continue;
    if (fromGui && fromGui() != 0) continue;
    written = true;
    break;
  }
  dialog.fini();
  return written;
}

FXString ffSimplifiedText(const FXTextField *field) {
  FXString text = field->getText();
  return text.simplify();
}
