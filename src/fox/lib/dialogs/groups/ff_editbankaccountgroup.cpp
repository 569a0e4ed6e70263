/*
 * Binds the shared group dialog to the table of bank account groups and its type labels.
 */
#include <dialogs/groups/ff_editbankaccountgroup.h>

#include <engine/lib/book/be_book.h>

#include <app/ff_tr.h>
#include <views/ff_grouptree.h>

namespace {
// The position is the stored type: default is 0, new 1, unused 2.
const char *const kBankAccountGroupTypes[] = {FF_N_("BankAccountGroupType|default"), FF_N_("BankAccountGroupType|new"),
                                              FF_N_("BankAccountGroupType|unused"), nullptr};
}  // namespace

FF_TYPED_GROUP_DIALOG_IMPLEMENT(FF_EditBankAccountGroup, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, kBankAccountGroupTypes)
