/*
 * Runs the main window: menus, the switch between the welcome text and the module pages, and the
 * life of the one open book. Opening builds a book in a local holder, moves it into the window
 * once its tables are open, then hands it to the application object and signals it; closing goes
 * the opposite way. The menu state, title, remembered URL and recent list follow these steps.
 * Settings are read once into a held group, which places the window, and that group is written
 * back and given up when the window closes.
 */
#include "mainwindow.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_currencies.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/db.h>
#include <strovia/sharing.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/url.h>
#include <velkgui/fox16_html.h>
#include <widgora/action.h>
#include <widgora/question.h>
#include <widgora/tooltip.h>
#include <widgora/workarea.h>

#include <app/ff_app.h>
#include <app/ff_bookwatch.h>
#include <app/ff_dialog.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_settings.h>
#include <app/ff_setupwizresult.h>
#include <app/ff_storeerror.h>
#include <app/ff_tr.h>
#include <flows/ff_outboxwaiting.h>
#include <modules/ff_modulemanager.h>
#include <modules/outbox/fm_outbox.h>

#include "ff_about.h"

namespace {

const char kWelcomeHtml[] =
    "<h1>Welcome to Brindor</h1><p>Currently no database is open.</p><p>You can now either open an "
    "existing book (see menu <i>File</i>) or create a new one (see menu <i>File/Create "
    "Database</i>).</p><p>That will start a database creation assistant which will also allow "
    "importing <b>Zentavo</b> (online banking) accounts.</p>";

// The commands that open or create a book (off while one is open) and those that need one.
const char *const kNeedNoBook[] = {"fileCreate", "fileFromXml", "fileOpen"};
// setDbOpen looks these names up with actions[name] and uses the result at once, so each name in
// this list and the one above must be registered by addAction in buildMenus. A misspelt name would
// yield a null action.
const char *const kNeedBook[] = {"fileClose", "fileImport",  "fileImportFromHst",     "currencies",
                                 "taxes",     "items",       "editTransferTemplates", "sessions",
                                 "writexml",  "onlineSetup", "mkExistingPinTanUser"};
// Entries of what the program does not have: shown, never enabled.
const char *const kNotAvailable[] = {"fileImportTransfers", "mkExistingChipCardUser", "mkExistingKeyFileUser",
                                     "loadCellPhone"};

// The debug menu appears only when the variable is exactly "1"; unset, empty or another value such
// as "yes" leaves it out.
bool debugMenuWanted() {
  const char *s = getenv("BR_DEBUG_FNS");
  return s && *s && strcasecmp(s, "1") == 0;
}

// The failed step of opening or creating a book in words, with one "%d" for the code.
const char *bookFailureStep(bool creating, int code) {
  // The texts are returned untranslated and keep their "%d", because showBookFailure passes both
  // the text and the code on to the error box. Creating with VELK_ERROR_FOUND, for example, gives
  // the "already a book at this place" text of the create branch.
  if (code == VELK_ERROR_NOT_FOUND)
    return creating ? FF_N_("Unable to create the database: there is no book at this place (error %d).")
                    : FF_N_("Unable to open the database: there is no book at this place (error %d).");
  if (code == VELK_ERROR_FOUND)
    return creating ? FF_N_("Unable to create the database: there is already a book at this place (error %d).")
                    : FF_N_("Unable to open the database: there is already a book at this place (error %d).");
  if (code == VELK_ERROR_IO)
    return creating ? FF_N_("Unable to create the database: the place cannot be read or written (error %d).")
                    : FF_N_("Unable to open the database: the place cannot be read or written (error %d).");
  // A code without a text of its own still names the step that failed, and the number is what
  // tells such cases apart.
  return creating ? FF_N_("Unable to create the database (error %d).")
                  : FF_N_("Unable to open the database (error %d).");
}

}  // namespace

FF_IMPLEMENT_MESSAGES(MainWindow, FXMainWindow, MAINWINDOW_MESSAGES);

