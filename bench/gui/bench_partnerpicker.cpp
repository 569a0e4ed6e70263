// A filter keystroke in the partner picker dialog over a book of 10,000 partners: the text
// typed into the filter field, the partners read from the book again, matched against the
// text, handed to the partner view (copied, filed under their groups, sorted) and repainted;
// beside it the book's read of the same partners alone (BE_Book_ReadPartnerList), taken in
// turn in the same run. Goal: a keystroke under 150 ms and at most 2 times the read.
//
// bench_partnerpicker [partners]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <strovia/strovia.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <dialogs/business/ff_selectpartner.h>
#include <views/ff_partnertree.h>
#include <views/ff_partnerview.h>

#include "bench_book_app.h"
#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

constexpr const char *kLastNames[] = {"Adler",   "Becker", "Hannover",  "Hoffmann", "Keller",
                                      "Lehmann", "Mann",   "Schneider", "Wagner",   "Zimmermann"};
constexpr const char *kFirstNames[] = {"Paul", "Erika", "Jonas", "Marie", "Lukas", "Sophie", "Felix"};
constexpr const char *kNotes[] = {nullptr, "Pays within a week", nullptr, "Annual contract", nullptr};
constexpr int kGroups = 20;

// count partners with numbered last names, first names and some notes, in twenty groups and
// at the root.
void addPartners(BE_BOOK *book, int count) {
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  std::vector<uint32_t> groups;
  for (int g = 0; g < kGroups; g++) {
    be::GroupPtr group(BE_Group_new());
    BE_Group_SetName(group.get(), ("Region " + std::to_string(g)).c_str());
    bench::check(BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_PARTNERGROUP, group.get(), 0), "group");
    groups.push_back(BE_Group_GetId(group.get()));
  }
  for (int i = 0; i < count; i++) {
    be::PartnerPtr p(BE_Partner_new());
    const std::string last = std::string(kLastNames[i % 10]) + " " + std::to_string(i / 10);
    BE_Partner_SetLastName(p.get(), last.c_str());
    BE_Partner_SetFirstName(p.get(), kFirstNames[i % 7]);
    BE_Partner_SetNote(p.get(), kNotes[i % 5]);
    BE_Partner_SetFlags(p.get(), i % 2 ? BE_PARTNER_FLAGS_CUSTOMER : BE_PARTNER_FLAGS_VENDOR);
    BE_Partner_SetGroupId(p.get(), i % 4 ? groups[static_cast<size_t>(i) % groups.size()] : 0);
    bench::check(BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, p.get(), 0), "partner");
  }
  bench::check(edit.finish(), "end");
}

int countRows(FXFoldingList *tree) {
  int rows = 0;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = i->getBelow()) rows++;
  return rows;
}

}  // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  bench::GuiBook book("partnerpicker");
  // What a user types and deletes again: broad texts ("a", "ann" in last names and notes)
  // beside narrow ones; each change of the text is one keystroke.
  const char *const texts[] = {"a", "an", "ann", "anna", "ann", "", "mann 4", "mann 42", "", "week", "w", ""};
  const size_t textCount = sizeof(texts) / sizeof(texts[0]);
  bench::Pairs pairs;
  std::vector<double> keys;
  int shownAll = 0, shownAnn = 0;
  {
    addPartners(book.get(), count);
    bench::BookApp app("bench_partnerpicker", book);
    auto *picker = new FF_SelectPartner(&app, app.getRootWindow(), "Select a Partner", DECOR_ALL);
    app.create();
    picker->create();
    picker->reloadList();
    picker->resize(700, 500);
    picker->show(PLACEMENT_SCREEN);
    bench::settle(&app);
    shownAll = countRows(picker->getPartnerView()->getPartnerTree());
    FXTextField *filter = picker->getFilterField();
    size_t next = 0;
    bench::PairRule rule;
    rule.minPairs = static_cast<int>(textCount);
    rule.maxPairs = static_cast<int>(2 * textCount);
    pairs = bench::measurePairs(
        [&] {
          const char *text = texts[next++ % textCount];
          const double ms =
              bench::msOf([&] { bench::typeFilter(&app, filter, picker, FF_SelectPartner::ID_FILTER, text); });
          if (std::string(text) == "ann") shownAnn = countRows(picker->getPartnerView()->getPartnerTree());
          keys.push_back(ms);
          return ms;
        },
        [&] {
          return bench::msOf([&] {
            be::PartnerListPtr partners(BE_Partner_List_new());
            bench::check(BE_Book_ReadPartnerList(book.get(), BE_BOOK_TABLE_TYPE_PARTNER, partners.get()), "read");
          });
        },
        rule);
    app.closeBook(picker);
  }

  std::printf(
      "partner picker over %d partners (%d rows unfiltered, %d for \"ann\"): filter keystroke (read, match, fill, "
      "repaint) median %.1f ms, slowest %.1f ms of %zu; BE_Book_ReadPartnerList alone, same run: median %.1f ms; "
      "ratio %s %s\n",
      count, shownAll, shownAnn, pairs.medianWork(), bench::Pairs::quantile(keys, 1.0), keys.size(),
      pairs.medianFloor(), pairs.ratioText().c_str(),
      bench::goalText("under 150 ms, at most 2x", pairs.medianWork() < 150 && pairs.medianRatio() <= 2).c_str());
  return 0;
}
