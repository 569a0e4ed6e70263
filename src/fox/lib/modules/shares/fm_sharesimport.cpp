/*
 * Turns the code of a failed import into exactly one message box, chosen by code and kind.
 */
#include <modules/shares/fm_sharesimport.h>

#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

void fmShowShareImportFailure(FF_App *app, FXWindow *owner, FM_ShareImportKind kind, int code) {
  const bool trades = kind == FM_ShareImportKind::Trades;
  const char *title = trades ? FF_N_("Import Trades") : FF_N_("Import Prices");
  // For trades the same code is not special and ends in the database error below.
  if (!trades && code == VELK_ERROR_NO_DATA) {
    FF_ShowInformation(app, owner, title,
                       FF_Tr("The file holds no price of a share of this book: no price was imported."));
    return;
  }
  FXString text;
  // Only trades read this code as overselling; for prices it leaves text empty and falls through
  // to the database error.
  if (trades && code == VELK_ERROR_GENERIC)
    text.format(FF_Tr("More shares are sold in the file than the depot holds (%d). Nothing of the file was "
                      "imported."),
                code);
  if (code == VELK_ERROR_BAD_DATA)
    text.format(FF_Tr("A line of the file cannot be imported (%d); the log names it. Nothing of the file was "
                      "imported."),
                code);
  // An empty text means that neither case above matched.
  if (text.empty()) {
    // Any other code is a failed read or store of the book.
    FF_ShowDatabaseError(app, owner,
                         trades ? FF_N_("Unable to import trades (%d)") : FF_N_("Unable to import prices (%d)"), code);
    return;
  }
  FF_ShowErrorBox(app, owner, title, text);
}