// ffApp becomes null when the application object is not an FF_App, which is why the methods below
// test it before use.
MainWindow::MainWindow(FXApp *app, const FXString &title, FXIcon *icon, FXIcon *miniIcon, FXuint opts, FXint x, FXint y,
                       FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXMainWindow(app, title, icon, miniIcon, opts, x, y, w, h, pl, pr, pt, pb, hs, vs),
      ffApp(dynamic_cast<FF_App *>(app)) {
  toolTip = new FXXToolTip(app, TOOLTIP_PERMANENT);
  // The menus must exist before setDbOpen at the end of the constructor, which switches their
  // actions and the recent menu on or off.
  buildMenus();
  toolBar = new FXToolBar(this, LAYOUT_SIDE_TOP | LAYOUT_FILL_X | FRAME_RAISED, 0, 0, 0, 0, 2, 3, 3, 2, 4, 4);
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  switcher = new FXSwitcher(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
  // The order of the two children of the switcher matters: the welcome text is page 0 and the
  // module manager page 1, the indexes setDbOpen selects.
  welcomeLabel =
      new FOX16_HtmlLabel(switcher, FF_Tr(kWelcomeHtml), nullptr, 0, FOX16_HTMLLABEL_WRAP, 0, 0, 0, 0, 2, 2, 2, 2);
  moduleManager = new FF_ModuleManager(ffApp, switcher, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  if (ffApp) ffApp->setListener(moduleManager);
  // Starts in the state without a book: welcome page in front, open and create entries on, entries
  // that need a book off.
  setDbOpen(false);
}

MainWindow::~MainWindow() {
  // A poll armed by offerToReopenReplacedBook may still be pending; left in place it would send
  // its message to a destroyed window.
  getApp()->removeTimeout(this, ID_ASK_REPLACED);
  delete menuBar;
  for (auto &entry : actions) delete entry.second;
  for (FXXAction *a : recentActions) delete a;
  // The open book, if any, was closed by close(); a window destroyed without it drops what
  // an unfinished edit wrote. The holders free the book and the configuration.
  if (book) {
    // The application object holds a plain pointer to the book, so it is cleared before the holder
    // frees the book. The comparison leaves a different book set there untouched.
    if (ffApp && ffApp->getBook() == book.get()) ffApp->setBook(nullptr);
    BE_Book_Close(book.get(), BE_BOOK_FLAGS_ABORT);
  }
  // The module manager is a child window and goes with the base class, after this body; the
  // application must not keep it as listener beyond that.
  if (ffApp && ffApp->getListener() == moduleManager) ffApp->setListener(nullptr);
}

// Labels arrive marked by FF_N_ and are translated here, once. The action is stored under its name
// for getAction and setDbOpen, and the destructor deletes it from there. With a null menu the
// action can be found by name but has no menu entry.
FXXAction *MainWindow::addAction(FXXMenuContainer *menu, const char *name, const char *label, int id) {
  auto *action = new FXXAction(name, FF_Tr(label), nullptr, this, id);
  actions[name] = action;
  if (menu) action->addToMenu(menu, 0, true, false);
  return action;
}

void MainWindow::addSeparator(FXXMenuContainer *menu) {
  new FXSeparator(menu->getMenuPane(), FXuint(SEPARATOR_GROOVE) | LAYOUT_FILL_X);
}

void MainWindow::buildMenus() {
  menuBar = FXXMenuContainer::createMenuBar(this, LAYOUT_SIDE_TOP | LAYOUT_FILL_X);

  FXXMenuContainer *m = FXXMenuContainer::createMenuTitle(menuBar, "File", FF_Tr("&File"));
  addAction(m, "fileCreate", FF_N_("Create Database"), ID_FILE_CREATE);
  addAction(m, "fileFromXml", FF_N_("Create Database from XML"), ID_FILE_FROMXML);
  addAction(m, "fileOpen", FF_N_("Open Database"), ID_FILE_OPEN);
  addAction(m, "fileClose", FF_N_("Close Database"), ID_FILE_CLOSE);
  recentMenu = FXXMenuContainer::createMenuCascade(m, "fileRecent", FF_Tr("Recently Opened..."));
  addSeparator(m);
  addAction(m, "fileImport", FF_N_("Import File"), ID_FILE_IMPORT);
  addAction(m, "fileImportTransfers", FF_N_("Import File as Transfers"), ID_FILE_IMPORT_TRANSFERS);
  addAction(m, "fileImportFromHst", FF_N_("Import From Hestrel"), ID_FILE_IMPORT_FROM_HST);
  addSeparator(m);
  addAction(m, "fileQuit", FF_N_("Quit"), ID_FILE_QUIT);

  m = FXXMenuContainer::createMenuTitle(menuBar, "Edit", FF_Tr("&Edit"));
  addAction(m, "currencies", FF_N_("Currencies"), ID_EDIT_CURRENCIES);
  addAction(m, "taxes", FF_N_("Taxes"), ID_EDIT_TAXES);
  addAction(m, "items", FF_N_("Item Templates"), ID_EDIT_ITEMS);
  addAction(m, "editTransferTemplates", FF_N_("Transfer Templates"), ID_EDIT_TRANSFER_TEMPLATES);
  FXXMenuContainer *sub = FXXMenuContainer::createMenuCascade(m, "editDocTmpl", FF_Tr("Document Templates..."));
  // One entry per kind of document with a template; the sell orders' template has none.
  static const struct {
    const char *name;
    const char *label;
    int id;
  } kDocTemplates[] = {{"editDocTmplInvoice", FF_N_("Invoices"), ID_EDIT_DOCTMPL_FIRST},
                       {"editDocTmplRequest", FF_N_("Requests"), ID_EDIT_DOCTMPL_FIRST + 1},
                       {"editDocTmplOffer", FF_N_("Offers"), ID_EDIT_DOCTMPL_FIRST + 2},
                       {"editDocTmplConfirmation", FF_N_("Confirmations"), ID_EDIT_DOCTMPL_FIRST + 3},
                       {"editDocTmplDelivery", FF_N_("Deliveries"), ID_EDIT_DOCTMPL_FIRST + 4},
                       {"editDocTmplRelease", FF_N_("Releases"), ID_EDIT_DOCTMPL_FIRST + 5},
                       {"editDocTmplReminder", FF_N_("Reminders"), ID_EDIT_DOCTMPL_FIRST + 6},
                       {"editDocTmplBuyOrder", FF_N_("Orders"), ID_EDIT_DOCTMPL_FIRST + 7},
                       {"editDocTmplPayment", FF_N_("Payment Confirmations"), ID_EDIT_DOCTMPL_MORE_FIRST},
                       {"editDocTmplCancellation", FF_N_("Cancellations"), ID_EDIT_DOCTMPL_MORE_FIRST + 1},
                       {"editDocTmplReceived", FF_N_("Received Documents"), ID_EDIT_DOCTMPL_MORE_FIRST + 2}};
  // The ids form two runs, eight from ID_EDIT_DOCTMPL_FIRST and three from
  // ID_EDIT_DOCTMPL_MORE_FIRST, so a new entry must take an id that continues its run without
  // meeting other ids.
  for (const auto &t : kDocTemplates) addAction(sub, t.name, t.label, t.id);
  addSeparator(m);
  addAction(m, "editSettings", FF_N_("Settings"), ID_EDIT_SETTINGS);

  m = FXXMenuContainer::createMenuTitle(menuBar, "View", FF_Tr("&View"));
  addAction(m, "refresh", FF_N_("Refresh"), ID_VIEW_REFRESH);

  m = FXXMenuContainer::createMenuTitle(menuBar, "Extra", FF_Tr("E&xtra"));
  sub = FXXMenuContainer::createMenuCascade(m, "extraHbci", FF_Tr("HBCI..."));
  addAction(sub, "mkExistingPinTanUser", FF_N_("Setup a PIN/TAN User"), ID_EXTRA_USER_PINTAN);
  addAction(sub, "mkExistingChipCardUser", FF_N_("Setup a Chipcard User"), ID_EXTRA_USER_CHIPCARD);
  addAction(sub, "mkExistingKeyFileUser", FF_N_("Create a Keyfile User"), ID_EXTRA_USER_KEYFILE);
  addAction(sub, "testFlickerGraphic", FF_N_("Test Flicker Graphic"), ID_EXTRA_TEST_FLICKER);
  sub = FXXMenuContainer::createMenuCascade(m, "extraDatabase", FF_Tr("Database Maintenance..."));
  addAction(sub, "writexml", FF_N_("Write Database to XML"), ID_EXTRA_WRITEXML);
  addAction(sub, "checkdb", FF_N_("Check Database"), ID_EXTRA_CHECKDB);
  addAction(sub, "sessions", FF_N_("Edit Sessions"), ID_EXTRA_SESSIONS);
  addAction(sub, "assignPartnersToTransfers", FF_N_("Assign Partners to Transfers"),
            ID_EXTRA_ASSIGN_PARTNERS_TRANSFERS);
  addAction(nullptr, "assignPartnersToStatements", FF_N_("Assign Partners to Statements"),
            ID_EXTRA_ASSIGN_PARTNERS_STATEMENTS);
  addAction(m, "onlineSetup", FF_N_("Online Banking Setup"), ID_EXTRA_ONLINE_SETUP);
  addSeparator(m);
  addAction(m, "loadCellPhone", FF_N_("Load Cell Phone"), ID_EXTRA_LOAD_CELLPHONE);
  addSeparator(m);
  addSeparator(m);
  addAction(m, "update", FF_N_("Check for Update"), ID_EXTRA_UPDATE);

  if (debugMenuWanted()) {
    m = FXXMenuContainer::createMenuTitle(menuBar, "Debug", "&Debug");
    static const char *const kDebug[][2] = {
        {"debug1", "Debug Fn 1"}, {"debug2", "Debug Fn 2"}, {"debug3", "Debug Fn 3"}, {"debug4", "Debug Fn 4"}};
    // The entries take consecutive ids: debug1 gets ID_DEBUG_FIRST and debug4 gets ID_DEBUG_FIRST
    // + 3. That range has to stay free of other messages.
    int id = ID_DEBUG_FIRST;
    for (const auto &d : kDebug) addAction(m, d[0], d[1], id++);
  }

  FXXMenuContainer::insertSpacer(menuBar, 1024);
  m = FXXMenuContainer::createMenuTitle(menuBar, "Help", FF_Tr("&Help"));
  addAction(m, "about", FF_N_("About"), ID_HELP_ABOUT);
  // Disabled once, here. These names stand in neither list that setDbOpen walks, so opening or
  // closing a book does not turn them on again.
  for (const char *name : kNotAvailable) actions[name]->disable();
}

// Looks among the fixed actions first, then among the recent ones, whose names run from
// "fileRecent1". Recent actions are replaced whenever the list changes, so a pointer to one should
// not be kept. An unknown name gives null.
FXXAction *MainWindow::getAction(const char *name) const {
  auto it = actions.find(name);
  if (it != actions.end()) return it->second;
  for (int i = 0; i < kRecentCount; i++)
    if (recentActions[i] && recentActions[i]->getName() == name) return recentActions[i];
  return nullptr;
}

void MainWindow::create() { FXMainWindow::create(); }

void MainWindow::layout() { FXMainWindow::layout(); }

// Returning false keeps the window open. The order matters: waiting jobs are settled while the
// book can still send them, then the book is closed, then settings are written while the window
// still has its size and position.
FXbool MainWindow::close(FXbool notify) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Close");
  if (book && !settleWaitingJobs()) return false;
  if (book) closeDb();
  // A full disk or a settings folder that cannot be written loses the session's settings:
  // the user is told while the window still stands.
  int rv = writeConfig();
  // Both writes are tried even if the first one fails. The smaller value wins, so an error is not
  // hidden by a success: 0 and -5 give -5.
  if (ffApp) rv = std::min(rv, ffApp->saveSettings());
  if (rv < 0) FF_ShowErrorBox(getApp(), this, FF_N_("Settings Not Kept"), FF_SettingsNotWrittenText(rv));
  // A failed write of the settings is reported but does not stop the window from closing.
  return FXMainWindow::close(notify);
}

// Brings the page and the menus in line with whether a book is open. It opens and closes nothing
// itself; openDb calls it after the book is in place and closeDb after it is gone.
void MainWindow::setDbOpen(bool open) {
  switcher->setCurrent(open ? 1 : 0);
  for (const char *name : kNeedNoBook) {
    if (open)
      actions[name]->disable();
    else
      actions[name]->enable();
  }
  // The recent entries open a book too, so the whole submenu follows the rule of the open and
  // create entries.
  if (open)
    recentMenu->disable();
  else
    recentMenu->enable();
  for (const char *name : kNeedBook) {
    if (open)
      actions[name]->enable();
    else
      actions[name]->disable();
  }
  actions["update"]->enable();
}

void MainWindow::setTitleForUrl(const FXString &url) {
  velk::UrlPtr parsed(VELK_Url_fromString(url.text()));
  // A URL that cannot be parsed leaves the title as it was; the book stays open all the same.
  if (!parsed) return;
  velk::BufferPtr shortForm = velk::newBuffer(256);
  VELK_Url_toUiShortString(parsed.get(), shortForm.get());
  setTitle(FXStringFormat("Brindor v%s - %s", kVersion, VELK_Buffer_GetStart(shortForm.get())));
}

// Returns a book that is created but not yet opened, owned by the caller. On the failures handled
// here it returns null with a negative code in *rv. An empty URL is only logged, while a failed
// database factory also shows a box with failText.
BE_BOOK *MainWindow::newBookForUrl(const FXString &url, const char *failText, int *rv) {
  if (url.empty()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "URL empty");
    *rv = VELK_ERROR_INVALID;
    return nullptr;
  }
  STV_DB *db = nullptr;
  *rv = STV_DbFactory(url.text(), &db);
  if (*rv < 0 || db == nullptr) {
    // A factory that reports success but delivers no database is turned into VELK_ERROR_GENERIC.
    // Otherwise openDb and createDb, which return *rv when they get no book, would report 0.
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to instantiate db (%d)", *rv);
    *rv = *rv < 0 ? *rv : VELK_ERROR_GENERIC;
    FF_ShowDatabaseError(getApp(), this, failText, *rv);
    return nullptr;
  }
  BE_BOOK *b = BE_Book_new(db);
  STV_DB_free(db);  // the book holds its own reference
  return b;
}

// Hands rv back unchanged, so that a caller can report the failure and return in one statement.
int MainWindow::showBookFailure(bool creating, int rv) {
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to %s book (%d)", creating ? "create" : "open", rv);
  FF_ShowDatabaseError(getApp(), this, bookFailureStep(creating, rv), rv);
  return rv;
}

// Expects that no book is open: the menu entries leading here are off while one is, and the
// reopening path calls closeDb first. Until the move into the member, each failure returns with
// the window's state untouched, and the holder frees the half-opened book.
int MainWindow::openDb(const FXString &url) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Opening DB [%s]", url.text());
  int rv = 0;
  be::BookPtr newBook(newBookForUrl(url, "Unable to open database: %d", &rv));
  if (!newBook) return rv;
  // The cache is set before the book is opened, so that it is in place for the reads of opening. A
  // maximum of 0 entries leaves the database's own setting alone.
  if (ffApp && ffApp->getCacheMaxEntries() != 0) {
    // The size is kept in bytes and shifted down for the log only: 67108864 >> 20 is logged as 64
    // MB.
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Setting cache with %d entries and %d MB size", ffApp->getCacheMaxEntries(),
                   ffApp->getCacheMaxSize() >> 20);
    STV_DB_SetCache(BE_Book_GetDataBase(newBook.get()), ffApp->getCacheMaxEntries(), ffApp->getCacheMaxSize());
  }
  rv = BE_Book_Open(newBook.get(), BE_BOOK_FLAGS_READWRITE);
  if (rv < 0) return showBookFailure(false, rv);
  // Tables the book lacks are created.
  rv = BE_Book_OpenTables(newBook.get(), BE_BOOK_FLAGS_READWRITE);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to open the tables (%d)", rv);
    // At this point the book itself is open and only its tables failed, so it has to be closed
    // before the holder frees it. The failure of BE_Book_Open above needs no such close.
    BE_Book_Close(newBook.get(), BE_BOOK_FLAGS_ABORT);
    FF_ShowDatabaseError(getApp(), this, "Unable to open database: %d", rv);
    return rv;
  }
  book = std::move(newBook);
  // The title names the book only once it is open: a refused one leaves no name behind.
  setTitleForUrl(url);
  // Kept for offerToReopenReplacedBook, which has to open the same place again. Resetting the flag
  // below lets a later replacement of this newly opened file be told once more.
  openUrl = url;
  toldFileReplaced = false;
  if (ffApp) {
    // The book is set before the signal goes out, so that whoever handles it finds the open book
    // through the application object.
    ffApp->setBook(book.get());
    ffNoteBookState(ffApp);
    ffApp->signalBookOpened(book.get());
  }
  setDbOpen(true);
  if (STV_DB_OpenElsewhere(BE_Book_GetDataBase(book.get()))) {
    FF_ShowInformation(getApp(), this, "Book Open in Another Program", openElsewhereText());
  } else if (ffApp) {
    // Transfers a former run queued but never sent get a state the user can act on. While
    // another program holds the book its queued transfers may be in its outbox: left alone.
    ffSettleOrphanedTransfers(ffApp, this);
  }
  return 0;
}

