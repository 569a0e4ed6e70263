// The reports module on a book: (1) the "Accounts" profiles tab reloading 1,000 profiles in
// 50 report groups (tree rebuilt, sorted, expanded and painted) beside reading and
// converting the same 1,000 stored profiles alone; goal: within 1.5 times the read and under
// 200 ms. (2) A report tab showing an account graph over 100,000 transactions (the engine's
// picture, loaded and shown) beside the engine call alone; goal: showing adds at most 20 %.
// Both pairs are taken in turn in the same run.
//
// bench_reports [transactions]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <graphs/br_graph_subgraph.h>
#include <report2/br_report2.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_fns.h>
#include <report2/br_report2_settings_graph.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <modules/reports/fm_graphicsreportstab.h>
#include <modules/reports/fm_graphicsreporttab.h>
#include <modules/reports/fm_reportspage.h>
#include <views/ff_report2settingstree.h>

#include "bench_book_app.h"
#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

// With 1,000 profiles dealt round robin over 50 groups, each group holds exactly 20. Both numbers
// also go into the printed result.
constexpr int kProfiles = 1000;
constexpr int kGroups = 50;

// Giro and Cash pay the other four accounts count transactions over 2024.
void addTransactions(BE_BOOK *book, int count) {
  // The accounts and splits below name this commodity by the literal id 1, so it has to be the
  // first one added to a fresh book.
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  bench::check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur, 1), "commodity");
  BE_Commodity_free(eur);
  // The order of the names matters: the splits address these accounts by number, counting on ids 1
  // (Giro) to 6 (Fuel) in the order of adding. A name inserted in the middle would shift the
  // bookings to other accounts.
  for (const char *name : {"Giro", "Cash", "Salary", "Rent", "Food", "Fuel"}) {
    be::AccountPtr a(BE_Account_new());
    BE_Account_SetName(a.get(), name);
    BE_Account_SetPrimaryCommodityId(a.get(), 1);
    bench::check(BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1), "account");
  }
  // One edit encloses all transactions and splits, so its begin and end are paid once and not per
  // record.
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  for (int i = 1; i <= count; i++) {
    be::TransactionPtr t(BE_Transaction_new());
    // The day stays within 1 to 28, so the date exists in every month, February included. Month
    // and day repeat together every 84 transactions, so however large count is, the bookings fall
    // on at most 84 different dates. For example, i = 100000 gives month 5, day 13.
    velk::DatePtr d(VELK_Date_fromGregorian(2024, 1 + (i % 12), 1 + (i % 28)));
    BE_Transaction_SetDate(t.get(), d.get());
    bench::check(BE_Book_AddTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 0), "transaction");
    // The payer alternates between ids 1 and 2, the payee runs through 3 to 6. For example, i = 7
    // books from 2 (Cash) to 6 (Fuel), and i = 8 from 1 (Giro) to 3 (Salary).
    const uint32_t from = 1 + (uint32_t)(i % 2), to = 3 + (uint32_t)(i % 4);
    // The two splits of a transaction cancel each other out, and exactly one of them lies on Giro
    // or Cash, the accounts the profile's line covers.
    for (auto [account, amount] : {std::pair{from, "-12.50"}, std::pair{to, "12.50"}}) {
      be::SplitPtr s(BE_Split_new());
      // The id is read from the transaction after it was added to the book, so the splits have to
      // follow that call.
      BE_Split_SetTransactionId(s.get(), BE_Transaction_GetId(t.get()));
      BE_Split_SetAccountId(s.get(), account);
      BE_Split_SetCommodityId(s.get(), 1);
      stv::ValuePtr v(STV_Value_fromString(amount));
      BE_Split_SetAmount(s.get(), v.get());
      bench::check(BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 0), "split");
    }
  }
  bench::check(edit.finish(), "end");
}

// A profile of 2024 by days with one enabled line over Giro and Cash: every transaction.
br::Report2SettingsPtr profile(const std::string &name, uint32_t groupId) {
  br::Report2SettingsPtr s(BR_Report2_Settings_new());
  BR_Report2_Settings_SetDefaults(s.get());
  BR_Report2_Settings_SetName(s.get(), name.c_str());
  BR_Report2_Settings_SetDescription(s.get(), ("Profile " + name).c_str());
  BR_Report2_Settings_SetGroupId(s.get(), groupId);
  BR_Report2_Settings_SetWidth(s.get(), 800);
  BR_Report2_Settings_SetHeight(s.get(), 600);
  BR_Report2_Settings_SetCommodity(s.get(), "EUR");
  // The span is given by the two dates set below, which enclose every date addTransactions can
  // produce.
  BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_UserDefined);
  velk::DatePtr first(VELK_Date_fromGregorian(2024, 1, 1));
  velk::DatePtr last(VELK_Date_fromGregorian(2024, 12, 31));
  BR_Report2_Settings_SetFirstDate(s.get(), first.get());
  BR_Report2_Settings_SetLastDate(s.get(), last.get());
  BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Days);
  BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
  BR_Report2_SettingsGraph_SetGraphType(g, BR_GRAPH_TYPE_LINE);
  BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED | 0x01);
  BR_Report2_SettingsGraph_AddCategoryName(g, "Giro");
  BR_Report2_SettingsGraph_AddCategoryName(g, "Cash");
  // The line is created with a plain pointer and not freed here: from this call on it belongs to
  // the graph list of the settings.
  BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
  return s;
}

