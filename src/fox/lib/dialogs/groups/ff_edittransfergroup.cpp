#include <dialogs/groups/ff_edittransfergroup.h>

#include <engine/lib/book/be_book.h>

#include <app/ff_tr.h>
#include <views/ff_grouptree.h>

namespace {
const char *const kTypes[] = {FF_N_("TransferGroupType|default"), FF_N_("TransferGroupType|new"), nullptr};
}  // namespace

FXIMPLEMENT(FF_EditTransferGroup, FF_GroupDialog, nullptr, 0)

FF_EditTransferGroup::FF_EditTransferGroup(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts, FXint x,
                                           FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs,
                                           FXint vs)
    : FF_GroupDialog(app, owner, title, BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP, kTypes, opts, x, y, w, h, pl, pr, pt, pb,
                     hs, vs) {}

bool FF_EditTransferGroup::editGroup(FF_App *app, FXWindow *owner, const FXString &title, BE_GROUP *group) {
  FF_EditTransferGroup dialog(app, ffDialogOwner(owner), title);
  return run(dialog, group);
}
