#pragma once
// Edits a group of bank accounts: name, parent and type (default, new, unused).
#include <dialogs/groups/ff_groupdialog.h>

FF_TYPED_GROUP_DIALOG(FF_EditBankAccountGroup);
