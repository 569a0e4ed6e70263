#pragma once
// Edits a group of bank accounts: name, parent and type (default, new, unused).
#include <widgora/foxclass.h>

#include <dialogs/groups/ff_groupdialog.h>

class FF_EditBankAccountGroup : public FF_GroupDialog {
  FXX_DECLARE(FF_EditBankAccountGroup)
public:
  FF_EditBankAccountGroup(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0,
                          FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0,
                          FXint hs = 0, FXint vs = 0);

  // Runs the dialog on group until a name is given (true, group written) or the user
  // cancels (false, group untouched). Opens at its default size; keeps no settings.
  static bool editGroup(FF_App *app, FXWindow *owner, const FXString &title, BE_GROUP *group);
};
