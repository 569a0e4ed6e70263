#include <dialogs/groups/ff_editbankaccountgroup.h>

#include <engine/lib/book/be_book.h>

#include <app/ff_tr.h>
#include <views/ff_grouptree.h>

namespace {
const char *const kTypes[] = {FF_N_("BankAccountGroupType|default"), FF_N_("BankAccountGroupType|new"),
                              FF_N_("BankAccountGroupType|unused"), nullptr};
}  // namespace

FXIMPLEMENT(FF_EditBankAccountGroup, FF_GroupDialog, nullptr, 0)

FF_EditBankAccountGroup::FF_EditBankAccountGroup(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts,
                                                 FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt,
                                                 FXint pb, FXint hs, FXint vs)
    : FF_GroupDialog(app, owner, title, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, kTypes, opts, x, y, w, h, pl, pr, pt, pb,
                     hs, vs) {}

bool FF_EditBankAccountGroup::editGroup(FF_App *app, FXWindow *owner, const FXString &title, BE_GROUP *group) {
  FF_EditBankAccountGroup dialog(app, ffDialogOwner(owner), title);
  return run(dialog, group);
}