FXString MainWindow::openElsewhereText() {
  return FF_Tr(
      "This book is open in another program as well.\nWhat that program stores shows here when this "
      "window gets the focus again.\nA change here to a record changed there meanwhile is refused.");
}

FXString MainWindow::replacedBookText() {
  return FF_Tr(
      "The file of the open book was replaced or removed by another program\n(a sync or backup tool, for "
      "instance) since it was opened here.\nNothing is stored into it any more: what you store now is "
      "refused.\n\nOpen the book at its place again?");
}

// The base class handles the focus first and its result is returned in each case. When the file
// was found replaced, the refresh is skipped, because the question, the postponed question or the
// reopening has taken its place.
long MainWindow::onFocusIn(FXObject *sender, FXSelector sel, void *ptr) {
  const long handled = FXMainWindow::onFocusIn(sender, sel, ptr);
  if (offerToReopenReplacedBook()) return handled;
  // Another program may have written while this window was in the background.
  if (ffApp) ffRefreshIfChangedElsewhere(ffApp);
  return handled;
}

bool MainWindow::offerToReopenReplacedBook() {
  // False means there is nothing to ask: no book, the user was told already, or the file is still
  // the one that was opened. True means this call asked or put the question off.
  if (!book || toldFileReplaced || !STV_DB_FileReplaced(BE_Book_GetDataBase(book.get()))) return false;
  if (ffDialogsOpen(getApp())) {
    // Asked once they are closed, never behind them: meanwhile the old book stays open and
    // refuses what they store in words, and none of them writes into a book opened under it.
    getApp()->addTimeout(this, ID_ASK_REPLACED, kAskReplacedPollMs);
    return true;
  }
  // Told once: the question takes the focus and gives it back.
  toldFileReplaced = true;
  VELK_LOG_WARN(FF_LOG_DOMAIN, "The file of the open book was replaced or removed");
  const FXuint answer = FXXQuestion(this, MBOX_YES_NO, FF_Tr("Book File Replaced"), replacedBookText());
  // After "No" the old book stays open, and toldFileReplaced keeps later focus changes from asking
  // again until a book is opened anew.
  if (answer != MBOX_CLICKED_YES) return true;
  // Copied because closeDb clears openUrl. If opening then fails, the window is left without a
  // book and shows the welcome page.
  const FXString url = openUrl;
  closeDb();
  openDb(url);
  return true;
}

