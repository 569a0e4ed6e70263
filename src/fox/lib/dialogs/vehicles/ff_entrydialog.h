#pragma once
// Base of the dialogs that enter records one after another (refuelings, meter readings):
// their "Another" button ends the pass like Ok once the input passes checkInput, and notes
// that the user wants a further entry. A subclass maps its own "Another" id to
// onCmdAnother.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

class FF_EntryDialog : public FF_Dialog {
  FXX_DECLARE(FF_EntryDialog)
public:
  using FF_Dialog::FF_Dialog;

  // Whether the last pass ended with "Another"; cleared before each pass.
  bool getAnother() const { return another; }
  void clearAnother() { another = false; }

  long onCmdAnother(FXObject *, FXSelector, void *);

protected:
  // The "Another" button in the dialog's button row (left of the accepting button), sending
  // id to the dialog; labelKey is translated.
  void addAnotherButton(FXComposite *row, const char *labelKey, FXSelector id);

private:
  bool another = false;
};

// The metaclass of an entry dialog with its message map, which sends the "Another" button
// (cls::ID_ANOTHER) to onCmdAnother: FF_ENTRYDIALOG_IMPLEMENT(FF_EditRefueling).
#define FF_ENTRYDIALOG_IMPLEMENT(cls)                                                                 \
  FXDEFMAP(cls) cls##Map[] = {FXMAPFUNC(SEL_COMMAND, cls::ID_ANOTHER, FF_EntryDialog::onCmdAnother)}; \
  FXIMPLEMENT(cls, FF_EntryDialog, cls##Map, ARRAYNUMBER(cls##Map))
