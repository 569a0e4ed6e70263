#pragma once
// One meter reading: its date, up to three values X, Y and Z and a note. A unit word typed
// after a value is accepted and dropped. editCounterValue edits a reading in place (the
// caller stores it); editCounterValues enters new readings one after another and stores each
// accepted one itself (table 40).
#include <widgora/foxclass.h>

#include <engine/lib/book/be_counter_value.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>
#include <dialogs/vehicles/ff_entrydialog.h>

class FF_App;
class FF_DateEdit;

// Constructor option: the "Another" button of the entry loop.
#define EDITCOUNTERVALUE_CREATE_ANOTHER 0x04000000u

class FF_EditCounterValue : public FF_EntryDialog {
  FXX_DECLARE(FF_EditCounterValue)
public:
  enum { ID_DATE = FF_Dialog::ID_LAST, ID_X, ID_Y, ID_Z, ID_NOTE, ID_ANOTHER = 68, ID_LAST };
  static_assert(ID_NOTE < ID_ANOTHER, "\"Another\" has the id 68");

  FF_EditCounterValue(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Edits cv in place → true after Ok; Cancel leaves it untouched. Without a book: false.
  static bool editCounterValue(FF_App *app, FXWindow *owner, const FXString &title, BE_COUNTER_VALUE *cv);
  // Enters readings starting from tmpl (the caller's, never changed), storing each accepted
  // one → true when the last pass ended with Ok and was stored.
  static bool editCounterValues(FF_App *app, FXWindow *owner, const FXString &title, const BE_COUNTER_VALUE *tmpl);

public:
  FXint getDefaultHeight() override;

  // toGui: → 0, or VELK_ERROR_INTERNAL without a book; values cv does not hold keep their text.
  // checkInput: X is needed, Y and Z optional, the date must be readable → 0 or VELK_ERROR_BAD_DATA.
  // fromGui: → 0 or the code of the first field that cannot be read (cv is then unchanged).
  FF_RECORD_DIALOG_IO(BE_COUNTER_VALUE);

  FXTextField *getValueField(int axis) const { return valueFields[axis]; }

private:
  FF_DIALOG_WIDGET(FF_DateEdit, dateField, getDateField);
  FF_DIALOG_WIDGET(FXTextField, noteField, getNoteField);

  FF_App *app = nullptr;
  FXTextField *valueFields[3] = {};
};
