#pragma once
// The shape every modal dialog of the program shares, written once: the frame that fills
// it, the row of buttons at its bottom, one accept and one cancel handler, its kept size
// and header settings, and the runner its static entry hands it to.
//
// A dialog derives from FF_Dialog, builds its widgets in its constructor (ffDialogFrame,
// then its rows, then ffButtonRow), overrides checkInput(quiet) when it checks its input,
// names its settings with keepSettings, and runs itself with ffRunDialog from its static
// entry, handing over its toGui and fromGui.
#include <functional>

#include <fx.h>
#include <widgora/foxclass.h>
#include <widgora/theme.h>

#include <app/ff_dialogconfig.h>
#include <app/ff_tr.h>

class FOX16_HtmlLabel;
// The dialog entry table (app/ff_dialogentries.h). The static entries of a dialog of the table
// are private, its filler ffBuiltInDialogs (dialogs/ff_builtindialogs.h) their one friend, so
// that every caller reaches the dialog through ffDialogs(), where a test can put a stub.
struct FF_DialogEntries;

// How Ok ends a run (a dialog's Part names its style). Checking Ok: Ok ends the run only
// when checkInput(false) passes, and fromGui runs once after it. Looping entry: Ok ends the
// run at once; the runner then checks the input and writes the record, and runs the dialog
// again, as the user left it, while either fails. A dialog may do both.
enum FF_AcceptStyle : FXuint {
  FF_ACCEPT_CHECKING_OK = 1,
  FF_ACCEPT_LOOPING = 2,
  FF_ACCEPT_CHECKING_AND_LOOPING = FF_ACCEPT_CHECKING_OK | FF_ACCEPT_LOOPING,
};

class FF_Dialog : public FXDialogBox {
  FXX_DECLARE(FF_Dialog)
public:
  FF_Dialog(FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0, FXint y = 0, FXint w = 0,
            FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0, FXint hs = 0, FXint vs = 0);
  // A dialog of the application, without an owner window.
  FF_Dialog(FXApp *app, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0, FXint y = 0, FXint w = 0,
            FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0, FXint hs = 0, FXint vs = 0);

  // 0 when the input can be accepted, else a negative code. Unless quiet, the user is told
  // why and the offending field gets the focus (FF_ShowInputError). The base accepts all.
  virtual int checkInput(bool quiet);
  // Whether Cancel, Escape or the close box may end the run; the user can be asked here.
  // The base always lets it end.
  virtual bool confirmCancel();

  // Restores the kept size (else the fallback size) and the tree's headers; fini stores
  // them, after Ok and Cancel alike. Without a settings name nothing is kept: init sizes
  // the dialog to its content and fini stores nothing.
  virtual void init();
  virtual void fini();
  // Sizes the dialog (and the kept tree's columns) to its content again unless init found
  // kept settings (for content filled after init).
  void fitContent();
  // Grows the dialog to its content's size where it is smaller, so that a kept size or a
  // grown content never cuts anything off.
  void growToContent();
  // Places the dialog and moves it into the screen's work area, shrunk to it where it is
  // larger, so that its title bar stays on the screen (init and fitContent shrink alike).
  void show(FXuint placement) override;
  using FXDialogBox::show;

  // Ok (and Enter on the default button): logs "Accept" and ends the run with 1 when
  // checkInput(false) passes (or at once without FF_ACCEPT_CHECKING_OK); otherwise the
  // dialog stays open as the user left it.
  long onCmdAccept(FXObject *, FXSelector, void *);
  // Cancel, Escape and the window's close box: when confirmCancel() agrees, logs "Cancel"
  // and ends the run with 0; otherwise the dialog stays open.
  long onCmdCancel(FXObject *, FXSelector, void *);
  // Enter presses the default button also where the focused one-line field takes the key
  // for itself (after the field has had it), and Enter of the keypad does what Return does;
  // in a table's cell editor and a multi-line field Enter keeps its own meaning.
  long onKeyPress(FXObject *, FXSelector, void *);

