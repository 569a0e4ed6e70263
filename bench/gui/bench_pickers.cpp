// A keystroke in the partner picker over a book of 10,000 partners: the key typed into the
// field, the completion from the drop-down's entries, the repaint, and the owner reading
// the partner the text names. Also the reload of the list from the book. Prints the median
// and the slowest of the keystrokes; the goal is under 50 ms a keystroke.
//
// bench_pickers [partners]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_partner.h>
#include <strovia/strovia.h>
#include <widgora/app.h>
#include <widgora/comboedit.h>

#include <app/ff_app.h>
#include <editors/ff_partneredit.h>

#include "bench_book_app.h"
#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

constexpr const char *kLastNames[] = {"Adler",   "Becker", "Garden Supplies", "Hoffmann", "Keller",
                                      "Lehmann", "Meyer",  "Schneider",       "Wagner",   "Zimmermann"};

// count partners with last names from the list above, numbered, and first names.
void addPartners(BE_BOOK *book, int count) {
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  for (int i = 0; i < count; i++) {
    be::PartnerPtr p(BE_Partner_new());
    const std::string last = std::string(kLastNames[i % 10]) + " " + std::to_string(i / 10);
    BE_Partner_SetLastName(p.get(), last.c_str());
    BE_Partner_SetFirstName(p.get(), i % 3 ? "Anna" : "Paul");
    bench::check(BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, p.get(), 0), "partner");
  }
  bench::check(edit.finish(), "end");
}

// Sends the field a key press and release as the toolkit does for a user's key.
void typeKey(FXWindow *field, FXuint code, const char *text) {
  FXEvent ev;
  ev.type = SEL_KEYPRESS;
  ev.code = code;
  ev.text = text;
  ev.state = 0;
  field->handle(field, FXSEL(SEL_KEYPRESS, 0), &ev);
  ev.type = SEL_KEYRELEASE;
  field->handle(field, FXSEL(SEL_KEYRELEASE, 0), &ev);
}

}  // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  bench::GuiBook book("pickers");
  std::vector<double> keys;
  const double loadFirst = bench::loadAverage();
  double reload = 0, readOnly = 0;
  uint32_t resolved = 0;
  {
    addPartners(book.get(), count);
    bench::BookApp app("bench_pickers", book);
    auto *win = new FXMainWindow(&app, "picker", nullptr, nullptr, DECOR_ALL, 0, 0, 500, 80);
    auto *picker = new FF_PartnerEdit(win, nullptr, 0, LAYOUT_FILL_X);
    app.create();
    win->show(PLACEMENT_SCREEN);
    bench::settle(&app);
    readOnly = bench::msOf([&] {
      be::PartnerListPtr partners(BE_Partner_List_new());
      bench::check(BE_Book_ReadPartnerList(book.get(), BE_BOOK_TABLE_TYPE_PARTNER, partners.get()), "read");
    });
    reload = bench::msOf([&] { picker->reloadList(); });
    bench::settle(&app);

    FXWindow *field = picker->getCombo()->getFirst();  // the combo's text field
    field->setFocus();
    // Typing a name, deleting it again, and typing the next: each key is one measurement.
    for (const char *name : {"garden supplies 7", "Zimmermann 99", "ad", "Wagner 1"}) {
      for (const char *c = name; *c; c++) {
        const char text[2] = {*c, 0};
        keys.push_back(bench::msOf([&] {
          typeKey(field, static_cast<FXuchar>(*c), text);  // the toolkit's codes of printable keys
          bench::settle(&app);
          resolved = picker->getPartnerId();
        }));
      }
      picker->setText("");
      bench::settle(&app);
    }
    app.closeBook(win);
  }

  std::sort(keys.begin(), keys.end());
  std::printf("partner picker over %d partners: reload %.1f ms, of which the book's read alone %.1f ms\n", count,
              reload, readOnly);
  std::printf(
      "keystroke (key, completion, repaint, id of the text): median %.2f ms, slowest %.2f ms of %zu %s; last text "
      "names partner %u; %s\n",
      keys[keys.size() / 2], keys.back(), keys.size(),
      bench::goalText("under 50 ms", keys[keys.size() / 2] < 50).c_str(), resolved,
      bench::loadText(loadFirst, bench::loadAverage()).c_str());
  return 0;
}
