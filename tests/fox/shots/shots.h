#pragma once
// The support that the pictures of brindor-shots share (a fixture book, saving a window, a
// dialog or a pop-up menu as DIR/brindor-<name>.png) and the pictures of each area of the program.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <app/ff_app.h>
#include <app/ff_dialog.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <modules/ff_modulemanager.h>

#include "guitest.h"
#include "mainwindow.h"
#include "testsupport.h"

namespace shots {

// The pictures that could not be made; the program fails when it is not 0.
extern int failures;

// The fixture book's chart of accounts and its currencies as read from the book, and its euro.
struct FixtureLists {
  explicit FixtureLists(BE_BOOK *book) {
    BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
    BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
    eur = BE_Commodity_List_GetByCode(commodities.get(), "EUR");
  }
  // The account of the path ("Assets/Giro Account"), NULL when the chart lacks it.
  const BE_ACCOUNT *account(const char *path) const {
    return BE_Account_Tree_GetByPath(accounts.get(), nullptr, path);
  }
  be::AccountTreePtr accounts{BE_Account_Tree_new()};
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  const BE_COMMODITY *eur = nullptr;
};

// An editor of class Dialog made of args, filled from record, shown and saved as name.
template <class Dialog, class Record, class... Args>
void shootEditor(const std::string &dir, const std::string &name, Record *record, Args &&...args) {
  Dialog dialog(std::forward<Args>(args)...);
  shootDialog(dialog, dir, name, [&] { return dialog.toGui(record); });
}

// The page of the module of class M at index of the main window's module list; NULL (counted as
// a failure) when that module is not there or has no page.
template <class M>
auto modulePageAt(MainWindow *win, size_t index) {
  auto *module = dynamic_cast<M *>(win->getModuleManager()->getModules().at(index));
  auto *page = module ? module->getPage() : nullptr;
  if (page == nullptr) failures++;
  return page;
}

// --- Vehicles, meters and shares: their modules with fixture data and their dialogs. ---

// Selects the module of type M in the main window → the module, NULL when it is missing.
template <class M>
M *selectModule(MainWindow *win) {
  const std::vector<FF_Module *> modules = win->getModuleManager()->getModules();
  for (size_t i = 0; i < modules.size(); i++) {
    if (auto *m = dynamic_cast<M *>(modules[i])) {
      win->getModuleManager()->selectModuleAt((int)i);
      guitest::flush();
      return m;
    }
  }
  failures++;
  return nullptr;
}

// Saves the window as DIR/brindor-<name>.png; a picture not written counts as a failure.
void save(FXWindow *w, const std::string &dir, const std::string &name);

// Saves a picture of the screen where shown stands (with the pop-ups over it) as
// DIR/brindor-<name>.png; a picture not written counts as a failure.
void saveScreen(FXWindow *shown, const std::string &dir, const std::string &name);

// Shows a window, lets it draw, and saves it as name.
void showAndSave(FXTopWindow *w, const std::string &dir, const std::string &name);

// A dialog prepared by the runner's steps before its modal run (toGui: the filling step, NULL
// for none), shown and saved as name.
void shootDialog(FF_Dialog &dialog, const std::string &dir, const std::string &name,
                 const std::function<int()> &toGui);

// The pop-up menu that a user's right click at (x, y) of widget opens: saved as name from a
// picture of the screen where shown stands, with the cascade of that text opened first (NULL:
// none). A menu that does not open, or lacks the cascade, counts as a failure.
void shootPopupMenu(const std::string &dir, const std::string &name, FXWindow *shown, FXWindow *widget, FXint x,
                    FXint y, const char *cascade = nullptr);

// The message box that cause brings up (modal), saved as name from a picture of the screen
// and answered by its button of answer; a box that does not come counts as a failure.
void shootMessageBox(const std::string &dir, const std::string &name, FXSelector answer,
                     const std::function<void()> &cause);

// Clicks the button below w that sends id to its target, as a user; one that is not there
// counts as a failure.
void clickButton(FXWindow *w, FXSelector id);

// A small household book: the main currency and a two-level chart of accounts.
FF_NewBookPlan fixturePlan(const std::string &url, BE_COMMODITY_LIST *commodities, BE_ACCOUNT_TREE *tree);

// The main window as a user of a 1366 × 768 screen gets it the first time: filling the
// work area (the virtual server is larger; the work area set in main says what the user has).
MainWindow *userMainWindow(FF_App *app);

// A picture of the window at width, which then gets its own width back.
void saveAtWidth(FXTopWindow *win, const std::string &dir, const std::string &name, FXint width);
// The outbox's six columns need more room than the usual 900 pixels: its pictures are taken
// of a wider window, which then gets its width back.
void saveWide(FXTopWindow *win, const std::string &dir, const std::string &name);

// The conflicts dialog for deleting the record of tableType and id, as the deletion shows it
// for a noun ("account", "vehicle", ...).
void shootConflicts(const std::string &dir, FF_App *app, BE_BOOK *book, int tableType, uint32_t id, const char *noun,
                    const std::string &name);

// --- shots_accounts.cpp: the accounts module, the account dialogs and the transaction editor ---

// The account picker on the application over the book's chart of accounts, whole and
// narrowed by the filter "bank"; the simple transaction entry filled for a booking; the
// online accounts offered for the book, one checked.
void shootAccountDialogs(const std::string &dir, FF_App *app);

// The transaction editor on a split booking of the fixture book (its new-split row prefilled
// to balance); the transfer editor by each of its five entries, with both template buttons,
// and the template picker over two stored templates.
void shootTransactionEditor(const std::string &dir, FF_App *app);

// The account editor on "Expenses/Food" of the fixture book with two matching rules: the
// parent tab and the rules tab.
void shootAccountEditor(const std::string &dir, FF_App *app);

// The accounts module on the fixture book with journals opened in accounting and in everyday
// terms.
void shootAccountsModule(const std::string &dir, FF_App *app, MainWindow *win);

// --- shots_bankaccounts.cpp: the bank accounts module, its dialogs and the import dialogs ---

// The check of the transactions made from imported statements: a row whose counter account
// one rule found (green), one that rules of several accounts matched (yellow) and one that
// nothing assigned (booked on the equity account, red);
// and the database check's report, which scrolls in a box that fits a small screen.
void shootImportDialogs(const std::string &dir, FF_App *app, MainWindow *win);

// The bank-account dialogs on two invented bank accounts of the fixture book, one of them
// in a group: the selection with the pattern of an imported account, the editor with its
// group box, and the currency selection.
void shootBankAccountDialogs(const std::string &dir, FF_App *app, MainWindow *win);

// The bank accounts module on the fixture book: the overview of two bank accounts (one with
// a download waiting in the outbox) and the statement tab of the giro account with a
// selection's statistics.
void shootBankAccountPages(const std::string &dir, FF_App *app, MainWindow *win);

// --- shots_transfers.cpp: the transfers module and the transfer forms ---

// The transfers module's three pages on the fixture book: sent transfers of two months and
// one from a statement, planned transfers due soon, later and overdue, and standing orders
// of the first bank account.
void shootTransferPages(const std::string &dir, FF_App *app, MainWindow *win);

// The transfer form on a book with the test bank's giro account (its limits for transfers,
// SEPA transfers and standing orders) and a partner: a SEPA transfer whose payee the bank
// directory knows (green line), a transfer whose account number fails the bank's check
// (red), a new standing order to a bank the directory lacks (blue), and the schedule of a
// weekly order.
void shootTransferForms(const std::string &dir, const testsupport::TempHome &home);

// --- shots_business.cpp: the partners and business modules, their dialogs and the print table editor ---

// The partners module on the partners and groups the fixture book holds by now.
void shootPartnersModule(const std::string &dir, MainWindow *win);

// The dialogs of business jobs: the payment dialog on an incoming payment of 119.00 EUR.
void shootJobDialogs(const std::string &dir, FF_App *app, MainWindow *win);

// The job editor on the fixture book, each tab in turn: an invoice of three lines to the
// partner with an address (taken from the partner) and the bank data stored with the job,
// and a delivery of two lines to the same partner, whose address it takes likewise.
void shootJobEditor(const std::string &dir, FF_App *app, MainWindow *win);

// The business module: both task pages on the fixture tasks, and the page's menu on a job.
void shootBusinessModule(const std::string &dir, MainWindow *win);
// The document that "Create PDF" makes of a job of every type, each page as a picture.
void shootJobDocuments(const std::string &dir, MainWindow *win);

// The job picker on the buy side of the business fixtures, the invoice chosen.
void shootJobPicker(const std::string &dir, FF_App *app, MainWindow *win);

// The business dialogs with fixture data: the tax dialog on a rate, the item dialog on a
// priced article, the address dialog on a billing address, the partner, tax and item
// pickers, the partner editor, and the print-document template editor on the A4 letter template with its
// content box current.
void shootBusinessDialogs(const std::string &dir, FF_App *app);

// The print table description editor: one picture per tab, on the A4 and letter templates
// written to the user data folder and an invoice description.
void shootPrintTableDescr(const std::string &dir, FF_App *app);

// --- shots_onlinebanking.cpp: online banking: the TAN dialogs and a session with the FinTS test server ---

// The TAN dialogs of an online transfer: the flicker code and the challenge picture.
void shootTanDialogs(const std::string &dir, FXWindow *owner);

// The online banking with the FinTS test server: the setup dialog with the new user and
// with its fetched accounts, the flicker TAN dialog of a transfer, the outbox after sending,
// and the book's bank accounts with the balances the update brought.
void shootOnlineBanking(const std::string &dir, const testsupport::TempHome &home);

// --- shots_dialogs.cpp: general dialogs: rules, groups, currencies, dates, settings and questions ---

// The rule dialogs (one with an example statement), the three group dialogs on the fixture
// book's groups, the currency editor and the start date dialog.
void shootRuleGroupCurrencyDateDialogs(const std::string &dir, FF_App *app, MainWindow *win);

// The general dialogs of the main window's menu on the fixture book: the change sessions
// that can be rolled back, the application settings and the four managers.
void shootGeneralDialogs(const std::string &dir, FF_App *app, MainWindow *win);

// A memo of two lines as a bank sends it, in the transaction editor's memo field and the
// split table's memo cell; and a question whose safe answer, No, is the default button.
void shootMemoLinesAndSafeQuestion(const std::string &dir, FF_App *app);

// The boxes of two programs on one book and of settings that cannot be kept, with the texts
// the user gets: a store refused because another program changed the record, a store while
// the book is busy, the book open in another program, the settings folder not writable.
void shootSharingMessages(const std::string &dir, FF_App *app);
void shootRefusalMessages(const std::string &dir, FF_App *app);

// --- shots_tables.cpp: the editable tables and the cell editors ---

// The four editable tables, each in a small window of its own, with rows of the fixture
// book: a bank account's statements, the giro account's journal, the splits of a salary and
// the lines of an invoice (taxes and an item template added to the book for them).
void shootTables(const std::string &dir, MainWindow *win);

// The cell editors of the entry tables with fixture records, drop-downs open and closed.
void shootEditors(const std::string &dir, FF_App *app);

// Each editable table with a cell's editor open and text typed into it through the X server,
// as a user leaves it before pressing Return: the journal, the statements tab, the split
// editor, the job editor's item lines and the import check.
void shootTypedCells(const std::string &dir, FF_App *app, MainWindow *win);

// --- shots_reports.cpp: the reports module and its dialogs ---

// The reports module: a group and a profile of each kind stored in the fixture book, the page
// on each profiles tab, then on the report tab of the account profile.
void shootReports(const std::string &dir, FF_App *app, MainWindow *win);

// --- shots_shares.cpp: shares: the trade and share dialogs and the shares module ---

// The trade dialog on a trade of the fixture book's depot, and the calendar it opens.
void shootTradeDialogs(const std::string &dir, FF_App *app, MainWindow *win);

// The share editor adding a share with a note.
void shootShareDialog(const std::string &dir, FF_App *app, MainWindow *win);

// The shares module exists only with the experimental modules: it is added here, after
// every other picture of the main window.
void shootShares(const std::string &dir, MainWindow *win);

// --- shots_vehicles.cpp: the vehicles and counters modules and their dialogs ---

// The vehicles module with a fixture vehicle, its dialogs and the conflicts of deleting it.
void shootVehicles(const std::string &dir, FF_App *app, MainWindow *win);

// The counters module with a fixture meter, its dialogs and the conflicts of deleting it.
void shootCounters(const std::string &dir, FF_App *app, MainWindow *win);

}  // namespace shots
