// Extension table and base tree of 100,000 rows: fill and first paint, then scrolling
// through them page by page. Prints figures; the goal for fill and first paint of the
// table is under 200 ms (descriptors are made only for the rows shown).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <widgora/app.h>

#include "bench_display.h"
#include <widgora/basetree.h>
#include <widgora/table.h>

extern char **environ;

namespace {

constexpr int kRows = 100000;

double msOf(const std::function<void()> &work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class BenchTable : public FXXTable {
  FXDECLARE(BenchTable)
protected:
  BenchTable() = default;

public:
  long asked = 0;
  BenchTable(FXComposite *p) : FXXTable(p, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y) {}
  ColumnInfo *getColumnInfo(int row, int col) override {
    asked++;
    FXString s;
    if (col == 1)
      s.format("<b>Partner %d</b><br>Purpose of row %d", row % 977, row);
    else
      s.format("<right>%d.%02d", row * (col + 1) % 100000, row % 100);
    return new ColumnInfoText(this, row, col, s, 0);
  }
};
FXIMPLEMENT(BenchTable, FXXTable, nullptr, 0)

void settle(FXApp *app) {
  app->flush(true);
  app->runWhileEvents();
  app->repaint();
  app->flush(true);
}

void benchTable(FXApp *app) {
  auto *win = new FXMainWindow(app, "table", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
  BenchTable *table = nullptr;
  double fill = msOf([&] {
    table = new BenchTable(win);
    for (const char *h : {"Date", "Partner / Purpose", "Amount", "Balance", "Value"}) table->addColumn(h, 150);
    table->setNumberOfRows(kRows);
    win->create();
    win->show(PLACEMENT_DEFAULT);
    settle(app);
  });
  long firstAsked = table->asked;
  int pages = 0;
  double scroll = msOf([&] {
    for (int row = 0; row < kRows; row += 20 * (table->getLastVisibleRow() - table->getFirstVisibleRow() + 1)) {
      table->makeRowVisible(row);
      settle(app);
      pages++;
    }
  });
  std::printf("table, %d rows: fill and first paint %.1f ms (%ld descriptors)\n", kRows, fill, firstAsked);
  std::printf("table: %d jumps through the rows %.2f ms each, %d descriptors held at the end\n", pages,
              scroll / pages, table->getNumCachedRows() * 5);
  delete win;
}

void benchTree(FXApp *app) {
  auto *win = new FXMainWindow(app, "tree", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
  FXXBaseTree *tree = nullptr;
  double fill = msOf([&] {
    tree = new FXXBaseTree(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_SHOWS_BOXES);
    tree->appendHeader("Name", nullptr, 300);
    tree->appendHeader("Count", nullptr, 100);
    for (int g = 0; g < kRows / 100; g++) {
      auto *group = new FXXBaseTreeItem(1, g, nullptr);
      group->appendColumn(new FXXTextColumn(FXString().format("Group %d", g)));
      tree->appendItem(nullptr, group);
      for (int i = 0; i < 99; i++) {
        auto *item = new FXXBaseTreeItem(2, g * 100 + i, nullptr);
        item->appendColumn(new FXXTextColumn(FXString().format("Item %d", (g * 7919 + i * 31) % kRows)));
        item->appendColumn(new FXXInt64Column((g * 31 + i * 7) % 1000));
        tree->appendItem(group, item);
      }
    }
    tree->expandItems();
    win->create();
    win->show(PLACEMENT_DEFAULT);
    settle(app);
  });
  double sort = msOf([&] {
    tree->setHeaderArrowDir(0, 1);
    tree->sortByGuiSettings();
    settle(app);
  });
  int pages = 0;
  double scroll = msOf([&] {
    for (int y = 0; y < tree->getContentHeight(); y += 20 * tree->getViewportHeight()) {
      tree->setPosition(0, -y);
      settle(app);
      pages++;
    }
  });
  std::printf("base tree, %d items: fill and first paint %.1f ms, sort by name %.1f ms, %d jumps %.2f ms each\n",
              kRows, fill, sort, pages, scroll / pages);
  delete win;
}

}  // namespace

int main() {
  pid_t server = 0;
  if (!getenv("DISPLAY") || !*getenv("DISPLAY")) server = bench::startServer();
  {
    FXXApp app("BrindorBench", "BrindorBench");
    static char arg0[] = "bench_gui";
    static char *argv[] = {arg0, nullptr};
    int argc = 1;
    app.init(argc, argv, true);
    init_theme(&app);
    app.create();
    benchTable(&app);
    benchTree(&app);
  }
  bench::stopServer(server);
  return 0;
}
