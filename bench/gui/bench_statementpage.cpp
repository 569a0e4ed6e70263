// The statement page of a bank account with 100,000 statements in a book of 1,000,000
// transactions, with its amounts graph: the first show of its tab (statements read, filled,
// painted and the graph drawn) beside the read of the statements alone; a filter keystroke,
// which re-filters what the page holds (the count of the page's book reads is printed),
// beside matching the same statements alone; and the graph following the rows on screen
// (drawn and shown) beside drawing its picture alone. Scrolling several steps within one
// event-loop pass draws the graph once: the count of graphs drawn per pass is printed.
// Goals: under 300 ms, under 50 ms with no book read, under 20 ms and one graph per pass.
//
// bench_statementpage [transactions] [statements]   (defaults 1000000 and 100000)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_statement_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/bankaccounts/fm_bankaccounts.h>
#include <modules/bankaccounts/fm_bankaccountstmpage.h>
#include <modules/bankaccounts/fm_statementread.h>
#include <modules/ff_modulemanager.h>
#include <tables/ff_statementtable.h>

#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_module_window.h"
#include "bench_pairs.h"
#include "book_generator.h"

namespace {

// The statements of the measured account: thirty a day backwards from the end of 2025, purposes
// and names varied as a bank sends them.
void addStatements(BE_BOOK *book, uint32_t bankAccountId, long count) {
  velk::DatePtr last(VELK_Date_fromGregorian(2025, 12, 31));
  for (long i = 0; i < count; i++) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), bankAccountId);
    velk::DatePtr date(VELK_Date_AddDays(last.get(), -static_cast<int>(i / 30)));
    BE_Statement_SetDate(st.get(), date.get());
    BE_Statement_SetValutaDate(st.get(), date.get());
    char amount[32], purpose[64], name[32], iban[32];
    std::snprintf(amount, sizeof(amount), "%s%ld.%02ld", i % 3 ? "-" : "", 1 + i % 997, 10 + i % 90);
    std::snprintf(purpose, sizeof(purpose), "Invoice %ld\nCustomer %ld", i, i % 500);
    std::snprintf(name, sizeof(name), "Remote Party %ld", i % 1000);
    std::snprintf(iban, sizeof(iban), "DE02120300001%09ld", i % 1000);
    stv::ValuePtr value(STV_Value_fromString(amount));
    BE_Statement_SetValue(st.get(), value.get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetPurpose(st.get(), purpose);
    BE_Statement_SetRemoteName(st.get(), name);
    BE_Statement_SetRemoteIban(st.get(), iban);
    bench::check(BE_Book_AddStatement(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 0), "statement");
  }
}

// The book is made in a process of its own, so that the measured one starts with a heap
// like that of a program that opens the book.
void generateApart(const std::string &folder, long transactions, long statements) {
  bench::runApart("bench_statementpage: making the book failed", [&] {
    bench::generateBook(folder, transactions);
    be::BookPtr book(bench::openBook(folder));
    be::EditGuard edit(book.get(), 1);
    bench::check(edit.begin(), "begin");
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetAccountName(ba.get(), "Giro");
    BE_BankAccount_SetBankName(ba.get(), "Example Bank");
    BE_BankAccount_SetAccountNumber(ba.get(), "4711");
    bench::check(BE_Book_AddBankAccount(book.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 0), "bank account");
    addStatements(book.get(), BE_BankAccount_GetId(ba.get()), statements);
    bench::check(edit.finish(), "end");
    bench::check(BE_Book_Close(book.get(), 0), "close");
  });
}

double ms(double seconds) { return seconds * 1000.0; }

}  // namespace

