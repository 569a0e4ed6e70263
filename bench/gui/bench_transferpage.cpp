// A filter keystroke on the sent-transfers page over 50,000 transfers: the key typed into the
// search field, the tree rebuilt from the transfers the page read when it was shown (no book
// read), grouped by month, sorted, expanded and repainted; beside it the book's read of the
// same table (BE_Book_ReadStatementList), which the page does only on the book's broadcasts.
// Goal: a narrowing keystroke under 50 ms.
//
// bench_transferpage [transfers]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_statement.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <modules/ff_modulemanager.h>
#include <modules/transfers/fm_transferpage.h>
#include <modules/transfers/fm_transfers.h>
#include <modules/transfers/fm_transferstmpage.h>
#include <views/ff_transfertree.h>

#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_module_window.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

// count transfers over four years, to 977 payees, in one edit.
void addTransfers(BE_BOOK *book, int count) {
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  for (int i = 0; i < count; i++) {
    be::StatementPtr st(BE_Statement_new());
    char text[64];
    BE_Statement_SetFlags(st.get(), BE_STATEMENT_FLAGS_JOB_SEPATRANSFER);
    std::snprintf(text, sizeof(text), "%d.%02d", (i * 7919) % 100000, i % 100);
    stv::ValuePtr value(STV_Value_fromString(text));
    BE_Statement_SetValue(st.get(), value.get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    std::snprintf(text, sizeof(text), "Partner %d", i % 977);
    BE_Statement_SetRemoteName(st.get(), text);
    std::snprintf(text, sizeof(text), "Invoice %d", i);
    BE_Statement_SetPurpose(st.get(), text);
    velk::DatePtr date(VELK_Date_fromGregorian(2020 + (i % 48) / 12, (i % 48) % 12 + 1, 1 + i % 28));
    BE_Statement_SetDate(st.get(), date.get());
    BE_Statement_SetStatus(st.get(), i % 11);
    bench::check(BE_Book_AddStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, st.get(), 0), "transfer");
  }
  bench::check(edit.finish(), "end");
}

int rowsOf(FXFoldingList *tree) {
  int n = 0;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) n++;
  return n;
}

}  // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 50000;
  // The module manager shown, so that every measured step paints the page.
  bench::ModuleBook ui("transferpage");
  addTransfers(ui.book(), count);
  FF_App &app = ui.app();
  auto *module = ui.open<FM_Transfers>("transfers");
  app.setBook(ui.book());
  FM_TransferStmPage *page = module->getPage()->getTransferPage();
  // Showing the tab reads the table and fills the page once.
  const double shownMs = bench::msOf([&] {
    module->getPage()->setCurrentPage(page);
    app.signalTableChanged(0);
    bench::settle(&app);
  });
  FXTextField *filter = page->getFilterField();
  auto typeText = [&](const char *text) { bench::typeFilter(&app, filter, page, FM_TransferStmPage::ID_FILTER, text); };
  // Each typed letter is one measurement, taken between two reads of the table.
  const bench::Pairs pairs = bench::measureTextsMs(
      {"p", "pa", "par", "part", "partner 9", "partner 97", "partner 976", "i", "in", "invoice 4", "invoice 49",
       "invoice 499"},
      typeText, [&] {
        be::StatementListPtr list(BE_Statement_List_new());
        bench::check(BE_Book_ReadStatementList(ui.book(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, list.get()), "read");
      });
  // Clearing the field shows every transfer again.
  const double allMs = bench::msOf([&] { typeText(""); });
  const int allRows = rowsOf(page->getTree());
  ui.close();
  const double key = pairs.medianWork();
  std::printf(
      "sent-transfers page over %d transfers: narrowing filter keystroke (no book read; tree rebuilt, sorted, "
      "expanded, repainted) median %.1f ms, slowest %.1f ms of %zu %s; the table's read alone median %.1f ms; ratio "
      "%s; clearing the filter (all %d rows) %.0f ms; first showing of the tab (read and fill) %.0f ms\n",
      count, key, pairs.maxWork(), pairs.work.size(), bench::goalText("under 50 ms", key < 50).c_str(),
      pairs.medianFloor(), pairs.ratioText().c_str(), allRows, allMs, shownMs);
  return 0;
}
