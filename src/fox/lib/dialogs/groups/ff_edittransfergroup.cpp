/*
 * Binds the shared group dialog to the table of transfer groups, with type 0 for default and 1 for
 * new.
 */
#include <dialogs/groups/ff_edittransfergroup.h>

#include <engine/lib/book/be_book.h>

#include <app/ff_tr.h>
#include <views/ff_grouptree.h>

namespace {
const char *const kTransferGroupTypes[] = {FF_N_("TransferGroupType|default"), FF_N_("TransferGroupType|new"), nullptr};
}  // namespace

FF_TYPED_GROUP_DIALOG_IMPLEMENT(FF_EditTransferGroup, BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP, kTransferGroupTypes)
