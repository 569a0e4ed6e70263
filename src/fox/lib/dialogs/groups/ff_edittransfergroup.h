#pragma once
// Edits a group of transfers: name, parent and type (default, new).
#include <dialogs/groups/ff_groupdialog.h>

FF_TYPED_GROUP_DIALOG(FF_EditTransferGroup);
