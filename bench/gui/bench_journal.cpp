// The program's main window on a household's book (48 accounts, four of five transactions on
// the bank account "Giro"), each step a user takes on its journal timed as the user meets it:
// from the click or key, sent through the X server (XTest), until the program and the X server
// are idle; the program's resident memory after each step.
//   - the journal of Giro (about 800,000 rows at 1,000,000 transactions) opened by a double
//     click on its account in the chart;
//   - filter keystrokes in the journal's field ("p", "a", "y", then back to the empty field),
//     in read order and again after each sort that puts the rows in another order (Memo
//     upwards, Date downwards);
//   - a click on the header of every column that shows an arrow (Memo, Counter Account,
//     Deposit, Withdrawal, Date from another column's order), and on Date downwards and back
//     upwards;
//   - a memo changed in the Split Editor, from its Ok;
//   - a transaction deleted, from the Yes of the question;
//   - that deletion rolled back in Edit Sessions, from the Yes of the question until its row
//     is back;
//   - the journal's tab closed, opened again at once (the record pools keep the closed journal's
//     room a while) and closed, with the memory given back once that reserve went back;
//   - Write Database to XML twice with every tab closed, with the memory after each;
//   - Quit (the window's close from the window manager) with the journal open again, until
//     the event loop ended, until the application with its windows was taken down, and until
//     the process ended (its exit: the static objects' teardown and the system taking back its
//     memory, added to the teardown).
// Goals: every step under 1 s at 1,000,000 transactions, a keystroke under 50 ms, the closed
// journal's memory given back. Floors, after the program closed the book: raw SQLite reading
// the journal's rows as the program reads them (in 32 parts on up to 8 threads), changing one
// transaction's memo, and deleting one transaction with its splits, each in a write
// transaction of its own on a connection it opens, as an outside tool does.
//
// bench_journal [transactions]   (default: 200,000, then 1,000,000)
// The book is made once per size in the build folder (bench-books/ beside bin/) and copied
// for each run, since the run changes it.
#include <X11/Xlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <fx.h>
#include <strovia/strovia.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <app/ff_memoryrelease.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/accounts/fm_accountstmpage.h>
#include <modules/ff_modulemanager.h>
#include <tables/ff_transactiontable.h>
#include <views/ff_accounttree.h>

#include "bench_book_support.h"
#include "bench_figures.h"
#include "bench_gui_session.h"
#include "bench_settle.h"
#include "bench_user.h"
#include "household_book.h"
#include "mainwindow.h"
#include "module_table.h"
#include "raw_sqlite.h"

namespace {

constexpr int kAccounts = 48;
constexpr double kStepGoalMs = 1000, kKeyGoalMs = 50;
// How the journal reads a large account: in 32 parts by up to 8 threads.
constexpr int kJournalParts = 32;
constexpr unsigned kJournalThreads = 8;

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "bench_journal: %s\n", what);
  std::exit(1);
}

// The x at which the chart's rows are clicked (past the fold and check marks), and the middle
// y of the account's row there, scrolled into view.
constexpr FXint kTreeX = 40;
FXint rowOfAccount(FF_AccountTree *tree, uint32_t id) {
  FF_AccountTreeItem *item = tree->findAccountItemById(static_cast<int>(id));
  if (!item) fail("the bank account is not in the chart");
  tree->makeItemVisible(item);
  FXint first = -1, last = -1;
  for (FXint y = 0; y < tree->getHeight(); y++)
    if (tree->getItemAt(kTreeX, y) == item) {
      if (first < 0) first = y;
      last = y;
    }
  if (first < 0) fail("the bank account's row is not shown");
  return (first + last) / 2;
}

// The middle of a cell of the table, in its own coordinates.
FXPoint cellMiddle(FXXTable *table, int row, int col) {
  FXHeader *header = table->getHeader();
  return FXPoint(static_cast<FXshort>(header->getItemOffset(col) + header->getItemSize(col) / 2),
                 static_cast<FXshort>(table->rowY(row) + table->rowHeight(row) / 2));
}

int columnOf(FF_TransactionTable *table, int type) {
  for (int col = 0; col < table->getNumberOfColumns(); col++)
    if (table->getColumnType(col) == type) return col;
  fail("the journal has no such column");
}

