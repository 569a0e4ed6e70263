#pragma once
// The road of a file into the depot ends here if nothing was stored: the box that tells the
// user why (the importer's last page has already said "successfully imported"). The file
// is read by ffRunImporterDialog (<app/ff_importerdialog.h>).
#include <fx.h>

class FF_App;

// What an import brings into the book.
enum class FM_ShareImportKind { Trades, Prices };

// Shows why an import of kind failed with code (negative): a file without any price of
// the book's shares in an information box, every other cause in an error box.
void fmShowShareImportFailure(FF_App *app, FXWindow *owner, FM_ShareImportKind kind, int code);
