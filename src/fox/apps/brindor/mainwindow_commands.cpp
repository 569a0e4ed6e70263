// Menu commands of the main window that do more than open a dialog: the XML dump of the
// book (written and read), the document templates and the database check.
#include "mainwindow.h"

#include "ff_textreport.h"

#include <iterator>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_check.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <print/br_print_table_descr.h>
#include <strovia/db.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/progress_scope.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_memoryrelease.h>
#include <app/ff_savefile.h>
#include <app/ff_tr.h>

namespace {

constexpr const char *kXmlPatterns = "All Files (*)\nXML Files (*.xml)";

// The print template of one kind of business document: the engine's getter and setter and
// the editor's title (translated when shown).
struct DocTemplate {
  BR_PRINT_TABLEDESCR *(*get)();
  void (*set)(const BR_PRINT_TABLEDESCR *);
  const char *title;
};

const DocTemplate kDocTemplates[] = {
    {BE_GetPsInvoice, BE_SetPsInvoice, FF_N_("Template for Invoices")},
    {BE_GetPsRequest, BE_SetPsRequest, FF_N_("Template for Requests")},
    {BE_GetPsOffer, BE_SetPsOffer, FF_N_("Template for Offers")},
    {BE_GetPsConfirmation, BE_SetPsConfirmation, FF_N_("Template for Confirmations")},
    {BE_GetPsDelivery, BE_SetPsDelivery, FF_N_("Template for Deliveries")},
    {BE_GetPsRelease, BE_SetPsRelease, FF_N_("Template for Releases")},
    {BE_GetPsReminder, BE_SetPsReminder, FF_N_("Template for Reminders")},
    {BE_GetPsBuyOrder, BE_SetPsBuyOrder, FF_N_("Template for Buy Orders")},
    {BE_GetPsSellOrder, BE_SetPsSellOrder, FF_N_("Template for Sell Orders")},
    {BE_GetPsPayment, BE_SetPsPayment, FF_N_("Template for Payment Confirmations")},
    {BE_GetPsCancellation, BE_SetPsCancellation, FF_N_("Template for Cancellations")},
    {BE_GetPsReceived, BE_SetPsReceived, FF_N_("Template for Received Documents")},
};
static_assert(std::size(kDocTemplates) == MainWindow::ID_EDIT_DOCTMPL_LAST - MainWindow::ID_EDIT_DOCTMPL_FIRST + 1 +
                                              MainWindow::ID_EDIT_DOCTMPL_MORE_LAST -
                                              MainWindow::ID_EDIT_DOCTMPL_MORE_FIRST + 1);

// The table's entry for a command id of either range.
const DocTemplate &docTemplateOf(int id) {
  if (id >= MainWindow::ID_EDIT_DOCTMPL_MORE_FIRST)
    return kDocTemplates[MainWindow::ID_EDIT_DOCTMPL_LAST - MainWindow::ID_EDIT_DOCTMPL_FIRST + 1 + id -
                         MainWindow::ID_EDIT_DOCTMPL_MORE_FIRST];
  return kDocTemplates[id - MainWindow::ID_EDIT_DOCTMPL_FIRST];
}

}  // namespace

FXString MainWindow::askXmlFileName(bool save, const FXString &caption) {
  return save ? ffAskSaveFileName(this, caption, kXmlPatterns)
              : FXFileDialog::getOpenFilename(this, caption, FXString(), kXmlPatterns, 0);
}

int MainWindow::writeXml(const FXString &fileName) {
  if (book == nullptr) return VELK_ERROR_NOT_OPEN;
  // A dump inside the book's own folder could overwrite the database or be taken for part
  // of it.
  if (BE_Book_HoldsPath(book.get(), fileName.text())) {
    FF_ShowDatabaseError(getApp(), this, FF_N_("The XML file must lie outside the book's folder."));
    return VELK_ERROR_INVALID;
  }
  int rv = 0;
  {
    // A large book takes seconds: the window says what it does meanwhile, table by table.
    const ProgressLook look = dumpProgressLook(book.get());
    velk::ScopedProgress progress(look.flags, look.title.text(), look.text.text(), look.steps);
    // The tables are open: the writer opens none itself, and takes no edit.
    rv = BE_Book_WriteXmlShowingProgress(book.get(), fileName.text(), 0, progress.id());
  }
  // What the dump read is freed: its memory goes back to the system, the database's read
  // connections and cache pages included.
  ffReleaseMemory(getApp());
  if (rv < 0)
    FF_ShowDatabaseError(getApp(), this, "Error writing XML file: %d", rv);
  else
    FF_ShowInformation(getApp(), this, "Write Database to XML",
                       FXStringFormat(FF_Tr("The database was written to \"%s\"."), fileName.text()));
  return rv;
}

