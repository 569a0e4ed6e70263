#pragma once
// Enters or changes the name, ISIN and note of a share. The dialog edits the caller's share
// and never writes the book; the caller stores it.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

#include <engine/lib/book/trade/be_share.h>

class FF_App;

class FF_EditShare : public FF_Dialog {
  FXX_DECLARE(FF_EditShare)
public:
  enum { ID_NAME = FF_Dialog::ID_LAST, ID_ISIN, ID_NOTE, ID_LAST };
  static_assert(ID_NAME == 62 && ID_NOTE == 64, "ids of the share dialog's fields");

  FF_EditShare(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on share → true after Ok with name and ISIN stored (the note when
  // typed, else none); Cancel leaves the share untouched.
  static bool editShare(FF_App *app, FXWindow *owner, const FXString &title, BE_SHARE *share);

public:
  // checkInput: Name and ISIN are needed → 0 or VELK_ERROR_NO_DATA; unless quiet the user is told which.
  // fromGui: Stores the simplified texts → 0, or VELK_ERROR_NO_DATA (nothing stored) when the name
  // or the ISIN is empty.
  FF_RECORD_DIALOG_IO(BE_SHARE);

private:
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FXTextField, isinField, getIsinField);
  FF_DIALOG_WIDGET(FXTextField, noteField, getNoteField);

  FF_App *app = nullptr;
};
