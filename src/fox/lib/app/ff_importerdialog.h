#pragma once
// The banking layer's importer dialog with the user's choices kept from the last import of
// the same kind, the one way every file import of the program starts.
#include <zentavo/holders.h>

class FF_App;

// Runs the importer dialog titled with the translation of titleKey, preset with the group
// "importprefs"/<presetName> (an empty one when none can be read). The dialog's choices
// are stored there again, also when the user cancels. → the import context holding what
// was read when the user finished the import; NULL when not, or when the dialog cannot be
// made ("Could not create dialog" on standard error).
zv::ContextPtr ffRunImporterDialog(FF_App *app, const char *presetName, const char *titleKey);