int MainWindow::readXml(const FXString &fileName) {
  if (book == nullptr) return VELK_ERROR_NOT_OPEN;
  be::EditGuard edit(book.get(), 1);
  int rv = edit.begin();
  if (rv < 0) {
    FF_ShowDatabaseError(getApp(), this, "Could not lock database: %d", rv);
    return rv;
  }
  rv = BE_Book_ReadXml(book.get(), fileName.text(), 0);
  if (rv < 0) {
    edit.abort();
    FF_ShowDatabaseError(getApp(), this, "Error reading XML file: %d", rv);
    return rv;
  }
  // A dump whose records refer to missing ones or whose transactions do not balance is kept
  // out of the book (the log names the first fault).
  rv = BE_Book_CheckRestore(book.get());
  if (rv < 0) {
    edit.abort();
    FF_ShowDatabaseError(getApp(), this,
                         "The XML file holds no sound book, nothing of it was restored; the log names the first "
                         "fault: %d",
                         rv);
    return rv;
  }
  return commitBookEdit(edit);
}

long MainWindow::onMenuExtraWriteXml(FXObject *, FXSelector, void *) {
  if (book == nullptr) return 1;
  const FXString fileName = askXmlFileName(true, FF_Tr("Select Name of XML File"));
  if (!fileName.empty()) writeXml(fileName);
  return 1;
}

long MainWindow::onMenuFileFromXml(FXObject *, FXSelector, void *) {
  const FXString url = selectNewDb(FF_Tr("Create Database"));
  if (url.empty()) return 1;
  const FXString fileName = askXmlFileName(false, FF_Tr("Select XML File"));
  if (fileName.empty()) return 1;
  int rv = createDb(url);
  if (rv == 0) rv = openDb(url);
  if (rv < 0) {
    VELK_LOG_INFO(FF_ENGINE_LOG_DOMAIN, "Unable to open the book (%d)", rv);
    return 1;
  }
  rememberOpenedBook(url, true);
  readXml(fileName);
  return 1;
}

long MainWindow::onMenuEditDocTemplate(FXObject *, FXSelector sel, void *) {
  const DocTemplate &kind = docTemplateOf(FXSELID(sel));
  const BR_PRINT_TABLEDESCR *current = kind.get();
  if (current == nullptr) return 1;
  // The engine keeps its template: the editor works on a copy, stored only when accepted.
  br::PrintTableDescrPtr copy(BR_PrintTableDescr_dup(current));
  if (editPrintTemplate(FF_Tr(kind.title), copy.get())) kind.set(copy.get());
  return 1;
}

bool MainWindow::editPrintTemplate(const FXString &title, BR_PRINT_TABLEDESCR *descr) {
  return ffDialogs().editPrintTableDescr(dynamic_cast<FF_App *>(getApp()), this, title, descr);
}

MainWindow::ProgressLook MainWindow::checkProgressLook() {
  return {VELK_GUI_PROGRESS_DELAY | VELK_GUI_PROGRESS_SHOW_PROGRESS, FF_Tr("Check Database"),
          FF_Tr("Checking the database and the records of the book..."), 2};
}

MainWindow::ProgressLook MainWindow::dumpProgressLook(BE_BOOK *dumped) {
  uint64_t tables = 0;
  for (const int *type = BE_Book_GetTableIdList(dumped); *type != BE_BOOK_TABLE_TYPE_END; type++) tables++;
  return {VELK_GUI_PROGRESS_DELAY | VELK_GUI_PROGRESS_SHOW_PROGRESS, FF_Tr("Write Database to XML"),
          FF_Tr("Writing every record of the book to the XML file..."), tables};
}

int MainWindow::checkDatabase(VELK_BUFFER *report) {
  // A large book takes seconds: the window says what it does meanwhile.
  const ProgressLook look = checkProgressLook();
  velk::ScopedProgress progress(look.flags, look.title.text(), look.text.text(), look.steps);
  const int rv = STV_DB_Check(BE_Book_GetDataBase(book.get()), report);
  if (rv < 0) return rv;
  progress.advance(1);
  // What the records promise each other (numbers their members hold, balances that are the
  // sums of their splits, references, balanced transactions, id counters): faults are listed.
  VELK_Buffer_AppendString(report, "\n");
  const int differences = BE_Book_CheckRecords(book.get(), report);
  progress.advance(2);
  return differences < 0 ? differences : 0;
}

long MainWindow::onMenuExtraCheckDb(FXObject *, FXSelector, void *) {
  if (book == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No database open");
    return 1;
  }
  velk::BufferPtr report = velk::newBuffer(256);
  int rv = checkDatabase(report.get());
  const char *text = VELK_Buffer_GetStart(report.get());
  if (rv < 0)
    FF_ShowDatabaseError(getApp(), this, "%s (%d)", text, rv);
  else
    FF_TextReport::showReport(this, FF_Tr("Database Check"), text);
  // What the check read is freed: its memory goes back to the system, the database's read
  // connections and cache pages included.
  report.reset();
  ffReleaseMemory(getApp());
  return 1;
}

FXString MainWindow::selectNewDb(const FXString &title) {
  return ffDialogs().selectNewDb(ffApp, this, title, FXString());
}
