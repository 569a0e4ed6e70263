// The partner view with 20,000 partners in 500 nested partner groups: the view made in a shown
// window, setPartners (the groups read from the book, a copy of every partner), sort by last
// name and the first paint; beside it, in the same run, the bare partner tree filled with the
// same records (groups read from the book, copies of the partners appended under their
// groups' items), expanded, sorted and painted. Goal: at most 1.5 times the bare tree and
// under 200 ms. Once more, the bare tree filled through its own addPartner.
//
// bench_views [partners] [groups]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <views/ff_partnertree.h>
#include <views/ff_partnerview.h>

#include "bench_book_app.h"
#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

// groups partner groups, ten at the top and every further one below an earlier one, so that
// they nest up to several levels → their ids.
std::vector<uint32_t> addGroups(BE_BOOK *book, int groups) {
  std::vector<uint32_t> ids;
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  for (int i = 0; i < groups; i++) {
    be::GroupPtr g(BE_Group_new());
    const std::string name = "Group " + std::to_string((i * 7919) % groups);
    BE_Group_SetName(g.get(), name.c_str());
    BE_Group_SetParentId(g.get(), i < 10 ? 0 : ids[(i - 10) / 3]);
    bench::check(BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_PARTNERGROUP, g.get(), 0), "group");
    ids.push_back(BE_Group_GetId(g.get()));
  }
  bench::check(edit.finish(), "end");
  return ids;
}

// count partners spread over the groups, names not in the order of adding.
be::PartnerListPtr makePartners(int count, const std::vector<uint32_t> &groups) {
  be::PartnerListPtr list(BE_Partner_List_new());
  for (int i = 0; i < count; i++) {
    BE_PARTNER *p = BE_Partner_new();
    BE_Partner_SetId(p, i + 1);
    const std::string last = "Partner " + std::to_string((i * 104729) % count);
    BE_Partner_SetLastName(p, last.c_str());
    BE_Partner_SetFirstName(p, i % 3 ? "Anna" : "Paul");
    BE_Partner_SetGroupId(p, groups[i % groups.size()]);
    BE_Partner_List_Add(p, list.get());
  }
  return list;
}

// A shown window with what make puts in it, then fill, then the first paint: seconds.
double inWindow(FXApp *app, const std::function<void(FXMainWindow *)> &fill) {
  auto *win = new FXMainWindow(app, "partners", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 700);
  const double seconds = bench::secondsOf([&] {
    fill(win);
    win->create();
    win->show(PLACEMENT_DEFAULT);
    bench::settle(app);
  });
  delete win;
  bench::settle(app);
  return seconds;
}

}  // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int groupCount = argc > 2 ? std::atoi(argv[2]) : 500;
  bench::GuiBook book("views");
  bench::Pairs pairs;
  double treeAdd = 0;
  {
    const std::vector<uint32_t> groups = addGroups(book.get(), groupCount);
    be::PartnerListPtr partners = makePartners(count, groups);
    bench::BookApp app("bench_views", book);
    app.create();

    auto view = [&] {
      return inWindow(&app, [&](FXMainWindow *win) {
        auto *v = new FF_PartnerView(win, LAYOUT_FILL_X | LAYOUT_FILL_Y);
        v->getPartnerTree()->getHeader()->setArrowDir(FF_PartnerTree::COLUMN_LAST_NAME, TRUE);
        v->setPartners(partners.get());
        v->sort();
      });
    };
    // The bare tree, each partner's item appended under its group's item (looked up once).
    auto bare = [&] {
      return inWindow(&app, [&](FXMainWindow *win) {
        auto *tree = new FF_PartnerTree(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
        be::GroupTreePtr read(BE_Group_Tree_new());
        bench::check(BE_Book_ReadGroupTree(book.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, read.get()), "groups");
        tree->addGroupTree(read.get(), 0);
        std::unordered_map<uint32_t, FXFoldingItem *> items;
        for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
          items[BE_Group_GetId(static_cast<FF_GroupTreeItem *>(i)->getGroup())] = i;
        for (BE_PARTNER *p = BE_Partner_List_First(partners.get()); p; p = BE_Partner_List_Next(p))
          tree->appendItem(items[BE_Partner_GetGroupId(p)],
                           new FF_PartnerTreeItem(BE_Partner_dup(p), nullptr, nullptr, nullptr), FALSE);
        tree->expandAll();
        tree->sortByColumn(FF_PartnerTree::COLUMN_LAST_NAME, TRUE);
      });
    };
    pairs = bench::measurePairs(view, bare);
    // Once: the bare tree through its own addPartner, which finds each partner's group by walking
    // every row added so far.
    treeAdd = inWindow(&app, [&](FXMainWindow *win) {
      auto *tree = new FF_PartnerTree(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
      be::GroupTreePtr read(BE_Group_Tree_new());
      bench::check(BE_Book_ReadGroupTree(book.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, read.get()), "groups");
      tree->addGroupTree(read.get(), 0);
      for (BE_PARTNER *p = BE_Partner_List_First(partners.get()); p; p = BE_Partner_List_Next(p))
        tree->addPartner(static_cast<const BE_PARTNER *>(p));
      tree->expandAll();
      tree->sortByColumn(FF_PartnerTree::COLUMN_LAST_NAME, TRUE);
    });
    app.closeBook();
  }
  std::printf(
      "partner view: %d partners in %d nested groups, setPartners, sort and first paint %.1f ms %s; "
      "bare partner tree, items appended under their groups' items, %.1f ms; ratio %s %s; "
      "bare tree through its addPartner (once) %.1f ms\n",
      count, groupCount, pairs.medianWork() * 1e3, bench::goalText("under 200 ms", pairs.medianWork() < 0.2).c_str(),
      pairs.medianFloor() * 1e3, pairs.ratioText().c_str(), pairs.ratioGoal(1.5).c_str(), treeAdd * 1e3);
  return 0;
}
