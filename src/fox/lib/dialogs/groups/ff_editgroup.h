#pragma once
// Edits a group of any group table: name and parent.
#include <widgora/foxclass.h>

#include <dialogs/groups/ff_groupdialog.h>

class FF_EditGroup : public FF_GroupDialog {
  FXX_DECLARE(FF_EditGroup)
public:
  FF_EditGroup(FF_App *app, FXWindow *owner, const FXString &title, int groupTable, FXuint opts = DECOR_ALL,
               FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0,
               FXint pb = 0, FXint hs = 0, FXint vs = 0);

  // Runs the dialog on group of groupTable (a BE_BOOK_TABLE_TYPE_ of a group table): Ok
  // passes only with a name (true, group written); Cancel → false, group untouched. Size,
  // column width and sort arrow are kept under "FF_EditGroup".
  static bool editGroup(FF_App *app, FXWindow *owner, const FXString &title, int groupTable, BE_GROUP *group);
};