long MainWindow::onAskReplaced(FXObject *, FXSelector, void *) {
  offerToReopenReplacedBook();
  return 1;
}

int MainWindow::createDb(const FXString &url) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Creating DB [%s]", url.text());
  // The handle only creates the database; openDb opens it through a fresh one.
  int rv = 0;
  // This holder is local: it frees the handle on return, and the window's own book is not touched.
  be::BookPtr newBook(newBookForUrl(url, "Unable to create database: %d", &rv));
  if (!newBook) return rv;
  rv = BE_Book_Create(newBook.get(), 0);
  return rv < 0 ? showBookFailure(true, rv) : 0;
}

// True means the book may be closed, false that it must stay open. Callers run this before
// closeDb, which asks nothing itself.
bool MainWindow::settleWaitingJobs() {
  if (ffApp == nullptr) return true;
  // The count is taken anew in each round and 0 ends the loop. With 3 jobs waiting, "Send" and a
  // session that sends one, the user is asked about 2.
  while (const int waiting = ffWaitingJobCount(ffApp)) {
    switch (ffAskAboutWaitingJobs(this, waiting)) {
    case FF_WaitingJobsAnswer::Stay: return false;
    // Closing the book cancels them and marks their transfers aborted.
    case FF_WaitingJobsAnswer::Discard: return true;
    // This break leaves only the switch; the code below then sends, and the loop counts again.
    case FF_WaitingJobsAnswer::Send: break;
    }
    FM_OutboxPage *page = nullptr;
    for (FF_Module *module : moduleManager->getModules())
      if (auto *outbox = dynamic_cast<FM_Outbox *>(module)) page = outbox->getPage();
    // Without an outbox page the jobs cannot be sent as the user asked, so the book stays open
    // rather than being closed over them.
    if (page == nullptr) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "No outbox page to send from");
      return false;
    }
    // A session that sent nothing leaves the jobs waiting: the question comes again.
    page->sendAll();
  }
  return true;
}

