// The commands of the Debug menu (shown only when BR_DEBUG_FNS is 1): reading an XML dump
// into the open book, a printer test, the trade dialog on a new trade and a view of the bank
// accounts with their balances. Nothing is written to fixed paths, and nothing is left behind.
#include "mainwindow.h"

#include <FXPNGImage.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/trade/be_trade.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/outfile.h>
#include <velkgui/fox16_html.h>
#include <widgora/printdc.h>

#include <app/ff_app.h>
#include <app/ff_dialog.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include <views/ff_bankaccounttree2.h>

namespace {

constexpr const char *kPrintTestHtml =
    "<h1>Title</h1><p>This is an example text.</p><p>This paragraph is <b>a little bit</b> longer than the "
    "previous one. However, this is just a debugging tool to check whether we are able to print to a printer "
    "using FXDCPrint.</p>";
// A4's entry in the paper list of the toolkit's print dialog (US Letter, US Legal, A4, ...).
constexpr FXuint kA4MediaEntry = 2;
constexpr FXuint kPrintDialogOptions =
    DECOR_MINIMIZE | DECOR_MAXIMIZE | DECOR_CLOSE | DECOR_SHRINKABLE | DECOR_STRETCHABLE | DECOR_MENU;
// Lines and expand boxes, also at the root, filling the dialog.
constexpr FXuint kBankAccountTreeOptions =
    FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y;
// Wide enough for the tree's seven columns at their given widths.
constexpr FF_FallbackSize kBankAccountTestSize(0, 1280, 600);

}  // namespace

int MainWindow::printTestPage(FXPrinter &printer, FXString &pictureFile) {
  const int width = int(printer.mediawidth - printer.leftmargin - printer.rightmargin);
  const int height = int(printer.mediaheight - printer.topmargin - printer.bottommargin);
  if (width <= 0 || height <= 0) return VELK_ERROR_INVALID;
  FXPNGImage image(getApp(), nullptr, IMAGE_KEEP | IMAGE_OWNED, width, height);
  image.create();
  {
    FXDCWindow dc(&image);
    dc.setForeground(FXRGB(255, 255, 255));
    dc.fillRectangle(0, 0, width, height);
    FOX16_HtmlCtx html;
    html.setBackgroundColor(FXRGB(255, 255, 255));
    html.setForegroundColor(FXRGB(0, 0, 0));
    html.setText(kPrintTestHtml);
    html.layout(width, height);
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Painting now at %f / %f", 0.0, 0.0);
    html.paint(dc, 0, 0);
  }
  image.restore();

  // The picture goes to a new private file of a unique name, never to a fixed path, and goes
  // again with the holder once the page is printed.
  char folder[1024];
  if (int rv = VELK_Directory_GetTmpDirectory(folder, sizeof(folder)); rv < 0) return rv;
  velk::OutFilePtr file(VELK_OutFile_Open((FXString(folder) + "/brindor-test.png").text()));
  if (!file) return VELK_ERROR_IO;
  pictureFile = VELK_OutFile_GetTempPath(file.get());
  FXFileStream stream;
  if (!stream.open(pictureFile, FXStreamSave) || !image.savePixels(stream)) return VELK_ERROR_IO;
  stream.close();
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Test picture written to %s", pictureFile.text());

  image.mirror(true, false);
  FXXDCPrint pdc(getApp());
  if (!pdc.beginPrint(printer)) return VELK_ERROR_IO;
  pdc.beginPage(1);
  pdc.setForeground(FXRGB(0, 0, 0));
  pdc.drawImage(&image, 0, 0);
  pdc.endPage();
  pdc.endPrint();
  return 0;
}

void MainWindow::showBankAccountTest() {
  if (book == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No database open");
    return;
  }
  FF_Dialog dialog(getApp(), FF_Tr("Test"), DECOR_ALL, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  dialog.setFallbackSize(kBankAccountTestSize);
  auto *tree = new FF_BankAccountTree2(&dialog, nullptr, 0, kBankAccountTreeOptions);
  for (int type : {FF_BankAccountTree2::COLUMN_BANKNAME, FF_BankAccountTree2::COLUMN_ACCOUNTNAME,
                   FF_BankAccountTree2::COLUMN_BIC, FF_BankAccountTree2::COLUMN_IBAN,
                   FF_BankAccountTree2::COLUMN_BOOKEDBALANCE, FF_BankAccountTree2::COLUMN_NOTEDBALANCE})
    tree->addColumn(type, 200);
  tree->addColumn(FF_BankAccountTree2::COLUMN_FLAGS, 100);
  if (ffApp) {
    tree->setOpenIcon(ffApp->getIcon("minifolderopen"));
    tree->setClosedIcon(ffApp->getIcon("minifolder"));
  }
  // The tree points into the groups and accounts: both live as long as the dialog.
  be::GroupTreePtr groups(BE_Group_Tree_new());
  int rv = BE_Book_ReadGroupTree(book.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, groups.get());
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the bank account groups (%d)", rv);
  else
    tree->addGroupTree(groups.get(), 0);
  be::BankAccountListPtr accounts(BE_Book_ReadBankAccountsWithBalances(
      book.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, BE_BOOK_TABLE_TYPE_NOTEDBALANCE));
  for (BE_BANKACCOUNT *ba = accounts ? BE_BankAccount_List_First(accounts.get()) : nullptr; ba;
       ba = BE_BankAccount_List_Next(ba))
    tree->addBankAccount(ba, BE_BankAccount_GetBookedBalance(ba), BE_BankAccount_GetNotedBalance(ba));
  tree->expandItems();
  ffRunDialog(dialog, nullptr, nullptr);
}

bool MainWindow::showTradeTest() {
  if (book == nullptr) return false;
  be::TradePtr trade(BE_Trade_new());
  if (!ffDialogs().editTrade(ffApp, this, FF_Tr("Edit Trade"), trade.get())) return false;
  VELK_LOG_INFO(FF_LOG_DOMAIN, "EditTrade: Ok");
  return true;
}

long MainWindow::onMenuDebug(FXObject *, FXSelector sel, void *) {
  switch (FXSELID(sel)) {
  case ID_DEBUG_FIRST: {
    // Reads an XML dump into the open book.
    if (book == nullptr) return 1;
    const FXString fileName = askXmlFileName(false, FF_Tr("Select Name of XML File"));
    if (!fileName.empty()) readXml(fileName);
    return 1;
  }
  case ID_DEBUG_FIRST + 1: {
    // The toolkit's dialog starts on the paper its registry names, US Letter without one:
    // A4 until the user chose another.
    if (!getApp()->reg().existingEntry("PRINTER", "media"))
      getApp()->reg().writeUnsignedEntry("PRINTER", "media", kA4MediaEntry);
    FXPrintDialog dialog(this, FF_Tr("Printer Setup"), kPrintDialogOptions);
    if (ffRunModal(dialog) != 1) return 1;
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Accepted.");
    FXPrinter printer;
    dialog.getPrinter(printer);
    FXString picture;
    int rv = printTestPage(printer, picture);
    if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to print the test page (%d)", rv);
    return 1;
  }
  case ID_DEBUG_FIRST + 2: showTradeTest(); return 1;
  case ID_DEBUG_FIRST + 3: showBankAccountTest(); return 1;
  default: return 1;
  }
}