using Clock = std::chrono::steady_clock;

// One step inside the modal loops a right click starts: it acts once ready() holds.
struct ModalStep {
  std::function<bool()> ready;
  std::function<void()> act;
};

// A right click on the row opens the journal's menu; then each step acts from a timer once its
// window shows (the menu's entries, the dialog, the question); the last one's act is what the
// user waits after. → milliseconds from that act until finished() holds (a window manager
// passes clicks on in its own time) and the program and server are idle.
double afterMenu(FXApp *app, FF_TransactionTable *table, int row, const std::vector<ModalStep> &steps,
                 const std::function<bool()> &finished) {
  const FXPoint at = cellMiddle(table, row, 1);
  bench::user::click(table, at.x, at.y);
  bench::user::settleIdle(app);
  std::vector<std::unique_ptr<bench::user::Later>> chain;
  Clock::time_point lastAct;
  // Each step is armed once the one before it acted.
  std::function<void(size_t)> arm = [&](size_t i) {
    chain.push_back(std::make_unique<bench::user::Later>(app, steps[i].ready, [&, i] {
      if (i + 1 == steps.size()) lastAct = Clock::now();
      steps[i].act();
      if (i + 1 < steps.size()) arm(i + 1);
    }));
  };
  arm(0);
  bench::user::click(table, at.x, at.y, 1, 3);
  // A window manager passes the click on in its own time: the menu's modal loop may start
  // after the program first went idle.
  const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
  do bench::user::settleIdle(app);
  while (!(chain.size() == steps.size() && chain.back()->done()) && Clock::now() < until);
  if (chain.size() != steps.size() || !chain.back()->done()) {
    const size_t waited = chain.back()->done() ? chain.size() : chain.size() - 1;
    fail(("step " + std::to_string(waited + 1) + " of " + std::to_string(steps.size()) +
          " in the journal's menu did not come")
             .c_str());
  }
  while (!finished() && Clock::now() < until) bench::user::settleIdle(app);
  if (!finished()) fail("the step of the journal's menu did not end");
  return std::chrono::duration<double, std::milli>(Clock::now() - lastAct).count();
}

// A step that waits for the shown menu entry, button or cascade labelled text and clicks it; a
// button of a dialog once its dialog is viewable and holds the focus.
template <class T>
ModalStep clickOn(FXApp *app, const char *text) {
  return {[app, text] {
            T *found = bench::user::findLabelled<T>(app, text);
            return found && (!std::is_same_v<T, FXButton> || bench::user::viewableWithFocus(found));
          },
          [app, text] { bench::user::click(bench::user::findLabelled<T>(app, text)); }};
}

// Sends the window the window manager's close, as the close box of its title bar does.
void closeFromWindowManager(FXWindow *window) {
  Display *d = bench::user::display(window->getApp());
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = static_cast<Window>(window->id());
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, static_cast<Window>(window->id()), False, NoEventMask, &ev);
  XSync(d, False);
}

// What the measuring process leaves for the one that started it: how long Quit took until the
// application was taken down, and when it was about to end (the clock is the system's).
struct QuitTimes {
  double takenDownMs = 0;
  Clock::time_point ending;
};