// Closes without asking and returns VELK_ERROR_NOT_OPEN when there is no book.
int MainWindow::closeDb() {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Closing DB");
  if (book == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No database open");
    return VELK_ERROR_NOT_OPEN;
  }
  // The closing signal goes out while the book is still open and usable; the closed signal follows
  // once it is not. The application's pointer is cleared before the holder frees the book, so it
  // never points to freed memory.
  if (ffApp) ffApp->signalBookClosing();
  // An error here is only logged: the steps below still run, so the window does not stay half in
  // the open state.
  if (BE_Book_Close(book.get(), 0) < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error closing book");
  if (ffApp) {
    ffApp->signalBookClosed();
    ffApp->setBook(nullptr);
  }
  book.reset();
  openUrl = FXString();
  setDbOpen(false);
  setTitle(FXStringFormat("Brindor v%s", kVersion));
  return 0;
}

// Creates, opens, remembers, then fills, and stops at the first failure. Since the book is
// remembered before it is filled, a failed filling leaves it open and in the recent list.
int MainWindow::createBookFromPlan(const FF_NewBookPlan &plan) {
  if (plan.dbUrl.empty()) return VELK_ERROR_INVALID;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Creating db");
  int rv = createDb(plan.dbUrl);
  if (rv < 0) return rv;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "- Opening db");
  rv = openDb(plan.dbUrl);
  if (rv < 0) return rv;
  rememberOpenedBook(plan.dbUrl, true);
  return fillNewBook(plan);
}

