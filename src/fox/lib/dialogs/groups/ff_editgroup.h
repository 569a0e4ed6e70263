#pragma once
// Edits a group of any group table: name and parent.
#include <widgora/foxclass.h>

#include <dialogs/groups/ff_groupdialog.h>

class FF_EditGroup : public FF_GroupDialog {
  FXX_DECLARE(FF_EditGroup)
public:
  FF_EditGroup(FF_App *app, FXWindow *owner, const FXString &title, int groupTable, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on group of groupTable (a BE_BOOK_TABLE_TYPE_ of a group table): Ok
  // passes only with a name (true, group written); Cancel → false, group untouched. Size,
  // column width and sort arrow are kept under "FF_EditGroup".
  static bool editGroup(FF_App *app, FXWindow *owner, const FXString &title, int groupTable, BE_GROUP *group);
};
