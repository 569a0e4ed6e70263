// Extension table and base tree of 100,000 rows: fill and first paint, then scrolling
// through them page by page; layout of a 20-page HTML text. Prints figures; the goals are
// fill and first paint of the table under 200 ms (descriptors are made only for the rows
// shown) and the layout of the 20 pages under 50 ms.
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
#include <widgora/basetree.h>
#include <widgora/htmlcontext.h>
#include <widgora/table.h>

#include "bench_display.h"
#include "bench_pairs.h"
#include "bench_settle.h"

// Times three toolkit parts one after another in one process and prints a line or two of figures
// for each. The main function makes one application object and lends it to the table, tree and
// HTML runs in turn. The table and tree runs each build their own window, time the fill and then
// the jumps with bench::msOf, and delete the window before the next run starts. Their timed steps
// end in bench::settle, so its time is part of the figures. The HTML run lays out generated text
// without a window.
extern char **environ;

namespace {

constexpr int kRows = 100000;

class BenchTable : public FXXTable {
  FXDECLARE(BenchTable)
protected:
  // FXIMPLEMENT generates a factory function that calls the default constructor, so it has to
  // exist.
  BenchTable() = default;

public:
  // Counts calls, not distinct cells: a cell requested twice adds two.
  long asked = 0;
  BenchTable(FXComposite *p) : FXXTable(p, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y) {}
  ColumnInfo *getColumnInfo(int row, int col) override {
    asked++;
    FXString s;
    // Column 1 gets two lines of markup, the others a right-aligned number: row 12345 in column 2
    // gives 12345 * 3 % 100000 = 37035, shown as 37035.45.
    if (col == 1)
      s.format("<b>Partner %d</b><br>Purpose of row %d", row % 977, row);
    else
      s.format("<right>%d.%02d", row * (col + 1) % 100000, row % 100);
    return new ColumnInfoText(this, row, col, s, 0);
  }
};
FXIMPLEMENT(BenchTable, FXXTable, nullptr, 0)

void benchTable(FXApp *app) {
  auto *win = new FXMainWindow(app, "table", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
  BenchTable *table = nullptr;
  double fill = bench::msOf([&] {
    table = new BenchTable(win);
    for (const char *h : {"Date", "Partner / Purpose", "Amount", "Balance", "Value"}) table->addColumn(h, 150);
    table->setNumberOfRows(kRows);
    win->create();
    win->show(PLACEMENT_DEFAULT);
    bench::settle(app);
  });
  // Read before the scrolling, which raises the same counter.
  long firstAsked = table->asked;
  int pages = 0;
  double scroll = bench::msOf([&] {
    // The step is 20 screens, measured anew after each jump. With rows 0 to 19 visible it is 20 *
    // (19 - 0 + 1) = 400 rows. The + 1 counts both end rows.
    for (int row = 0; row < kRows; row += 20 * (table->getLastVisibleRow() - table->getFirstVisibleRow() + 1)) {
      table->makeRowVisible(row);
      bench::settle(app);
      pages++;
    }
  });
  std::printf("table, %d rows: fill and first paint %.1f ms (%ld descriptors)\n", kRows, fill, firstAsked);
  // The 5 is the number of headers added above and has to change with them.
  std::printf("table: %d jumps through the rows %.2f ms each, %d descriptors held at the end\n", pages, scroll / pages,
              table->getNumCachedRows() * 5);
  // Deletes the child table too, so its figures are read before this.
  delete win;
}

void benchTree(FXApp *app) {
  auto *win = new FXMainWindow(app, "tree", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
  FXXBaseTree *tree = nullptr;
  double fill = bench::msOf([&] {
    tree = new FXXBaseTree(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_SHOWS_BOXES);
    tree->appendHeader("Name", nullptr, 300);
    tree->appendHeader("Count", nullptr, 100);
    // 1,000 groups of one row plus 99 items each make exactly the kRows rows printed below.
    for (int g = 0; g < kRows / 100; g++) {
      auto *group = new FXXBaseTreeItem(1, g, nullptr);
      group->appendColumn(new FXXTextColumn(FXString().format("Group %d", g)));
      tree->appendItem(nullptr, group);
      for (int i = 0; i < 99; i++) {
        auto *item = new FXXBaseTreeItem(2, g * 100 + i, nullptr);
        // The multipliers scatter the names, so the sort has rows to move: group 12 starts at Item
        // 95028, group 13 wraps round to Item 2947.
        item->appendColumn(new FXXTextColumn(FXString().format("Item %d", (g * 7919 + i * 31) % kRows)));
        item->appendColumn(new FXXInt64Column((g * 31 + i * 7) % 1000));
        tree->appendItem(group, item);
      }
    }
    // Opens the groups so that the scrolled height covers their items as well.
    tree->expandItems();
    win->create();
    win->show(PLACEMENT_DEFAULT);
    bench::settle(app);
  });
  double sort = bench::msOf([&] {
    // Sets the arrow first, because the sort call takes no column or direction itself.
    tree->setHeaderArrowDir(0, 1);
    tree->sortByGuiSettings();
    bench::settle(app);
  });
  int pages = 0;
  double scroll = bench::msOf([&] {
    for (int y = 0; y < tree->getContentHeight(); y += 20 * tree->getViewportHeight()) {
      // Scroll positions in the toolkit run from zero downwards, hence the minus sign.
      tree->setPosition(0, -y);
      bench::settle(app);
      pages++;
    }
  });
  std::printf("base tree, %d items: fill and first paint %.1f ms, sort by name %.1f ms, %d jumps %.2f ms each\n", kRows,
              fill, sort, pages, scroll / pages);
  delete win;
}

// A text of 20 pages as print-outs and help texts have them: per page a heading, six
// paragraphs with bold, italic and coloured words, a list and a table of ten rows.
std::string twentyPages() {
  const char *words[] = {"statement", "transfer", "balance",  "account", "partner", "invoice",
                         "payment",   "booking",  "category", "purpose", "amount",  "period"};
  std::string text;
  int n = 0;
  for (int page = 0; page < 20; page++) {
    text += "<h2>Page " + std::to_string(page + 1) + "</h2>";
    for (int p = 0; p < 6; p++) {
      text += "<p>";
      for (int w = 0; w < 70; w++, n++) {
        // 7 and 12 share no factor, so any twelve successive values of n pick each word once.
        const char *word = words[(n * 7) % 12];
        // The first match wins: word 391, divisible by both 17 and 23, is only bold.
        if (n % 17 == 0)
          text += std::string("<b>") + word + "</b> ";
        else if (n % 23 == 0)
          text += std::string("<font color=\"dark green\">") + word + "</font> ";
        else if (n % 29 == 0)
          text += std::string("<i>") + word + "</i> ";
        else
          text += std::string(word) + " ";
      }
      text += "</p>";
    }
    text += "<ul><li>first point</li><li>second point</li><li>third point</li></ul><table>";
    for (int r = 0; r < 10; r++)
      text += "<tr><td>" + std::string(words[r]) + "</td><td align=\"right\">" + std::to_string(r * 1234 % 9999) +
              ".00</td><td>" + words[(r + 5) % 12] + " " + words[(r + 7) % 12] + "</td></tr>";
    text += "</table>";
  }
  return text;
}

void benchHtml(FXApp *app) {
  const std::string text = twentyPages();
  widgora::HtmlContext html(app, nullptr);
  html.setText(text.c_str());
  // Setting the text stays outside this time.
  double first = bench::msOf([&] { html.layout(700, 0); });
  // Taken before the loop below, which lays the text out again at other widths.
  const int height = html.getHeight();
  constexpr int kRuns = 20;
  double again = bench::msOf([&] {
    // Widths run from 600 to 790, and each differs from the one just before, so no pass repeats
    // the previous layout.
    for (int i = 0; i < kRuns; i++) html.layout(600 + i * 10, 0);
  });
  std::printf(
      "HTML text of 20 pages (%zu bytes): first layout %.1f ms (%d pixels high), "
      "layout at a new width %.1f ms\n",
      text.size(), first, height, again / kRuns);
}

}  // namespace

int main() {
  // Taken before the application starts, and again after it is gone, so the printed load brackets
  // the whole run.
  const double loadFirst = bench::loadAverage();
  {
    bench::ToolkitApp app("bench_gui");
    benchTable(app.get());
    benchTree(app.get());
    benchHtml(app.get());
  }
  std::printf("%s while measured\n", bench::loadText(loadFirst, bench::loadAverage()).c_str());
  return 0;
}
