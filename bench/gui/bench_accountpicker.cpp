// A filter keystroke in the account picker over a chart of 5,000 accounts: the key typed
// into the filter field, the tree rebuilt from the book with the matching accounts, and the
// repaint; beside it the book's read of the same chart (BE_Book_ReadAccountTree) in the
// same run. Goal: a keystroke under 50 ms and at most 3 times the read.
//
// bench_accountpicker [accounts]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <strovia/strovia.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <dialogs/accounts/ff_selectaccount.h>
#include <views/ff_accounttree.h>

#include "bench_book_app.h"
#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

constexpr const char *kGroups[] = {"Bank", "Cash", "Travel", "Food", "Insurance"};

// count accounts: one top-level account per 50, each with 49 sub-accounts.
void addAccounts(BE_BOOK *book, int count) {
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  uint32_t parent = 0;
  for (int i = 0; i < count; i++) {
    be::AccountPtr a(BE_Account_new());
    const std::string name = std::string(kGroups[(i / 50) % 5]) + " " + std::to_string(i);
    BE_Account_SetName(a.get(), name.c_str());
    BE_Account_SetCode(a.get(), std::to_string(1000 + i).c_str());
    BE_Account_SetType(a.get(), static_cast<int>(((i / 50) % 5) * 0x20000000u));
    BE_Account_SetParentId(a.get(), i % 50 ? parent : 0);
    bench::check(BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 0), "account");
    if (i % 50 == 0) parent = BE_Account_GetId(a.get());
  }
  bench::check(edit.finish(), "end");
}

}  // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
  bench::GuiBook book("accountpicker");
  bench::Pairs pairs;
  int rows = 0;
  {
    addAccounts(book.get(), count);
    bench::BookApp app("bench_accountpicker", book);
    auto *picker = new FF_SelectAccount(static_cast<FXApp *>(&app), "Select an Account", 0);
    app.create();
    picker->create();
    picker->setPreselectedAccountId(0);
    picker->resize(600, 500);
    picker->show(PLACEMENT_SCREEN);
    bench::settle(&app);
    FXTextField *filter = picker->getFilterField();
    // Each typed letter and each deletion is one measurement, taken between two reads.
    pairs = bench::measureTextsMs(
        {"t", "tr", "tra", "trav", "travel 4", "travel 42", "b", "", "f", "fo", "food", ""},
        [&](const char *text) { bench::typeFilter(&app, filter, picker, FF_SelectAccount::ID_FILTER, text); },
        [&] {
          be::AccountTreePtr tree(BE_Account_Tree_new());
          bench::check(BE_Book_ReadAccountTree(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()), "read");
        });
    // The last filter is empty: every account is shown.
    for (FXFoldingItem *i = picker->getTree()->getFirstItem(); i; i = i->getBelow()) rows++;
    app.closeBook(picker);
  }

  const double key = pairs.medianWork();
  std::printf(
      "account picker over %d accounts: filter keystroke (tree rebuilt from the book, repaint) median %.1f ms, "
      "slowest %.1f ms of %zu; the book's read alone median %.1f ms; ratio %s %s; %d rows shown unfiltered\n",
      count, key, pairs.maxWork(), pairs.work.size(), pairs.medianFloor(), pairs.ratioText().c_str(),
      bench::goalText("under 50 ms, at most 3x", key < 50 && pairs.medianRatio() <= 3).c_str(), rows);
  return 0;
}
