/*
 * Runs the shared group dialog without a type combo, on the group table the caller names.
 */
#include <dialogs/groups/ff_editgroup.h>

#include <engine/lib/book/be_book.h>

#include <app/ff_tr.h>
#include <views/ff_grouptree.h>

FXIMPLEMENT(FF_EditGroup, FF_GroupDialog, nullptr, 0)

FF_EditGroup::FF_EditGroup(FF_App *app, FXWindow *owner, const FXString &title, int groupTable, FXuint opts)
    : FF_GroupDialog(app, owner, title, groupTable, nullptr, opts) {
  // The base constructor has already built the tree. The name leaves out the table, so all group
  // tables share these settings.
  keepSettings("FF_EditGroup", FF_FallbackSize(100), getParentTree());
}

bool FF_EditGroup::editGroup(FF_App *app, FXWindow *owner, const FXString &title, int groupTable, BE_GROUP *group) {
  FF_EditGroup dialog(app, ffDialogOwner(owner), title, groupTable);
  return run(dialog, group);
}
