#pragma once
// The road of a file into the depot: the banking layer's importer dialog with the choices
// kept from the last import, and the box that tells the user why an import stored nothing
// (the importer's last page has already said "successfully imported").
#include <fx.h>
#include <zentavo/holders.h>

class FF_App;

// What an import brings into the book.
enum class FM_ShareImportKind { Trades, Prices };

// Runs the importer dialog titled with the translation of titleKey, preset with the group
// "importprefs"/<presetName> (an empty one when none can be read). The dialog's choices
// are stored there again, also when the user cancels. → the import context holding what
// was read when the user finished the import; NULL when not, or when the dialog cannot be
// made ("Could not create dialog" on standard error).
zv::ContextPtr fmRunShareImporter(FF_App *app, const char *presetName, const char *titleKey);

// Shows why an import of kind failed with code (negative): a file without any price of
// the book's shares in an information box, every other cause in an error box.
void fmShowShareImportFailure(FF_App *app, FXWindow *owner, FM_ShareImportKind kind, int code);
