// The program's main window on a household's book (48 accounts, four of five transactions on
// the bank account "Giro"): a report tab of an account profile over all dates, timed as the
// user meets it: from the Ok of the dialog a double click on the profile opens, sent through
// the X server (XTest), until the program and the X server are idle; the program's resident
// memory after the tab showed and after its tab was closed by its close box. The profile draws
// by months three lines over Giro and the expense account "Category 3" (each with the accounts
// below it): the sums, their average and their floating average.
// Goals: the tab shown under 1 s at 1,000,000 transactions, its memory given back when it
// closes. Beside it, in the same process: the engine's call alone. Floor, after the program
// closed the book: raw SQLite summing the same splits per month once (the lines share them),
// as an outside tool does.
//
// bench_report_tab [transactions]   (default: 200,000, then 1,000,000)
// The book is made once per size in the build folder (bench-books/ beside bin/) and copied
// for each run.
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_data10k.h>
#include <fx.h>
#include <report2/br_report2.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_fns.h>
#include <report2/br_report2_settings_graph.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <strovia/strovia.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <modules/ff_modulemanager.h>
#include <modules/reports/fm_graphicsreportstab.h>
#include <modules/reports/fm_graphicsreporttab.h>
#include <modules/reports/fm_reports.h>
#include <modules/reports/fm_reportspage.h>
#include <views/ff_report2settingstree.h>

#include "bench_book_support.h"
#include "bench_figures.h"
#include "bench_gui_session.h"
#include "bench_pairs.h"
#include "bench_settle.h"
#include "bench_user.h"
#include "household_book.h"
#include "mainwindow.h"
#include "module_table.h"
#include "raw_sqlite.h"

namespace {

constexpr int kAccounts = 48;
constexpr int kRuns = 3;
constexpr double kStepGoalMs = 1000;
constexpr const char *kProfileName = "Giro and expenses";
// The profile's accounts (each with the accounts below it), and the same as path patterns.
constexpr const char *kLineAccounts[] = {"Giro", "Category 3"};
const std::vector<std::string> kLinePatterns = {"Giro", "Giro/*", "Category 3", "Category 3/*"};
constexpr int kDataModes[] = {BR_Report2_DataMode_Direct, BR_Report2_DataMode_Average,
                              BR_Report2_DataMode_FloatingAverage};

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "bench_report_tab: %s\n", what);
  std::exit(1);
}

using Clock = std::chrono::steady_clock;

// The profile: all dates, by months, a line per data mode over the accounts.
br::Report2SettingsPtr profile() {
  br::Report2SettingsPtr s(BR_Report2_Settings_new());
  BR_Report2_Settings_SetDefaults(s.get());
  BR_Report2_Settings_SetName(s.get(), kProfileName);
  BR_Report2_Settings_SetDescription(s.get(), "Giro and expenses by months, with both averages");
  BR_Report2_Settings_SetWidth(s.get(), 800);
  BR_Report2_Settings_SetHeight(s.get(), 600);
  BR_Report2_Settings_SetCommodity(s.get(), "EUR");
  BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_None);
  BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Months);
  for (int mode : kDataModes) {
    BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
    BR_Report2_SettingsGraph_SetGraphType(g, BR_GRAPH_TYPE_LINE);
    BR_Report2_SettingsGraph_SetDataMode(g, mode);
    BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED | BR_REPORT2_FLAGS_SUM_TOTAL);
    for (const char *name : kLineAccounts) BR_Report2_SettingsGraph_AddCategoryName(g, name);
    BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
  }
  return s;
}

void storeProfile(BE_BOOK *book, const BR_REPORT2_SETTINGS *s) {
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  be::Data10kPtr r(BE_Data10k_new());
  bench::check(BR_Report2_Settings_toData10k(s, r.get()), "to 10k data");
  bench::check(BE_Book_AddData10k(book, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, r.get(), 0), "profile");
  bench::check(edit.finish(), "end");
}