  const FXString &getSettingsName() const { return settingsName; }
  // The size a dialog without kept settings gets (see keepSettings).
  void setFallbackSize(const FF_FallbackSize &size) { fallback = size; }
  FXuint getAcceptStyle() const { return acceptStyle; }
  void setAcceptStyle(FXuint style) { acceptStyle = style; }

protected:
  // The name the dialog's settings are kept under, the size it gets without kept ones and
  // the tree whose column widths and sort arrow are kept with them.
  void keepSettings(const FXString &name, const FF_FallbackSize &fallback = FF_FallbackSize(),
                    FXFoldingList *tree = nullptr);
  // For a dialog whose init sizes it itself: fitContent then leaves the size alone.
  void noteSizeKept() { sizeWasKept = true; }

private:
  FXString settingsName;
  FF_FallbackSize fallback;
  FXFoldingList *headerTree = nullptr;
  bool sizeWasKept = false;
  FXuint acceptStyle = FF_ACCEPT_CHECKING_OK;
};

// The owner a static entry gives its dialog: owner, or the application's root window when
// the caller has none.
FXWindow *ffDialogOwner(FXWindow *owner);

// The frame that fills a dialog and holds everything else (margins and spacing 4).
FXVerticalFrame *ffDialogFrame(FXComposite *dialog);
// An explanatory text: the HTML label, wrapping at its width (laid out for 150 pixels
// when it asks for its size), margins 2.
FOX16_HtmlLabel *ffExplanation(FXComposite *parent, const FXString &html, FXuint opts = LAYOUT_FILL_X);

// The bottom of a dialog: a groove and one row of buttons reporting to target, "Cancel" on
// the cancel id at the right edge and okLabel on okId to its left, the default button.
// Buttons added to the row afterwards with LAYOUT_RIGHT stand to the left of these (with
// LAYOUT_LEFT at the left edge).
struct FF_ButtonRow {
  FXHorizontalFrame *row;
  ThemeButton *ok;
  ThemeButton *cancel;
};
FF_ButtonRow ffButtonRow(FXComposite *frame, FXObject *target, const char *okLabel = FF_N_("Ok"),
                         FXSelector okId = FXDialogBox::ID_ACCEPT);
// The usual row: Cancel and Ok → the Ok button.
FXButton *ffOkCancelRow(FXComposite *frame, FXObject *target);

// Runs a dialog from its static entry, in this order: create; init (kept size and header
// settings); toGui (a negative result ends the entry with false, the dialog unseen); the
// size fitted to the filled content unless a kept size was restored; the modal run,
// centred on the owner, where Ok passes only with checkInput(false) == 0; "Result: %d"
// logged; fini on both paths; after Ok fromGui. → true when the user accepted and fromGui
// returned 0. toGui and fromGui may be empty. With FF_ACCEPT_LOOPING the run is repeated
// after Ok while checkInput(false) or fromGui fails, and fini follows the last run.
bool ffRunDialog(FF_Dialog &dialog, const std::function<int()> &toGui, const std::function<int()> &fromGui);
// The one modal run of every dialog of the program: shown centred on its owner until it ends
// → its result (1 after Ok, 0 after Cancel), logged as "Result: %d". The runners call it;
// a dialog of the toolkit (the printer setup) is run with it, too.
FXuint ffRunModal(FXDialogBox &dialog);
// The same for a dialog made with new and not yet created (a question of the message dialog
// with up to three buttons): created, run with ffRunModal and deleted → its result (the
// number of the button pressed, 0 when it was closed without an answer).
FXuint ffRunAndDelete(FXDialogBox *dialog);
// Whether a dialog, message box or menu of the program is open (a modal loop runs, or one is
// shown without one, as a progress dialog): it may hold records of the open book or act on
// them once it closes, so the book is neither closed nor exchanged under it.
bool ffDialogsOpen(FXApp *app);
// The runner's steps before the modal run (create, init, toGui, the size fitted) → toGui's
// result; pictures of a dialog use it to show it as the user gets it.
int ffPrepareDialog(FF_Dialog &dialog, const std::function<int()> &toGui);

// The field's text with white space at both ends removed and every inner run made one blank.
FXString ffSimplifiedText(const FXTextField *field);