int MainWindow::fillNewBook(const FF_NewBookPlan &plan) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "- BeginEdit");
  // Everything from the plan is stored within this one edit. After begin succeeds, each way out
  // goes through edit.fail or edit.finish, and a new store step has to keep to that.
  be::EditGuard edit(book.get(), 1);
  int rv = edit.begin();
  if (rv < 0) {
    FF_ShowDatabaseError(getApp(), this, "Could not lock database: %d", rv);
    return rv;
  }
  // The box shows the code of the failed store, while the caller gets what edit.fail returns for
  // it.
  auto failAdd = [this, &edit](int code) {
    FF_ShowDatabaseError(getApp(), this, "Could not add object to database: %d", code);
    return edit.fail(code);
  };
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "- Writing currencies");
  // The plan's lists are borrowed and may be null, in which case the loop does not run. The same
  // holds for bank accounts and accounts below.
  for (BE_COMMODITY *c = plan.commodities ? BE_Commodity_List_First(plan.commodities) : nullptr; c;
       c = BE_Commodity_List_Next(c)) {
    if ((rv = BE_Book_StoreCurrency(book.get(), c, nullptr, 0)) < 0) return failAdd(rv);
  }
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "- Writing bank accounts");
  for (BE_BANKACCOUNT *ba = plan.bankAccounts ? BE_BankAccount_List_First(plan.bankAccounts) : nullptr; ba;
       ba = BE_BankAccount_List_Next(ba)) {
    if ((rv = BE_Book_AddBankAccount(book.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba, 0)) < 0) return failAdd(rv);
  }
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "- Writing accounts");
  // Null when the plan has no currencies or none with this code; the accounts then keep the
  // commodity they came with.
  const BE_COMMODITY *mainCurrency =
      plan.commodities ? BE_Commodity_List_GetByCode(plan.commodities, plan.currencyCode.text()) : nullptr;
  for (BE_ACCOUNT *a = plan.accounts ? BE_Account_Tree_GetFirst(plan.accounts) : nullptr; a;
       a = BE_Account_Tree_GetBelow(a)) {
    // The ids of the parent and the currency are copied into the account before it is added,
    // because the tree links exist only in memory. A top-level account has no parent and keeps its
    // parent id.
    if (BE_ACCOUNT *parent = BE_Account_Tree_GetParent(a)) BE_Account_SetParentId(a, BE_Account_GetId(parent));
    if (mainCurrency) BE_Account_SetPrimaryCommodityId(a, BE_Commodity_GetId(mainCurrency));
    if ((rv = BE_Book_AddAccount(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a, 0)) < 0) return failAdd(rv);
  }
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "- EndEdit");
  return commitBookEdit(edit);
}

int MainWindow::commitBookEdit(be::EditGuard &edit) {
  int rv = edit.finish();
  if (rv < 0) {
    FF_ShowDatabaseError(getApp(), this, "Error committing data: %d", rv);
    return rv;
  }
  // Sent after the edit has succeeded, with the same argument as View/Refresh, so that the views
  // learn of the new records.
  if (ffApp) ffApp->signalTableChanged(0);
  return 0;
}

// Puts url first and keeps the others in order without duplicates: A, B, C with B opened becomes
// B, A, C. When the list is full, the last entry falls out.
void MainWindow::addRecentFile(const FXString &url) {
  std::array<FXString, kRecentCount> fresh;
  int n = 0;
  fresh[n++] = url;
  for (const FXString &old : recentFiles) {
    // The list has no gaps, so the first empty place is its end.
    if (old.empty()) break;
    if (n >= kRecentCount) break;
    bool seen = false;
    for (int i = 0; i < n; i++) seen = seen || fresh[i] == old;
    if (!seen) fresh[n++] = old;
  }
  if (windowConfig) VELK_DB_DeleteVar(windowConfig.get(), "recentFiles");
  recentFiles = fresh;
  updateRecentMenu();
}

