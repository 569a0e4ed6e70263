#pragma once
// Edits one transfer-like statement in place through the transfer form: a transfer, an
// internal transfer, a new or changed standing order, a SEPA transfer or a new or changed SEPA
// standing order, one static entry each. Optional buttons load the form from a stored transfer template and save the
// form as a new template (the only write to the book made here). The caller's statement changes only when the form
// could be written into it; otherwise Ok keeps the dialog open with what the user typed.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_statement.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>
#include <dialogs/transfers/ff_transferentries.h>

class FF_App;
class FF_TransferEdit;
class FOX16_HtmlLabel;

// Declares the static entry `bool name(FF_App *app, int mode, FXWindow *owner, const
// FXString &title, BE_STATEMENT *st, FXuint opts)`; the source defines each as runEntry of
// its spec.
#define FF_EDITTRANSFER_ENTRY(name) \
  static bool name(FF_App *app, int mode, FXWindow *owner, const FXString &title, BE_STATEMENT *st, FXuint opts)

class FF_EditTransfer : public FF_Dialog {
  FXX_DECLARE(FF_EditTransfer)
public:
  enum { ID_LOADTMPL = FF_Dialog::ID_LAST + 2, ID_SAVETMPL, ID_LAST };

  // opts: DECOR_* and the FF_EDITTRANSFER_ option bits.
  FF_EditTransfer(FF_App *app, int mode, int jobType, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_EditTransfer() override;

  long onCmdLoadTmpl(FXObject *, FXSelector, void *);
  long onCmdSaveTmpl(FXObject *, FXSelector, void *);

  // The kept size, and the form's sub-group "transferEdit"; fini stores both.
  void init() override;
  void fini() override;

  // toGui: The form's toGui; st is also what checkInput tries the form's write on.
  // checkInput: The form's check, then its write tried on a copy of the shown statement: a form that
  // cannot be written is refused like bad input, so Ok never closes on a failing write.
  FF_RECORD_DIALOG_IO(BE_STATEMENT);
  // Adds a copy of st (id and dbId 0) to the table in one edit of its own and broadcasts
  // the table → 0, VELK_ERROR_NOT_OPEN without a book, or the book's error (logged).
  int saveStatement(const BE_STATEMENT *st, int tableType);

  void setText(const FXString &html);
  int getJobType() const { return jobType; }
  FXuint getOptions() const { return options; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // The entries, one line each: (app, form mode, owner, title, the statement edited in
  // place, options) → true when the user accepted and the statement was written.
  FF_EDITTRANSFER_ENTRY(editTransfer);
  FF_EDITTRANSFER_ENTRY(editInternalTransfer);
  FF_EDITTRANSFER_ENTRY(editNewStandingOrder);
  FF_EDITTRANSFER_ENTRY(editStandingOrder);
  FF_EDITTRANSFER_ENTRY(editSepaTransfer);
  FF_EDITTRANSFER_ENTRY(editNewSepaStandingOrder);
  FF_EDITTRANSFER_ENTRY(editSepaStandingOrder);
  // The entry of one spec, shared by all.
  static bool runEntry(FF_TransferEntry entry, FF_App *app, int mode, FXWindow *owner, const FXString &title,
                       BE_STATEMENT *st, FXuint opts);

  FF_DIALOG_WIDGET(FF_TransferEdit, form, getForm);
  FF_DIALOG_WIDGET(FXButton, loadButton, getLoadButton);
  FF_DIALOG_WIDGET(FXButton, saveButton, getSaveButton);

  FF_App *app = nullptr;
  int jobType = 0;
  FXuint options = 0;
  FOX16_HtmlLabel *label = nullptr;
  const BE_STATEMENT *shown = nullptr;
};
