#pragma once
// Edits one meter (counter type): name, description, the labels and units of up to three
// quantities X, Y and Z, and its group. The dialog never writes the book; the caller
// stores the meter.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

#include <engine/lib/book/be_counter_type.h>

class FF_App;
class FF_GroupTree;

class FF_EditCounterType : public FF_Dialog {
  FXX_DECLARE(FF_EditCounterType)
public:
  enum {
    ID_NAME = FF_Dialog::ID_LAST,
    ID_DESCRIPTION,
    ID_X_LABEL,
    ID_Y_LABEL,
    ID_Z_LABEL,
    ID_X_UNITS,
    ID_Y_UNITS,
    ID_Z_UNITS,
    ID_GROUP_TREE,
    ID_LAST
  };
  static_assert(ID_NAME == 62 && ID_GROUP_TREE == 70, "the input widgets send under ids 62 to 70");

  FF_EditCounterType(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on ct → true after Ok, ct changed in place; Cancel leaves it untouched.
  static bool editCounterType(FF_App *app, FXWindow *owner, const FXString &title, BE_COUNTER_TYPE *ct);

public:
  FXint getDefaultHeight() override;

  // The unit code of a units field's text: 0 for an empty text, the engine's unit names
  // ignoring case, -1 for a word that is none of them.
  static int unitsOfText(const FXString &text);

  // checkInput: A name is needed (VELK_ERROR_INVALID) and each units field must be empty or a unit name
  // (VELK_ERROR_BAD_DATA); unless quiet the user is told why.
  FF_RECORD_DIALOG_IO(BE_COUNTER_TYPE);

  FXTextField *getLabelField(int axis) const { return labelFields[axis]; }
  FXTextField *getUnitsField(int axis) const { return unitsFields[axis]; }

private:
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FF_GroupTree, groupTree, getGroupTree);

  FF_App *app = nullptr;
  FXTextField *descriptionField = nullptr;
  FXTextField *labelFields[3] = {};
  FXTextField *unitsFields[3] = {};
};