// Measures every step on a book of count transactions and prints the rows → 0, or 1 when a
// step did not do what it should.
int measure(long count, QuitTimes *quitTimes) {
  bench::GuiBookSession session("journal");
  // The run changes its book: a copy of the kept one.
  const std::string folder = session.home() + "/book";
  const double made = bench::copyOfKeptHouseholdBook(folder, count, kAccounts);
  const double loadFirst = bench::loadAverage();
  const double residentStart = bench::residentMb();

  bench::Step open, keys, keysAfterMemo, keysAfterDateDown, dateFromOther, sortDown, sortUp, memo, remove, rollback,
      close, reopenAtOnce, reopen, quit, quitDown;
  bench::Step dumps[2];
  // The columns other than Date that show an arrow, each clicked once (upwards).
  const int otherColumns[] = {FF_TransactionTable::COLUMN_MEMO, FF_TransactionTable::COLUMN_COUNTER_ACCOUNT,
                              FF_TransactionTable::COLUMN_DEPOSIT, FF_TransactionTable::COLUMN_WITHDRAWAL};
  bench::Step sortBy[std::size(otherColumns)];
  double residentClosed = 0, closedKeptMb = 0;
  double residentBefore = 0, residentOpen = 0;
  int rows = 0, cacheKiB = 0;
  bool memoStored = false, removed = false, restored = false;
  uint32_t editedId = 0;
  std::vector<uint32_t> spareIds;
  // A step that never settles (a window that never came, a loop that never ended) ends the
  // process instead of holding the run.
  alarm(900);
  Clock::time_point quitAt;
  {
    FF_App app("Brindor", "Fenholt");
    bench::initApp(&app, "bench_journal");
    // The size a user of a 1366 x 768 screen gets.
    auto *win = new MainWindow(&app, "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 1366, 768);
    app.create();
    registerModules(&app, win->getModuleManager());
    win->show(PLACEMENT_SCREEN);
    bench::check(win->openDb(("dir://" + folder).c_str()), "open the book");
    cacheKiB = static_cast<int>((app.getCacheMaxSize() >> 10) / kJournalThreads);
    FM_Accounts *accounts = nullptr;
    int index = 0;
    for (FF_Module *m : win->getModuleManager()->getModules()) {
      if ((accounts = dynamic_cast<FM_Accounts *>(m))) break;
      index++;
    }
    if (!accounts) fail("no accounts module");
    win->getModuleManager()->selectModuleAt(index);
    bench::user::settleIdle(&app);
    bench::user::focus(win);
    if (!bench::user::waitForInputFocus(win)) fail("the main window never got the keyboard's focus");
    FM_AccountPage *tabs = accounts->getPage();
    FF_AccountTree *tree = tabs->getAccountsPage()->getTree();
    auto record = [&](bench::Step &step, double ms) {
      step.ms.push_back(ms);
      step.residentMb = bench::residentMb();
    };
    // The journal opened by a double click on its account in the chart.
    auto openJournal = [&](bench::Step &step) {
      tabs->getTabBook()->setCurrent(0, TRUE);
      rowOfAccount(tree, bench::kHouseholdBank);  // scrolled into view, then laid out
      bench::user::settleIdle(&app);
      const FXint y = rowOfAccount(tree, bench::kHouseholdBank);
      // A window manager that holds clicks until it has looked at them passes them on in its
      // own time: the step lasts until the journal is there and the program idle.
      FM_AccountStmPage *page = nullptr;
      record(step, bench::user::settledMs(&app, [&] {
               bench::user::click(tree, kTreeX, y, 2);
               const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
               while (!(page = tabs->findPage(bench::kHouseholdBank)) && Clock::now() < until)
                 bench::user::settleIdle(&app);
             }));
      if (!page) fail("the double click opened no journal");
      return page;
    };
    residentBefore = bench::residentMb();
    FM_AccountStmPage *page = openJournal(open);
    FF_TransactionTable *table = page->getTable();
    rows = table->getNumberOfRows();
    residentOpen = bench::residentMb();

    // Filter keystrokes: the field clicked first, then each key.
    FXTextField *filter = page->getFilterField();
    auto typeFilter = [&](bench::Step &step) {
      bench::user::click(filter);
      const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
      do bench::user::settleIdle(&app);
      while (!filter->hasFocus() && Clock::now() < until);
      if (!filter->hasFocus()) fail("the filter field did not take the focus");
      for (KeySym sym : {XK_p, XK_a, XK_y, XK_BackSpace, XK_BackSpace, XK_BackSpace})
        record(step, bench::user::settledMs(&app, [&] { bench::user::key(&app, sym); }));
      if (table->getNumberOfRows() != rows) fail("the filter did not come back to every row");
    };
    typeFilter(keys);

    // A click on the header of a column, once the one before can no longer make it a double
    // click (sorts that end sooner than the click speed would otherwise be clicked twice).
    FXHeader *header = table->getHeader();
    Clock::time_point lastHeaderClick;
    const auto clickSpeed = std::chrono::milliseconds(app.getClickSpeed() + 50);
    auto clickHeader = [&](int type) {
      const int col = columnOf(table, type);
      bench::user::click(header, header->getItemOffset(col) + header->getItemSize(col) / 2, header->getHeight() / 2);
      lastHeaderClick = Clock::now();
    };
    // Timed until the header shows the arrow the click gives (the rows sorted by then).
    auto timedHeaderClick = [&](bench::Step &step, int type) {
      while (Clock::now() - lastHeaderClick < clickSpeed) std::this_thread::yield();
      const int col = columnOf(table, type);
      const int arrow = table->getHeaderArrowDir(col) == 1 ? 0 : 1;
      record(step, bench::user::settledMs(&app, [&] {
               clickHeader(type);
               const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
               while (table->getHeaderArrowDir(col) != arrow && Clock::now() < until) bench::user::settleIdle(&app);
             }));
      if (table->getHeaderArrowDir(col) != arrow) fail("a header click did not sort");
    };
    for (size_t i = 0; i < std::size(otherColumns); i++) {
      timedHeaderClick(sortBy[i], otherColumns[i]);
      if (otherColumns[i] == FF_TransactionTable::COLUMN_MEMO) typeFilter(keysAfterMemo);
    }
    // The Date header from another column's order (upwards), downwards, then upwards again.
    const int dateCol = columnOf(table, FF_TransactionTable::COLUMN_DATE);
    timedHeaderClick(dateFromOther, FF_TransactionTable::COLUMN_DATE);
    if (table->getHeaderArrowDir(dateCol) != 1) fail("the Date header shows no upward arrow");
    timedHeaderClick(sortDown, FF_TransactionTable::COLUMN_DATE);
    if (table->getHeaderArrowDir(dateCol) != 0) fail("the Date header shows no downward arrow");
    typeFilter(keysAfterDateDown);
    timedHeaderClick(sortUp, FF_TransactionTable::COLUMN_DATE);

    // The Split Editor from the menu of the first row: " x" typed at the memo's end, timed from
    // the Ok.
    editedId = BE_Transaction_GetId(table->getTransaction(0));
    const std::string memoText = BE_Transaction_GetMemo(table->getTransaction(0)) + std::string(" x");
    auto editor = [&app] { return bench::user::findShown<FF_EditTransaction>(app.getRootWindow()); };
    record(memo, afterMenu(&app, table, 0,
                           {clickOn<FXMenuCommand>(&app, "Split Editor"),
                            {[&] { return editor() && bench::user::viewableWithFocus(editor()); },
                             [&] { bench::user::click(editor()->getMemoField()); }},
                            // A window manager places the dialog in its own time: a click sent
                            // before lands elsewhere, so the keys wait for the memo's focus.
                            {[&, tries = 0]() mutable {
                               FXText *field = editor()->getMemoField();
                               if (field->hasFocus()) return true;
                               if (++tries % 20 == 0) bench::user::click(field);
                               return false;
                             },
                             [&] {
                               bench::user::key(&app, XK_End, true);
                               bench::user::key(&app, XK_space);
                               bench::user::key(&app, XK_x);
                             }},
                            {[&] { return editor() && editor()->getMemoField()->getText() == memoText.c_str(); },
                             [&] {
                               bench::user::click(bench::user::findShown<FXButton>(
                                   editor(), [](FXButton *b) { return b->getSelector() == FXDialogBox::ID_ACCEPT; }));
                             }}},
                           [&] { return editor() == nullptr; }));
    const int editedRow = table->getCurrentRow();
    memoStored = editedRow >= 0 && BE_Transaction_GetId(table->getTransaction(editedRow)) == editedId &&
                 memoText == BE_Transaction_GetMemo(table->getTransaction(editedRow));

    // Delete Transaction(s) from the menu of the second row, timed from the question's Yes.
    for (int row = 2; row < 5 && row < table->getNumberOfRows(); row++)
      spareIds.push_back(BE_Transaction_GetId(table->getTransaction(row)));
    const int before = table->getNumberOfRows();
    record(remove, afterMenu(&app, table, 1,
                             {clickOn<FXMenuCascade>(&app, "Selected Transactions..."),
                              clickOn<FXMenuCommand>(&app, "Delete Transaction(s)"), clickOn<FXButton>(&app, "Yes")},
                             [&] { return table->getNumberOfRows() == before - 1; }));
    removed = table->getNumberOfRows() == before - 1;

    // Edit Sessions from the main window's menu: the deletion's session, the newest, which the
    // dialog selects, rolled back; timed from the question's Yes until the row is back (looked
    // at every 10 ms from the dialog's loop), then the dialog closed.
    {
      Clock::time_point yesAt, backAt;
      auto sessionsButton = [&app](const char *text) {
        FXButton *button = bench::user::findLabelled<FXButton>(&app, text);
        return button && bench::user::viewableWithFocus(button) ? button : nullptr;
      };
      bench::user::Later rollbackClick(
          &app, [&] { return sessionsButton("Rollback") != nullptr; },
          [&] { bench::user::click(bench::user::findLabelled<FXButton>(&app, "Rollback")); });
      bench::user::Later yes(
          &app, [&] { return rollbackClick.done() && sessionsButton("Yes") != nullptr; },
          [&] {
            yesAt = Clock::now();
            bench::user::click(sessionsButton("Yes"));
          });
      bench::user::Later closeDialog(
          &app,
          [&] {
            if (yes.done() && backAt == Clock::time_point{} && table->getNumberOfRows() == before)
              backAt = Clock::now();
            return backAt != Clock::time_point{} && sessionsButton("Close") != nullptr;
          },
          [&] { bench::user::click(bench::user::findLabelled<FXButton>(&app, "Close")); });
      win->handle(win, FXSEL(SEL_COMMAND, MainWindow::ID_EXTRA_SESSIONS), nullptr);
      bench::user::settleIdle(&app);
      if (!closeDialog.done()) fail("the rollback in Edit Sessions did not end");
      record(rollback, std::chrono::duration<double, std::milli>(backAt - yesAt).count());
      restored = table->getNumberOfRows() == before;
      // A window manager gives the main window its focus back in its own time, and holds the
      // first click on a window without it.
      bench::user::focus(win);
      if (!bench::user::waitForInputFocus(win)) fail("the main window did not get the focus back");
    }

    // The journal's tab closed by its close box, opened again at once and closed; later opened
    // again for Quit.
    auto closeJournal = [&](FM_AccountStmPage *journal) {
      auto *tab = dynamic_cast<FXTabItem *>(journal->getPrev());
      if (!tab) fail("the journal has no tab item");
      const double ms = bench::user::settledMs(&app, [&] {
        bench::user::click(tab, tab->getWidth() - 6, tab->getHeight() / 2);
        const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
        while (tabs->findPage(bench::kHouseholdBank) && Clock::now() < until) bench::user::settleIdle(&app);
      });
      if (tabs->findPage(bench::kHouseholdBank)) fail("the journal's tab did not close");
      return ms;
    };
    record(close, closeJournal(page));
    closedKeptMb = bench::residentMb();
    // Opened again at once: the record pools still keep the closed journal's room.
    closeJournal(openJournal(reopenAtOnce));
    // Their reserve goes back once no journal closed for its time.
    const Clock::time_point reserveUntil = Clock::now() + std::chrono::milliseconds(kFFMemoryReserveMs + 15000);
    while (bench::residentMb() > residentBefore + (residentOpen - residentBefore) / 10 && Clock::now() < reserveUntil) {
      bench::user::settleIdle(&app);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    close.residentMb = residentClosed = bench::residentMb();

    // Write Database to XML with every tab closed, twice: until its box says it is done (whose
    // OK is clicked), and the memory after it.
    const std::string dumpFile = session.home() + "/dump.xml";
    for (bench::Step &step : dumps) {
      Clock::time_point doneAt;
      bench::user::Later ok(
          &app,
          [&app] {
            FXButton *button = bench::user::findLabelled<FXButton>(&app, "OK");
            return button && bench::user::viewableWithFocus(button);
          },
          [&] {
            doneAt = Clock::now();
            bench::user::click(bench::user::findLabelled<FXButton>(&app, "OK"));
          });
      const Clock::time_point at = Clock::now();
      if (win->writeXml(dumpFile.c_str()) < 0 || !ok.done()) fail("Write Database to XML did not end with its box");
      bench::user::settleIdle(&app);
      record(step, std::chrono::duration<double, std::milli>(doneAt - at).count());
    }
    openJournal(reopen);

    // Quit: the window's close, until the program's event loop has ended.
    quitAt = Clock::now();
    closeFromWindowManager(win);
    app.run();
    record(quit, std::chrono::duration<double, std::milli>(Clock::now() - quitAt).count());
  }
  // The application with its windows taken down, as the program's end does.
  quitDown.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - quitAt).count());
  quitDown.residentMb = bench::residentMb();
  quitTimes->takenDownMs = quitDown.ms.back();
  alarm(0);

  // The floors, on the book the program closed.
  const std::string file = folder + "/" STV_DB_DIR_FILENAME;
  const unsigned threads = std::max(1u, std::min(kJournalThreads, std::thread::hardware_concurrency()));
  std::vector<double> readFloor, memoFloor, deleteFloor;
  {
    std::vector<bench::raw::Reader *> readers;
    for (unsigned i = 0; i < threads; i++) readers.push_back(bench::raw::openReader(file, cacheKiB, 0));
    for (int run = 0; run < 3; run++)
      readFloor.push_back(bench::msOf([&] {
        bench::check(bench::raw::journalOfAccountInParts(readers, bench::kHouseholdBank, kJournalParts) ? 0 : -1,
                     "raw journal");
      }));
    for (bench::raw::Reader *reader : readers) bench::raw::closeReader(reader);
  }
  for (int run = 0; run < 3; run++)
    memoFloor.push_back(bench::msOf([&] {
      bench::check(bench::raw::changeMemo(file, editedId, run % 2 ? "Payment x" : "Payment y") == 1 ? 0 : -1,
                   "raw memo");
    }));
  for (uint32_t id : spareIds)
    deleteFloor.push_back(
        bench::msOf([&] { bench::check(bench::raw::deleteTransaction(file, id) == 3 ? 0 : -1, "raw delete"); }));

  const std::string how = made > 0 ? "made in " + std::to_string(static_cast<long>(made)) + " s" : "kept book";
  std::printf("the journal as a user meets it, book of %ld transactions and %d accounts (%s), window 1366 x 768:\n",
              count, kAccounts, how.c_str());
  std::printf(
      "  (each step from its click or key through the X server until program and server are idle; "
      "resident memory after it; %.0f MB at the process's start, %.0f MB before the journal opened)\n",
      residentStart, residentBefore);
  const double stepGoal = kStepGoalMs;  // the goal at 1,000,000 transactions, whatever the size
  auto row = [&](const char *what, const bench::Step &step, double goalMs, const std::string &floor) {
    std::printf("  %s: median %.1f ms, slowest %.1f ms of %zu (%s ms), %.0f MB %s%s\n", what, bench::median(step.ms),
                bench::slowest(step.ms), step.ms.size(), bench::inOrder(step.ms).c_str(), step.residentMb,
                bench::underGoal(bench::median(step.ms), goalMs).c_str(), floor.c_str());
  };
  char floor[160];
  std::snprintf(floor, sizeof(floor),
                "; floor: raw SQLite reading the same rows in %d parts on %u threads, median %.1f ms (ratio %.2f)",
                kJournalParts, threads, bench::median(readFloor), bench::median(open.ms) / bench::median(readFloor));
  std::printf("  journal of Giro, %d rows:\n", rows);
  row("opened by a double click on its account", open, stepGoal, floor);
  row("opened again at once after its tab closed (the record pools' reserve kept)", reopenAtOnce, stepGoal, "");
  row("opened again (for Quit, the reserve given back)", reopen, stepGoal, "");
  row("a filter keystroke (p, a, y and three BackSpaces)", keys, kKeyGoalMs, "");
  static const char *const kSortNames[] = {
      "a click on the Memo header (upwards)", "a click on the Counter Account header (upwards)",
      "a click on the Deposit header (upwards)", "a click on the Withdrawal header (upwards)"};
  static_assert(std::size(kSortNames) == std::size(otherColumns));
  for (size_t i = 0; i < std::size(otherColumns); i++) {
    row(kSortNames[i], sortBy[i], stepGoal, "");
    if (otherColumns[i] == FF_TransactionTable::COLUMN_MEMO)
      row("a filter keystroke in the Memo order", keysAfterMemo, kKeyGoalMs, "");
  }
  row("a click on the Date header, from the Withdrawal order (upwards)", dateFromOther, stepGoal, "");
  row("a click on the Date header, downwards", sortDown, stepGoal, "");
  row("a filter keystroke in the Date order downwards", keysAfterDateDown, kKeyGoalMs, "");
  row("the same, upwards again", sortUp, stepGoal, "");
  std::snprintf(floor, sizeof(floor), "; floor: raw SQLite changing the memo in a write transaction, median %.1f ms",
                bench::median(memoFloor));
  row(memoStored ? "Split Editor: a memo changed, from its Ok"
                 : "Split Editor: a memo changed, from its Ok (NOT STORED)",
      memo, stepGoal, floor);
  std::snprintf(floor, sizeof(floor),
                "; floor: raw SQLite deleting the transaction and its splits in a write transaction, median %.1f ms",
                bench::median(deleteFloor));
  row(removed ? "Delete Transaction(s), from the question's Yes" : "Delete Transaction(s), from the Yes (NOT REMOVED)",
      remove, stepGoal, floor);
  row(restored ? "Edit Sessions: the deletion rolled back, from the question's Yes until its row is back"
               : "Edit Sessions: the deletion rolled back (ROW NOT BACK)",
      rollback, stepGoal, "");
  row("the journal's tab closed by its close box", close, stepGoal, "");
  const double held = residentOpen - residentBefore, keptMb = close.residentMb - residentBefore;
  std::printf("  memory: %.0f MB while the journal was open, %.0f MB as its tab closed (the pools' reserve), %.0f MB "
              "once the reserve went back (%.0f s after the close) %s\n",
              residentOpen, closedKeptMb, close.residentMb, kFFMemoryReserveMs / 1000.0,
              bench::goalText("the closed journal's memory given back", keptMb <= held / 10).c_str());
  row("Write Database to XML, every tab closed, until its box", dumps[0], stepGoal, "");
  row("the same again", dumps[1], stepGoal, "");
  std::printf("  memory: %.0f MB with every tab closed, %.0f MB after the first dump, %.0f MB after the second %s\n",
              residentClosed, dumps[0].residentMb, dumps[1].residentMb,
              bench::goalText("no memory kept by a dump", dumps[1].residentMb <= residentClosed + 5).c_str());
  row("Quit with the journal open, until the event loop ended", quit, stepGoal, "");
  row("the same, until the application and its windows were taken down", quitDown, stepGoal, "");
  std::printf("  %s while measured\n", bench::loadText(loadFirst, bench::loadAverage()).c_str());
  return memoStored && removed && restored ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<long> sizes = {200000, 1000000};
  if (argc > 1) sizes = {std::atol(argv[1])};
  // Each size in a process of its own: a fresh heap, the toolkit's application made once. The
  // process ends as the program does (exit, not _exit), timed from outside.
  auto *quitTimes = static_cast<QuitTimes *>(
      mmap(nullptr, sizeof(QuitTimes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (quitTimes == MAP_FAILED) fail("no shared memory for the quit's times");
  for (long count : sizes) {
    new (quitTimes) QuitTimes();
    bench::runApart("bench_journal: a step failed at " + std::to_string(count) + " transactions", [count, quitTimes] {
      if (measure(count, quitTimes) != 0) std::exit(1);
      std::fflush(nullptr);
      quitTimes->ending = Clock::now();
      std::exit(0);
    });
    const double exitMs = std::chrono::duration<double, std::milli>(Clock::now() - quitTimes->ending).count();
    std::printf(
        "  Quit with the journal open, until the process ended: %.1f ms (%.1f ms until taken down, %.1f ms "
        "the process's exit) %s\n",
        quitTimes->takenDownMs + exitMs, quitTimes->takenDownMs, exitMs,
        bench::underGoal(quitTimes->takenDownMs + exitMs, kStepGoalMs).c_str());
  }
  munmap(quitTimes, sizeof(QuitTimes));
  return 0;
}