namespace {

// The recent list and the last opened book into a group of the main settings.
void putRecentBooks(VELK_DB_NODE *group, const std::array<FXString, MainWindow::kRecentCount> &recent,
                    const FXString &last) {
  // The old values go first because the loop adds one value per call under the same name;
  // otherwise the list would grow with each write. readConfig reads them back by index.
  VELK_DB_DeleteVar(group, "recentFiles");
  for (const FXString &r : recent) VELK_DB_SetCharValue(group, 0, "recentFiles", r.text());
  VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "lastOpened", last.text());
}

}  // namespace

void MainWindow::rememberOpenedBook(const FXString &url, bool toFront) {
  if (toFront) addRecentFile(url);
  lastOpened = url;
  // The stored group as it is, with only these two entries replaced: the window's size waits
  // for writeConfig.
  velk::DbNodePtr stored = FF_ReadSettings(BE_GetConfigManager(), "main", "main");
  // The new list still stands in memory when the group cannot be read, and writeConfig stores it
  // at the end if a configuration is held.
  if (!stored) return;
  putRecentBooks(stored.get(), recentFiles, lastOpened);
  if (FF_WriteSettings(BE_GetConfigManager(), "main", "main", stored.get()) < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not store the recently opened books");
}

// A database named on the command line takes the place of the last opened one, even if opening it
// fails. The last opened book is not remembered again, as its entry is already there.
void MainWindow::openStartBook(const char *database) {
  if (database && *database) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Opening database \"%s\" (command line)", database);
    if (openDb(database) == 0) rememberOpenedBook(database, true);
  } else if (!lastOpened.empty()) {
    openDb(lastOpened);
  }
}

// Rebuilds the entries from recentFiles; pointers to the former actions are invalid afterwards.
void MainWindow::updateRecentMenu() {
  for (int i = kRecentCount - 1; i >= 0; i--) {
    delete recentActions[i];
    recentActions[i] = nullptr;
  }
  for (int i = 0; i < kRecentCount && !recentFiles[i].empty(); i++) {
    // Names count from 1 and ids from 0: the first entry is "fileRecent1" with ID_FILE_RECENT1 +
    // 0, from which onMenuFileRecent gets its index back.
    const std::string name = "fileRecent" + std::to_string(i + 1);
    recentActions[i] = new FXXAction(name.c_str(), recentFiles[i], nullptr, this, ID_FILE_RECENT1 + i);
    recentActions[i]->addToMenu(recentMenu, 0, true, false);
    // id() is nonzero once the window exists on the display. Entries added after that must be
    // created here, since the window's own create has already run.
    if (id()) recentActions[i]->create();
  }
}

// A null group counts as no kept size. The result is set with position before the window is shown,
// and keptMaximised waits for showAsKept.
void MainWindow::placeAsKept(VELK_DB_NODE *win) {
  const FXRectangle area = widgora::workArea(getApp());
  const int w = win ? VELK_DB_GetIntValue(win, "w", 0, 0) : 0;
  const int h = win ? VELK_DB_GetIntValue(win, "h", 0, 0) : 0;
  keptMaximised = win && VELK_DB_GetIntValue(win, "maximised", 0, 0) != 0;
  // A size no screen shows (a damaged or foreign settings file) is refused; one larger than this
  // screen (kept on a larger one) is fitted into the work area without a word.
  const bool fits = w >= kMinWindowSide && h >= kMinWindowSide && w <= kMaxWindowSide && h <= kMaxWindowSide;
  // 0 x 0 means that nothing was kept and passes silently. If either side is set and the pair is
  // out of range, such as a width of 0 with a height of 700, the user is told and the default
  // applies.
  if ((w != 0 || h != 0) && !fits) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Main window size %d x %d refused", w, h);
    FF_NoteDamagedSettings(FXStringFormat(
        FF_Tr("Damaged settings were replaced by defaults:\nthe size of the main window (%d x %d) fits no "
              "screen."),
        w, h));
  }
  // The default fills the work area. A maximised window gets it too, because its kept size is the
  // maximised one and says nothing about its normal size.
  FXRectangle r = widgora::fillArea(area);
  if (fits && !keptMaximised) {
    // Without a kept position the window is centred in the work area; a position far off
    // the screen is brought next to it before the window is fitted in.
    const int x = std::clamp(VELK_DB_GetIntValue(win, "x", 0, area.x + (area.w - w) / 2), area.x - w, area.x + area.w);
    // With a work area of y 0 and height 1080 and a window height of 600, no kept position gives
    // 240, and a kept 5000 becomes 1080. Clamping comes before the casts to FXshort below, which
    // would wrap a far larger number.
    const int y = std::clamp(VELK_DB_GetIntValue(win, "y", 0, area.y + (area.h - h) / 2), area.y - h, area.y + area.h);
    r = widgora::fitIntoArea(FXRectangle(FXshort(x), FXshort(y), FXshort(w), FXshort(h)), area);
  }
  position(r.x, r.y, r.w, r.h);
}

void MainWindow::showAsKept() {
  show(PLACEMENT_DEFAULT);
  if (keptMaximised) maximize();
}

