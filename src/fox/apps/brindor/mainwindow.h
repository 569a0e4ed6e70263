#pragma once
// The program's main window: the menus with every command, the welcome text while no book
// is open and the module manager while one is, the open book, the recent-files list and the
// window configuration (settings group "main"/"main").
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include <brindor_version.h>
#include <engine/lib/book/be_book.h>
#include <fx.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <widgora/foxclass.h>

#include <modules/ff_messages.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct BE_BANKACCOUNT_LIST BE_BANKACCOUNT_LIST;
typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BR_PRINT_TABLEDESCR BR_PRINT_TABLEDESCR;
class FOX16_HtmlLabel;
class FF_App;
class FF_ModuleManager;
namespace be {
class EditGuard;
}
class FXXAction;
class FXXMenuContainer;
class FXXToolTip;

// What the setup wizard collected for a new book; the lists stay the caller's.
struct FF_NewBookPlan {
  FXString dbUrl;
  FXString currencyCode;
  BE_COMMODITY_LIST *commodities = nullptr;
  BE_BANKACCOUNT_LIST *bankAccounts = nullptr;
  BE_ACCOUNT_TREE *accounts = nullptr;
};

class MainWindow : public FXMainWindow {
  FXX_DECLARE(MainWindow)
public:
  enum {
    ID_FILE_CREATE = FXMainWindow::ID_LAST,  // 60
    ID_FILE_OPEN,
    ID_FILE_FROMXML,
    ID_FILE_CLOSE,
    ID_FILE_QUIT,
    ID_FILE_RECENT1,  // 65 .. 69
    ID_FILE_RECENT5 = ID_FILE_RECENT1 + 4,
    ID_FILE_IMPORT,
    ID_FILE_IMPORT_TRANSFERS,
    ID_FILE_IMPORT_FROM_HST,
    ID_EDIT_CURRENCIES,
    ID_EDIT_TAXES,
    ID_EDIT_ITEMS,
    ID_EDIT_TRANSFER_TEMPLATES,
    ID_EDIT_DOCTMPL_FIRST,  // 77 .. 85 (85, sell orders, has no menu entry)
    ID_EDIT_DOCTMPL_LAST = ID_EDIT_DOCTMPL_FIRST + 8,
    ID_EDIT_SETTINGS,
    ID_VIEW_REFRESH,
    ID_EXTRA_WRITEXML,
    ID_EXTRA_SESSIONS,
    ID_EXTRA_ONLINE_SETUP,
    ID_EXTRA_UPDATE,
    ID_EXTRA_ASSIGN_PARTNERS_TRANSFERS,
    ID_EXTRA_ASSIGN_PARTNERS_STATEMENTS,
    ID_EXTRA_USER_PINTAN,
    ID_EXTRA_USER_CHIPCARD,
    ID_EXTRA_USER_KEYFILE,
    ID_EXTRA_LOAD_CELLPHONE,
    ID_EXTRA_CHECKDB,
    ID_EXTRA_TEST_FLICKER,
    ID_DEBUG_FIRST,  // 100 .. 103
    ID_DEBUG_LAST = ID_DEBUG_FIRST + 3,
    ID_HELP_ABOUT,
    ID_ASK_REPLACED,
    // Templates of the documents made later in a task (payment confirmation, cancellation,
    // received document): ids after the fixed ones, so those keep their numbers.
    ID_EDIT_DOCTMPL_MORE_FIRST,
    ID_EDIT_DOCTMPL_MORE_LAST = ID_EDIT_DOCTMPL_MORE_FIRST + 2,
    ID_LAST
  };

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h). The
  // menus' handlers live by subject: the online-banking commands (file import, online setup,
  // assigning partners) in mainwindow_banking.cpp, the XML dump and read, document templates
  // and the database check in mainwindow_commands.cpp, the general dialogs (change sessions,
  // settings, the managers of currencies, taxes, item and transfer templates) in
  // mainwindow_dialogs.cpp, the debug menu in mainwindow_debug.cpp and the program update in
  // mainwindow_update.cpp; the flicker dialog shows a fixed code, for trying a TAN generator.
  // clang-format off
