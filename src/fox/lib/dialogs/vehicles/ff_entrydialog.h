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

private:
  bool another = false;
};