void addProfiles(BE_BOOK *book) {
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  uint32_t groupIds[kGroups];
  for (int i = 0; i < kGroups; i++) {
    be::GroupPtr g(BE_Group_new());
    BE_Group_SetName(g.get(), ("Group " + std::to_string(i)).c_str());
    bench::check(BE_Book_AddGroup(book, BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, g.get(), 0), "group");
    // The ids are collected here because the profiles below refer to their group by id, so the
    // groups must be added first.
    groupIds[i] = BE_Group_GetId(g.get());
  }
  for (int i = 0; i < kProfiles; i++) {
    // Profile 75, for example, goes into groupIds[25]. Neighbouring profiles land in different
    // groups, so the stored order is not the order of the tree.
    br::Report2SettingsPtr s = profile("Report " + std::to_string(i), groupIds[i % kGroups]);
    be::Data10kPtr r(BE_Data10k_new());
    bench::check(BR_Report2_Settings_toData10k(s.get(), r.get()), "to 10k data");
    bench::check(BE_Book_AddData10k(book, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, r.get(), 0), "profile");
  }
  bench::check(edit.finish(), "end");
}

// Reading the stored profiles and turning them into records, as a reload does, alone.
int readProfiles(BE_BOOK *book) {
  be::Data10kListPtr list(BE_Data10k_List_new());
  bench::check(BE_Book_ReadData10kList(book, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, list.get()), "read");
  int n = 0;
  for (BE_DATA10K *r = BE_Data10k_List_First(list.get()); r; r = BE_Data10k_List_Next(r)) {
    // Each record is converted into settings of its own and freed before the next one, so
    // converted profiles do not pile up; the freeing counts towards the measured time.
    BR_REPORT2_SETTINGS *s = nullptr;
    bench::check(BR_Report2_Settings_fromData10k(r, &s), "convert");
    BR_Report2_Settings_free(s);
    n++;
  }
  return n;
}

}  // namespace

int main(int argc, char **argv) {
  // An argument that does not start with a number is read as 0, and then no transactions are
  // added.
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  bench::GuiBook book("reports");
  // The book is filled before the application opens on it, so none of this work falls into a
  // measurement.
  addTransactions(book.get(), count);
  addProfiles(book.get());

  bench::BookApp app("bench_reports", book);
  auto *win = new FXMainWindow(&app, "reports", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 800);
  auto *page = new FM_ReportsPage(nullptr, win, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  app.create();
  win->show(PLACEMENT_SCREEN);
  FM_GraphicsReportsTab *tab = page->getAccountsTab();
  tab->getTree()->getHeader()->setArrowDir(0, TRUE);  // sorted by name, as a user keeps it
  // Creating and first painting the window is finished here, so that the first measured reload
  // does not carry that work.
  bench::settle(&app);

  int rows = 0;
  // The first function is the work, the second the floor it is compared with. Both return seconds,
  // hence the factor 1000 when printing and the 0.2 for 200 ms in the goal.
  const bench::Pairs reload = bench::measurePairs(
      [&] {
        const double s = bench::secondsOf([&] {
          tab->reloadTree();
          bench::settle(&app);
        });
        // The rows are counted after the clock has stopped, so the count adds nothing to the
        // reload's time.
        rows = tab->getTree()->getNumItems();
        return s;
      },
      [&] { return bench::secondsOf([&] { readProfiles(book.get()); }); });

  // This profile is not stored in the book: the page and the engine call both get the same
  // settings object, so both draw the same graph.
  br::Report2SettingsPtr s = profile("Giro and Cash", 0);
  page->openAccountReport(s.get());
  bench::settle(&app);
  auto *reportTab = dynamic_cast<FM_GraphicsReportTab *>(page->getCurrentPage());
  // Without a picture on the current tab there is nothing to compare, so this is turned into a
  // failing result code before the measurement uses reportTab.
  bench::check(reportTab && reportTab->getImage() ? 0 : -1, "report shown");
  const std::string png = book.home() + "/engine.png";
  // Unlike the pair above, these functions return nothing; the helper takes the times itself. The
  // reload includes settling, so the repaint is counted too.
  const bench::Pairs show = bench::measureSeconds(
      [&] {
        reportTab->reload();
        bench::settle(&app);
      },
      [&] { BR_Report2_CreateReport(book.get(), s.get(), png.c_str()); });

  std::printf(
      "profiles tab: reload of %d profiles in %d groups (%d top rows) median %.1f ms; reading and converting "
      "the profiles alone median %.1f ms; ratio %s %s\n",
      kProfiles, kGroups, rows, reload.medianWork() * 1000, reload.medianFloor() * 1000, reload.ratioText().c_str(),
      bench::goalText("at most 1.5, under 200 ms", reload.medianRatio() <= 1.5 && reload.medianWork() < 0.2).c_str());
  // The factor 1.2 is the 20 % that showing may add: with 500 ms for the engine call alone, the
  // tab may take 600 ms.
  std::printf(
      "report tab: account graph over %d transactions shown median %.1f ms; the engine call alone median "
      "%.1f ms; ratio %s %s\n",
      count, show.medianWork() * 1000, show.medianFloor() * 1000, show.ratioText().c_str(),
      show.ratioGoal(1.2).c_str());
  app.closeBook(win);
  return 0;
}