#define MAINWINDOW_MESSAGES(on, also, range, call)                                            \
  on(SEL_FOCUSIN, 0, onFocusIn)                                                               \
  on(SEL_TIMEOUT, ID_ASK_REPLACED, onAskReplaced)                                             \
  on(SEL_COMMAND, ID_FILE_CREATE, onMenuFileCreate)                                           \
  on(SEL_COMMAND, ID_FILE_OPEN, onMenuFileOpen)                                               \
  on(SEL_COMMAND, ID_FILE_FROMXML, onMenuFileFromXml)                                         \
  on(SEL_COMMAND, ID_FILE_CLOSE, onMenuFileClose)                                             \
  call(SEL_COMMAND, ID_FILE_QUIT, close, true)                                                \
  range(SEL_COMMAND, ID_FILE_RECENT1, ID_FILE_RECENT5, onMenuFileRecent)                      \
  on(SEL_COMMAND, ID_FILE_IMPORT, onMenuFileImport)                                           \
  on(SEL_COMMAND, ID_FILE_IMPORT_FROM_HST, onMenuFileImportFromHst)                           \
  range(SEL_COMMAND, ID_EDIT_CURRENCIES, ID_EDIT_TRANSFER_TEMPLATES, onMenuEditManage)        \
  range(SEL_COMMAND, ID_EDIT_DOCTMPL_FIRST, ID_EDIT_DOCTMPL_LAST, onMenuEditDocTemplate)      \
  also(SEL_COMMAND, ID_EDIT_DOCTMPL_MORE_FIRST, onMenuEditDocTemplate)                         \
  also(SEL_COMMAND, ID_EDIT_DOCTMPL_MORE_FIRST + 1, onMenuEditDocTemplate)                     \
  also(SEL_COMMAND, ID_EDIT_DOCTMPL_MORE_LAST, onMenuEditDocTemplate)                          \
  on(SEL_COMMAND, ID_EDIT_SETTINGS, onMenuEditSettings)                                       \
  on(SEL_COMMAND, ID_VIEW_REFRESH, onMenuViewRefresh)                                         \
  on(SEL_COMMAND, ID_EXTRA_WRITEXML, onMenuExtraWriteXml)                                     \
  on(SEL_COMMAND, ID_EXTRA_SESSIONS, onMenuExtraSessions)                                     \
  on(SEL_COMMAND, ID_EXTRA_ONLINE_SETUP, onMenuExtraOnlineSetup)                              \
  on(SEL_COMMAND, ID_EXTRA_UPDATE, onMenuExtraUpdate)                                         \
  range(SEL_COMMAND, ID_EXTRA_ASSIGN_PARTNERS_TRANSFERS, ID_EXTRA_ASSIGN_PARTNERS_STATEMENTS, \
        onMenuExtraAssignPartners)                                                            \
  also(SEL_COMMAND, ID_EXTRA_USER_PINTAN, onMenuExtraOnlineSetup)                             \
  on(SEL_COMMAND, ID_EXTRA_CHECKDB, onMenuExtraCheckDb)                                       \
  on(SEL_COMMAND, ID_EXTRA_TEST_FLICKER, onMenuExtraTestFlickerGraphic)                       \
  range(SEL_COMMAND, ID_DEBUG_FIRST, ID_DEBUG_LAST, onMenuDebug)                              \
  on(SEL_COMMAND, ID_HELP_ABOUT, onMenuHelpAbout)
  // clang-format on
  FF_DECLARE_MESSAGES(MainWindow, MAINWINDOW_MESSAGES);

  static constexpr const char *kVersion = BRINDOR_VERSION;
  static constexpr int kRecentCount = 5;

  MainWindow(FXApp *app, const FXString &title, FXIcon *icon = nullptr, FXIcon *miniIcon = nullptr,
             FXuint opts = DECOR_ALL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0,
             FXint pt = 0, FXint pb = 0, FXint hs = 0, FXint vs = 0);
  ~MainWindow() override;

  void create() override;
  void layout() override;
  FXbool close(FXbool notify = false) override;

  void setDbOpen(bool open);
  // Opens the book at url and publishes it → 0, VELK_ERROR_INVALID for an empty URL, or the
  // failing step's code (shown in a message box).
  int openDb(const FXString &url);
  // Creates a new book at url (not opened) → 0 or negative.
  int createDb(const FXString &url);
  // Closes the open book → 0, VELK_ERROR_NOT_OPEN without one.
  int closeDb();
  // Before the book closes: while outbox jobs wait for the bank, asks whether to send them
  // (and asks again while some still wait), discard them or stay → whether to go on closing.
  bool settleWaitingJobs();
  // Creates, opens and fills a new book from what the setup wizard collected → 0 or negative.
  int createBookFromPlan(const FF_NewBookPlan &plan);
  void addRecentFile(const FXString &url);
  void updateRecentMenu();
  // A book opened by the user from url becomes the last opened one (and, when toFront, the
  // first of the recent list); both are stored at once, so that a crash loses neither.
  void rememberOpenedBook(const FXString &url, bool toFront);
  // Opens the book of the start: the one named on the command line (database, may be NULL),
  // remembered as one the user opened, else the last opened one.
  void openStartBook(const char *database);
  // Reads the window's kept geometry (placed within the screen's work area; without one
  // the window fills the work area; a size the screen cannot show is refused and noted for
  // FF_TakeDamagedSettingsNote), the recent list, the last book and the modules' settings
  // → 0, VELK_ERROR_NOT_AVAILABLE without settings.
  int readConfig();
  // Keeps the window's position, size and whether it is maximised, and the rest read above
  // → 0, or the negative code of a write that failed.
  int writeConfig();
  // Shows the window where readConfig placed it, maximised when it was left so.
  void showAsKept();

  const FXString &getLastOpened() const { return lastOpened; }
  const std::array<FXString, kRecentCount> &getRecentFiles() const { return recentFiles; }
  BE_BOOK *getBook() const { return book.get(); }
  FF_ModuleManager *getModuleManager() const { return moduleManager; }
  FXSwitcher *getSwitcher() const { return switcher; }
  // The action of a command by its name ("fileOpen"), NULL when there is none.
  FXXAction *getAction(const char *name) const;
  FXXMenuContainer *getMenuBar() const { return menuBar; }

  // Looks for newer releases and installs the one the user accepts, with a progress
  // display → 1 when a release was installed, 0 when none, a negative code or the HTTP
  // status of a failed download.
  int checkForUpdate();
  int downloadAndInstallUpdate(uint32_t progressId);
  // The printer test of the Debug menu: the test text laid out on a white picture of the
  // printable size, written to a new private file (pictureFile, removed again once the page
  // is printed) and printed mirrored → 0 or negative.
  int printTestPage(FXPrinter &printer, FXString &pictureFile);
  // The database's own check, then the stored account balances against their splits, as
  // one text appended to report → 0, or negative when the book cannot be checked.
  int checkDatabase(VELK_BUFFER *report);
  // What Check Database's progress window shows: its flags, title and text, and its steps.
  struct ProgressLook {
    uint32_t flags;
    FXString title, text;
    uint64_t steps;
  };
  static ProgressLook checkProgressLook();
  // What Write Database to XML's progress window shows (one step per table of the book).
  static ProgressLook dumpProgressLook(BE_BOOK *book);
  // The note shown when the opened book is open in another program as well.
  static FXString openElsewhereText();
  // The question when the open book's file was replaced or removed under the program.
  static FXString replacedBookText();
  // The bank-account test of the Debug menu: every bank account of the open book with its
  // balances in its group, in a modal dialog.
  void showBankAccountTest();
  // The trade test of the Debug menu: a new trade edited in the trade dialog (nothing is
  // stored) → true when the dialog accepted it; false without an open book.
  bool showTradeTest();

  // Writes the open book's XML dump to fileName (owner-only, replacing an older file only
  // when complete; refused inside the book's folder) → 0 or negative, shown in a box.
  int writeXml(const FXString &fileName);
  // Reads an XML dump into the open book in one edit, discarded on failure → 0 or negative,
  // shown in a box.
  int readXml(const FXString &fileName);

