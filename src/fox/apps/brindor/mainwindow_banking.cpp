// Main-window commands that go through the online-banking layer: File > Import File (a
// statement file read with the layer's importer dialog goes through the application's
// import pipeline into the open book), File > Import From Hestrel (the older finance
// program's accounts and statements, kept below the layer's user data folder, take the same
// road), the layer's setup dialog and the assignment of partners to stored transfers and
// statements.
#include "mainwindow.h"

#include <sys/stat.h>

#include <string>

#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/business/be_partner_lookup.h>
#include <engine/lib/statements/import_hst/be_import_hst.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <zentavo/banking.h>
#include <zentavo/dialogs.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_importerdialog.h>
#include <app/ff_tr.h>
#include <flows/ff_import.h>

long MainWindow::onMenuFileImport(FXObject *, FXSelector, void *) {
  if (book == nullptr || ffApp == nullptr) return 1;
  zv::ContextPtr context = ffRunImporterDialog(ffApp, "generic", FF_N_("Import Transactions"));
  // A file is no outbox session: its import never changes the book's transfers. Failures
  // were shown in a box by the pipeline.
  if (context) {
    const int rv = ffImportContext(ffApp, this, context.get());
    if (rv < 0) VELK_LOG_INFO(FF_LOG_DOMAIN, "Import of the file ended with %d", rv);
  }
  return 1;
}

long MainWindow::onMenuFileImportFromHst(FXObject *, FXSelector, void *) {
  if (book == nullptr || ffApp == nullptr) return 1;
  velk::BufferPtr folder = velk::newBuffer(256);
  int rv = ZV_Banking_GetUserDataDir(ffApp->getBanking(), folder.get());
  if (rv < 0) {
    FF_ShowErrorBox(getApp(), this, FF_N_("Zentavo Error"),
                    ffStepErrorText("Error determining Zentavo's data folder (%d)", rv));
    return 1;
  }
  // Without the older program's settings there is nothing to import: one box says so.
  const std::string hestrel = std::string(VELK_Buffer_GetStart(folder.get())) + "/apps/hestrel";
  struct stat st {};
  if (stat((hestrel + "/settings.conf").c_str(), &st) != 0) {
    FF_ShowErrorBox(getApp(), this, FF_N_("Import Error"),
                    FXStringFormat(FF_Tr("No Hestrel data was found in \"%s\"."), hestrel.c_str()));
    return 1;
  }
  // The importer shows its own box for the file it could not read (the only one); a
  // context filled only in part is never imported.
  zv::ContextPtr context(ZV_ImExporterContext_new());
  rv = BE_Book_ImportHst(book.get(), VELK_Buffer_GetStart(folder.get()), context.get());
  if (rv < 0) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Import of the Hestrel data failed (%d)", rv);
    return 1;
  }
  rv = ffImportContext(ffApp, this, context.get());
  if (rv < 0) VELK_LOG_INFO(FF_LOG_DOMAIN, "Import of the Hestrel data ended with %d", rv);
  return 1;
}

long MainWindow::onMenuExtraOnlineSetup(FXObject *, FXSelector, void *) {
  velk::DialogPtr dialog(ffApp ? ZV_Banking_CreateSetupDialog(ffApp->getBanking()) : nullptr);
  if (!dialog) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not create the online banking setup dialog");
    return 1;
  }
  // The dialog stores its changes at once; its result says nothing more.
  VELK_Gui_ExecDialog(dialog.get(), 0);
  return 1;
}

long MainWindow::onMenuExtraAssignPartners(FXObject *, FXSelector sel, void *) {
  if (book == nullptr || ffApp == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No database open");
    return 1;
  }
  const bool transfers = FXSELID(sel) == ID_EXTRA_ASSIGN_PARTNERS_TRANSFERS;
  const int tableType = transfers ? BE_BOOK_TABLE_TYPE_BANKTRANSFER : BE_BOOK_TABLE_TYPE_BANKSTATEMENT;
  be::StatementListPtr list(BE_Statement_List_new());
  int rv = BE_Book_ReadStatementList(book.get(), tableType, list.get());
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    FF_ShowDatabaseError(getApp(), this,
                         transfers ? "Unable to read transfer list: %d" : "Unable to read statement list: %d", rv);
    return 1;
  }
  rv = BE_StatementImport_AssignPartnersToStatements(book.get(), ffApp->getBanking(), tableType, list.get(), 1);
  if (rv < 0) {
    FF_ShowDatabaseError(getApp(), this,
                         transfers ? "Error while assigning partners to transfers: %d"
                                   : "Error while assigning partners to statements: %d",
                         rv);
    return 1;
  }
  ffApp->signalTableChanged(0);
  return 1;
}