// The x at which the profiles' rows are clicked (past the fold marks), and the middle y of the
// profile's row there, scrolled into view.
constexpr FXint kTreeX = 60;
FXint rowOfProfile(FF_Report2SettingsTree *tree) {
  FF_Report2SettingsTreeItem *item = tree->findSettingsItemByName(kProfileName);
  if (!item) fail("the profile is not in the tree");
  tree->makeItemVisible(item);
  FXint first = -1, last = -1;
  for (FXint y = 0; y < tree->getHeight(); y++)
    if (tree->getItemAt(kTreeX, y) == item) {
      if (first < 0) first = y;
      last = y;
    }
  if (first < 0) fail("the profile's row is not shown");
  return (first + last) / 2;
}

int measure(long count) {
  bench::GuiBookSession session("reporttab");
  // The run changes its book: a copy of the kept one.
  const std::string folder = session.home() + "/book";
  const double made = bench::copyOfKeptHouseholdBook(folder, count, kAccounts);
  const double loadFirst = bench::loadAverage();
  const double residentStart = bench::residentMb();
  br::Report2SettingsPtr settings = profile();

  bench::Step shown, closed;
  std::vector<double> engineMs, residentBefore;
  int points = 0;
  alarm(900);
  {
    FF_App app("Brindor", "Fenholt");
    bench::initApp(&app, "bench_report_tab");
    auto *win = new MainWindow(&app, "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 1366, 768);
    app.create();
    registerModules(&app, win->getModuleManager());
    win->show(PLACEMENT_SCREEN);
    bench::check(win->openDb(("dir://" + folder).c_str()), "open the book");
    storeProfile(app.getBook(), settings.get());
    FM_Reports *reports = nullptr;
    int index = 0;
    for (FF_Module *m : win->getModuleManager()->getModules()) {
      if ((reports = dynamic_cast<FM_Reports *>(m))) break;
      index++;
    }
    if (!reports) fail("no reports module");
    win->getModuleManager()->selectModuleAt(index);
    FM_ReportsPage *page = reports->getPage();
    FM_GraphicsReportsTab *profiles = page->getAccountsTab();
    profiles->reloadTree();
    bench::user::settleIdle(&app);
    FF_Report2SettingsTree *tree = profiles->getTree();
    // A window manager gives a window its focus in its own time and holds the first click on a
    // window without it: each double click waits for the main window's focus.
    auto focusMain = [&] {
      bench::user::focus(win);
      if (!bench::user::waitForInputFocus(win)) fail("the main window never got the keyboard's focus");
    };

    for (int run = 0; run < kRuns; run++) {
      page->setCurrentPage(profiles);
      rowOfProfile(tree);
      bench::user::settleIdle(&app);
      residentBefore.push_back(bench::residentMb());
      // A double click on the profile opens the dialog; its Ok opens the tab.
      Clock::time_point okAt;
      auto ok = [&app]() -> FXButton * {
        return bench::user::findShown<FXButton>(app.getRootWindow(), [](FXButton *b) {
          return b->getSelector() == FXDialogBox::ID_ACCEPT && dynamic_cast<FXDialogBox *>(bench::user::topOf(b));
        });
      };
      // The Ok is clicked once its dialog is viewable and holds the focus (placed by a window
      // manager, where the server shows it).
      bench::user::Later later(
          &app, [&] { return ok() != nullptr && bench::user::viewableWithFocus(ok()); },
          [&] {
            okAt = Clock::now();
            bench::user::click(ok());
          });
      focusMain();
      bench::user::click(tree, kTreeX, rowOfProfile(tree), 2);
      // Until the tab is there: a window manager passes the clicks on in its own time.
      const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
      do bench::user::settleIdle(&app);
      while (!(later.done() && dynamic_cast<FM_GraphicsReportTab *>(page->getCurrentPage())) && Clock::now() < until);
      if (!later.done()) fail("the profile's dialog did not come");
      shown.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - okAt).count());
      shown.residentMb = bench::residentMb();
      auto *tab = dynamic_cast<FM_GraphicsReportTab *>(page->getCurrentPage());
      if (!tab || !tab->getImage()) fail("the report tab shows no picture");

      auto *item = dynamic_cast<FXTabItem *>(tab->getPrev());
      if (!item) fail("the report has no tab item");
      focusMain();
      closed.ms.push_back(bench::user::settledMs(&app, [&] {
        bench::user::click(item, item->getWidth() - 6, item->getHeight() / 2);
        const Clock::time_point gone = Clock::now() + std::chrono::seconds(10);
        while (dynamic_cast<FM_GraphicsReportTab *>(page->getCurrentPage()) && Clock::now() < gone)
          bench::user::settleIdle(&app);
      }));
      closed.residentMb = bench::residentMb();
      if (dynamic_cast<FM_GraphicsReportTab *>(page->getCurrentPage())) fail("the report's tab did not close");
    }

    // The engine's call alone, on the same book.
    const std::string png = session.home() + "/engine.png";
    for (int run = 0; run < kRuns; run++)
      engineMs.push_back(bench::msOf(
          [&] { bench::check(BR_Report2_CreateReport(app.getBook(), settings.get(), png.c_str()), "engine report"); }));
    bench::check(win->closeDb(), "close the book");
  }
  alarm(0);

  const std::string file = folder + "/" STV_DB_DIR_FILENAME;
  std::vector<double> floorMs;
  for (int run = 0; run < kRuns; run++)
    floorMs.push_back(
        bench::msOf([&] { points = static_cast<int>(bench::raw::monthSumsOfAccounts(file, kLinePatterns, "EUR")); }));

  const std::string how = made > 0 ? "made in " + std::to_string(static_cast<long>(made)) + " s" : "kept book";
  std::printf("a report tab as a user meets it, book of %ld transactions and %d accounts (%s), window 1366 x 768:\n",
              count, kAccounts, how.c_str());
  std::printf(
      "  (profile of Giro and an expense account with the accounts below them, all dates by months, %zu lines: "
      "sums, average, floating average; %d months; %.0f MB at the process's start)\n",
      std::size(kDataModes), points, residentStart);
  const double floor = bench::median(floorMs), engine = bench::median(engineMs), tab = bench::median(shown.ms);
  std::printf(
      "  shown, from the Ok of the profile's dialog: median %.1f ms, slowest %.1f ms of %zu (%s ms), %.0f MB %s; "
      "floor: raw SQLite summing the lines' splits per month once, median %.1f ms (ratio %.2f)\n",
      tab, bench::slowest(shown.ms), shown.ms.size(), bench::inOrder(shown.ms).c_str(), shown.residentMb,
      bench::underGoal(tab, kStepGoalMs).c_str(), floor, tab / floor);
  std::printf("  the engine's call alone (BR_Report2_CreateReport): median %.1f ms (%s ms)\n", engine,
              bench::inOrder(engineMs).c_str());
  std::printf("  the tab closed by its close box: median %.1f ms\n", bench::median(closed.ms));
  // The first tab fills the book's bounded caches (SQLite's page block, the record pools' first
  // block) and maps the drawing code; what the last tab took and kept is measured from before it.
  const double before = residentBefore.back(), held = shown.residentMb - before, keptMb = closed.residentMb - before;
  std::printf(
      "  memory: %.0f MB before the first tab, %.0f MB before the last, %.0f MB while it was shown, %.0f MB after its "
      "tab "
      "closed %s\n",
      residentBefore.front(), before, shown.residentMb, closed.residentMb,
      bench::goalText("the closed tab's memory given back", keptMb <= std::max(held / 10, 1.0)).c_str());
  std::printf("  %s while measured\n", bench::loadText(loadFirst, bench::loadAverage()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<long> sizes = {200000, 1000000};
  if (argc > 1) sizes = {std::atol(argv[1])};
  for (long count : sizes)
    bench::runApart("bench_report_tab: a step failed at " + std::to_string(count) + " transactions", [count] {
      if (measure(count) != 0) std::exit(1);
    });
  return 0;
}