protected:
  // Asks for the URL of an existing book; empty when the user cancelled.
  virtual FXString selectExistingDb(const FXString &title);
  // Asks for the URL of a new book; empty when the user cancelled.
  virtual FXString selectNewDb(const FXString &title);
  // Edits a document template in place in the print table description editor → true when
  // accepted.
  virtual bool editPrintTemplate(const FXString &title, BR_PRINT_TABLEDESCR *descr);
  // The folder that holds the installed releases: the program's installation prefix +
  // "/../../", made absolute → 0, or negative after an error box.
  virtual int getUpdateDataFolder(FXString &folder);

private:
  FXXAction *addAction(FXXMenuContainer *menu, const char *name, const char *label, int id);
  void addSeparator(FXXMenuContainer *menu);
  void buildMenus();
  void setTitleForUrl(const FXString &url);
  // A book object on url (not opened); NULL with *rv set (a box
  // with failText for a URL the database library refuses).
  BE_BOOK *newBookForUrl(const FXString &url, const char *failText, int *rv);
  // Logs and shows a failed opening or creating of the book → rv.
  int showBookFailure(bool creating, int rv);
  // The toolkit's file chooser for XML files; empty when the user cancelled.
  FXString askXmlFileName(bool save, const FXString &caption);
  int fillNewBook(const FF_NewBookPlan &plan);
  // Ends the book's edit keeping the changes and announces every table as changed → 0, or
  // the code of the failed commit (shown in a box; the edit is discarded).
  int commitBookEdit(be::EditGuard &edit);
  // Positions the window from the group "MainWin" (may be NULL) within the work area.
  void placeAsKept(VELK_DB_NODE *win);
  // When the open book's file was replaced or removed under the program (a sync or backup
  // tool writes by rename), says so once and offers to open the book at its place again
  // → true when it did (the book then is the new one, or none), or when it will as soon as
  // no window of the book's is open any more.
  bool offerToReopenReplacedBook();

  FF_App *ffApp = nullptr;
  FXSwitcher *switcher = nullptr;
  FOX16_HtmlLabel *welcomeLabel = nullptr;
  FF_ModuleManager *moduleManager = nullptr;
  velk::DbNodePtr windowConfig;
  FXXToolTip *toolTip = nullptr;
  FXXMenuContainer *menuBar = nullptr;
  FXToolBar *toolBar = nullptr;
  FXXMenuContainer *recentMenu = nullptr;
  std::map<std::string, FXXAction *> actions;
  std::array<FXXAction *, kRecentCount> recentActions{};
  std::array<FXString, kRecentCount> recentFiles;
  FXString lastOpened;
  // The URL of the open book (empty without one), and whether the user was told already that
  // its file was replaced.
  FXString openUrl;
  bool toldFileReplaced = false;
  bool keptMaximised = false;
  // The smallest width and height kept from the settings.
  static constexpr int kMinWindowSide = 200;
  static constexpr int kMaxWindowSide = 16384;
  // How often the question about a replaced book file looks whether the book's windows closed.
  static constexpr FXuint kAskReplacedPollMs = 250;
  be::BookPtr book;
};