int main(int argc, char **argv) {
  const long transactions = argc > 1 ? std::atol(argv[1]) : 1000000;
  const long statementCount = argc > 2 ? std::atol(argv[2]) : 100000;
  bench::GuiBookSession session("statementpage");
  const std::string folder = session.home() + "/book";
  const double generated = bench::secondsOf([&] { generateApart(folder, transactions, statementCount); });

  be::BookPtr book(bench::openBook(folder));
  bench::ModuleWindow ui("bench_statementpage");
  FF_App &app = ui.app();
  app.setShowBankAccountGraphs(true);
  auto *module = ui.open<FM_BankAccounts>("statements");
  app.setBook(book.get());
  app.signalBookOpened(book.get());
  bench::settle(&app);

  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  bench::check(BE_Book_ReadBankAccountList(book.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get()), "accounts");
  const BE_BANKACCOUNT *giro = BE_BankAccount_List_First(accounts.get());
  bench::check(giro ? 0 : -1, "bank account");
  const uint32_t giroId = BE_BankAccount_GetId(giro);
  FM_BankAccountPage *tabs = module->getPage();

  // First show: each open reads anew, because the hidden tab was marked for a reload.
  int rows = 0;
  const bench::Pairs show = bench::measurePairs(
      [&] {
        const double s = bench::secondsOf([&] {
          tabs->openBankAccount(giro);
          bench::settle(&app);
        });
        FM_BankAccountStmPage *page = tabs->findPage(giroId);
        rows = page->getTable()->getNumberOfRows();
        tabs->getTabBook()->setCurrent(0, TRUE);
        page->tableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
        return s;
      },
      [&] {
        return bench::secondsOf([&] {
          std::vector<be::StatementPtr> read;
          bench::check(fmReadStatementsOfBankAccount(book.get(), giroId, read), "statements read");
        });
      });
  tabs->openBankAccount(giro);
  bench::settle(&app);
  FM_BankAccountStmPage *page = tabs->findPage(giroId);

  // Keystrokes, each beside matching the page's statements alone with the same text.
  std::vector<be::StatementPtr> held;
  bench::check(fmReadStatementsOfBankAccount(book.get(), giroId, held), "statements read");
  FXTextField *filter = page->getFilterField();
  const int readsBeforeKeys = page->getBookReads();
  const char *texts[] = {"i", "in", "inv", "invoice 4", "invoice 42", "", "customer 7", ""};
  size_t key = 0;
  double slowestKey = 0;
  const bench::Pairs keys = bench::measurePairs(
      [&] {
        const char *text = texts[key++ % std::size(texts)];
        const double s =
            bench::secondsOf([&] { bench::typeFilter(&app, filter, page, FM_BankAccountStmPage::ID_FILTER, text); });
        slowestKey = std::max(slowestKey, s);
        return s;
      },
      [&] {
        const char *text = texts[(key - 1) % std::size(texts)];
        return bench::secondsOf([&] {
          int matching = 0;
          for (const be::StatementPtr &st : held) matching += BE_Statement_Matches(st.get(), text) ? 1 : 0;
          if (matching < 0) std::abort();
        });
      },
      bench::PairRule{8, 16, 60, 0.10});
  const int readsAfterKeys = page->getBookReads();
  filter->setText("");
  page->applyFilter();
  bench::settle(&app);

  // The graph of the rows on screen, drawn and shown, beside drawing the picture alone.
  FXImageFrame *frame = page->getGraphFrame();
  const std::string png = session.home() + "/floor.png";
  const bench::Pairs graph = bench::measurePairs(
      [&] { return bench::secondsOf([&] { page->updateGraph(); }); },
      [&] { return bench::secondsOf([&] { page->drawGraph(frame->getWidth(), frame->getHeight(), png.c_str()); }); });

  // Scrolling: five steps in one event-loop pass, ten passes; graphs drawn per pass.
  FF_StatementTable *table = page->getTable();
  const int graphsBefore = page->getGraphUpdates();
  const int passes = 10;
  for (int pass = 0; pass < passes; pass++) {
    for (int step = 1; step <= 5; step++) table->setPosition(0, -(pass * 5 + step) * 60);
    bench::settle(&app);
  }
  const int graphsPerPasses = page->getGraphUpdates() - graphsBefore;

  ui.close();
  bench::check(BE_Book_Close(book.get(), 0), "close");

  std::printf("statement page on a book of %ld transactions, an account of %ld statements (made in %.0f s):\n",
              transactions, statementCount, generated);
  std::printf(
      "  first show of the tab, %d rows read, filled, painted, graph drawn: median %.1f ms; the read alone "
      "median %.1f ms; ratio %s %s\n",
      rows, ms(show.medianWork()), ms(show.medianFloor()), show.ratioText().c_str(),
      bench::goalText("under 300 ms", ms(show.medianWork()) < 300).c_str());
  std::printf(
      "  filter keystroke: median %.1f ms, slowest %.1f ms; matching alone median %.1f ms; ratio %s; book reads "
      "during the keystrokes: %d %s\n",
      ms(keys.medianWork()), ms(slowestKey), ms(keys.medianFloor()), keys.ratioText().c_str(),
      readsAfterKeys - readsBeforeKeys,
      bench::goalText("under 50 ms, none", ms(keys.medianWork()) < 50 && readsAfterKeys == readsBeforeKeys).c_str());
  std::printf(
      "  graph of the rows on screen drawn and shown: median %.1f ms; the picture alone median %.1f ms; ratio %s; "
      "graphs drawn in %d passes of five scroll steps: %d %s\n",
      ms(graph.medianWork()), ms(graph.medianFloor()), graph.ratioText().c_str(), passes, graphsPerPasses,
      bench::goalText("under 20 ms, one per pass", ms(graph.medianWork()) < 20 && graphsPerPasses == passes).c_str());
  return 0;
}