int MainWindow::readConfig() {
  velk::DbNodePtr read = FF_ReadSettings(BE_GetConfigManager(), "main", "main");
  // windowConfig stays empty here, so writeConfig later leaves the main group alone and stores
  // just the modules' settings.
  if (!read) return VELK_ERROR_NOT_AVAILABLE;
  windowConfig = std::move(read);
  // The flag makes a missing group come back as null instead of being created, which placeAsKept
  // takes as "nothing kept".
  placeAsKept(VELK_DB_GetGroup(windowConfig.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "MainWin"));
  for (FXString &r : recentFiles) r.clear();
  for (int i = 0; i < kRecentCount; i++) {
    const char *s = VELK_DB_GetCharValue(windowConfig.get(), "recentFiles", i, nullptr);
    if (s == nullptr) break;
    recentFiles[i] = s;
  }
  // Every URL stands before the first empty place.
  for (int i = 0; i < kRecentCount; i++)
    if (recentFiles[i].empty())
      for (int j = i + 1; j < kRecentCount; j++) recentFiles[j].clear();
  updateRecentMenu();
  const char *last = VELK_DB_GetCharValue(windowConfig.get(), "lastOpened", 0, nullptr);
  if (last) lastOpened = last;
  moduleManager->readConfig();
  return 0;
}

int MainWindow::writeConfig() {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Closing configuration");
  // The modules write first and in any case, even when no window configuration is held.
  const int modulesRv = moduleManager->writeConfig();
  if (windowConfig == nullptr) return modulesRv;
  // The group is moved out and freed on return, so a second call writes just the modules'
  // settings. The size and position must therefore be final when this is called.
  velk::DbNodePtr held = std::move(windowConfig);
  VELK_DB_NODE *win = VELK_DB_GetGroup(held.get(), 0, "MainWin");
  VELK_DB_SetIntValue(win, VELK_DB_FLAGS_OVERWRITE_VARS, "x", getX());
  VELK_DB_SetIntValue(win, VELK_DB_FLAGS_OVERWRITE_VARS, "y", getY());
  VELK_DB_SetIntValue(win, VELK_DB_FLAGS_OVERWRITE_VARS, "w", getWidth());
  VELK_DB_SetIntValue(win, VELK_DB_FLAGS_OVERWRITE_VARS, "h", getHeight());
  // Asked only of a window that exists on the display; one that was never created is stored as not
  // maximised.
  VELK_DB_SetIntValue(win, VELK_DB_FLAGS_OVERWRITE_VARS, "maximised", id() && isMaximized() ? 1 : 0);
  putRecentBooks(held.get(), recentFiles, lastOpened);
  const int rv = FF_WriteSettings(BE_GetConfigManager(), "main", "main", held.get());
  // An error of the main group goes before one of the modules, and the modules' result is returned
  // when the group was written.
  return rv < 0 ? rv : modulesRv;
}

FXString MainWindow::selectExistingDb(const FXString &title) {
  return ffDialogs().selectExistingDb(ffApp, this, title, FXString());
}

// gathered owns the lists and the plan only borrows them, so gathered has to live until
// createBookFromPlan returns. A cancelled wizard or an empty URL creates nothing.
long MainWindow::onMenuFileCreate(FXObject *, FXSelector, void *) {
  FF_SetupWizResult gathered;
  if (!ffDialogs().runSetupWizard(this, FF_Tr("Setup Wizard"), &gathered)) return 1;
  FF_NewBookPlan plan;
  plan.dbUrl = gathered.databaseUrl;
  plan.currencyCode = gathered.currencyCode;
  plan.commodities = gathered.commodities.get();
  plan.bankAccounts = gathered.bankAccounts.get();
  plan.accounts = gathered.accounts.get();
  if (!plan.dbUrl.empty()) createBookFromPlan(plan);
  return 1;
}

long MainWindow::onMenuFileOpen(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "FileOpen");
  const FXString url = selectExistingDb(FF_Tr("Open Existing Database"));
  if (url.empty()) return 1;
  // A book that could not be opened does not enter the recent list or become the last opened one.
  if (openDb(url) == 0) rememberOpenedBook(url, true);
  return 1;
}

long MainWindow::onMenuFileClose(FXObject *, FXSelector, void *) {
  if (!settleWaitingJobs()) return 1;
  closeDb();
  return 1;
}

long MainWindow::onMenuFileRecent(FXObject *, FXSelector sel, void *) {
  const int index = FXSELID(sel) - ID_FILE_RECENT1;
  // A copy, because remembering the book rewrites recentFiles while the URL is still in use.
  const FXString url = recentFiles[index];
  if (!url.empty() && openDb(url) == 0) rememberOpenedBook(url, true);
  return 1;
}

long MainWindow::onMenuViewRefresh(FXObject *, FXSelector, void *) {
  if (ffApp) ffApp->signalTableChanged(0);
  return 1;
}

long MainWindow::onMenuHelpAbout(FXObject *, FXSelector, void *) {
  FF_About::showAbout(ffApp, this, FF_Tr("About"));
  return 1;
}

long MainWindow::onMenuExtraTestFlickerGraphic(FXObject *, FXSelector, void *) {
  if (ffApp) ffDialogs().testFlickerTan(ffApp, this);
  return 1;
}
