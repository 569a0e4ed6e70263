// Pictures of the reports module and its dialogs, for brindor-shots.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <dialogs/reports/ff_graphreportwiz.h>
#include <dialogs/reports/ff_report2options.h>
#include <dialogs/reports/ff_report2settingsdialog.h>
#include <editors/ff_accountedit.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <graphs/br_graph_subgraph.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <modules/reports/fm_reports.h>
#include <modules/reports/fm_reportspage.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_fns.h>
#include <report2/br_report2_settings_graph.h>
#include <report2/br_report2_settings_graph_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include <widgora/comboedit.h>

#include "../lib/dialogs/user_steps.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "shots.h"

namespace shots {

// The reports module: a group and a profile of each kind stored in the fixture book, the page
// on each profiles tab, then on the report tab of the account profile.
void shootReports(const std::string &dir, FF_App *app, MainWindow *win) {
  BE_BOOK *book = win->getBook();
  // The row order matters: it becomes the order of profiles below, so 0 is the account kind, 1 the
  // category kind and 2 the counter kind. A null line means that the profile gets no graph.
  const struct {
    int groupTable, settingsTable;
    const char *group, *name, *description, *line;
  } kinds[] = {{BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, "Household",
                "Groceries", "Food bought in the last weeks, summed up", "Expenses/Food"},
               {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, "Budget",
                "Where the money goes", "Largest expense accounts", "Expenses"},
               {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, "House", "Water",
                "Water meter readings", nullptr}};
  // Groceries every week of the last two months, so that the graphs have points.
  velk::DatePtr today(VELK_Date_CurrentDate());
  // The span starts 63 days back, a week before the earliest booking made below, which lies 56
  // days back.
  velk::DatePtr first(VELK_Date_AddDays(today.get(), -63));
  const FixtureLists lists(book);
  const BE_ACCOUNT *giro = lists.account("Assets/Giro Account");
  const BE_ACCOUNT *food = lists.account("Expenses/Food");
  const char *amounts[] = {"64.10", "38.75", "82.30", "51.20", "47.95", "93.40", "58.60", "71.15", "44.80"};
  // One booking per entry of amounts, so the bound 9 must match that array. If either account is
  // not found, the loop does not run at all.
  for (int week = 0; giro && food && week < 9; week++) {
    be::TransactionPtr t(BE_Transaction_new());
    // Week 0 falls 7 * 8 = 56 days ago and week 8 falls on today, so the bookings come in date
    // order and stay inside the span from first to today.
    velk::DatePtr day(VELK_Date_AddDays(today.get(), -7 * (8 - week)));
    BE_Transaction_SetDate(t.get(), day.get());
    // Two splits that cancel each other: week 0 takes 64.10 from the giro account and puts 64.10
    // on the food account.
    for (auto [account, negate] : {std::pair{giro, true}, std::pair{food, false}}) {
      BE_SPLIT *sp = BE_Split_new();
      BE_Split_SetAccountId(sp, BE_Account_GetId(account));
      BE_Split_SetCommodityId(sp, BE_Account_GetPrimaryCommodityId(account));
      stv::ValuePtr v(STV_Value_fromString(amounts[week]));
      if (negate) STV_Value_Negate(v.get());
      BE_Split_SetAmount(sp, v.get());
      BE_Transaction_AddSplit(t.get(), sp);
    }
    // A refused booking is counted and the run goes on, so that the remaining pictures are still
    // made.
    if (BE_Book_ApplyTransaction(book, t.get(), nullptr, 1) < 0) failures++;
  }
  // The stored profile of each kind, in the order of kinds.
  std::vector<br::Report2SettingsPtr> profiles;
  // The group is added to the book before its id is read for the profile, because the profile
  // refers to its group by that id.
  for (const auto &k : kinds) {
    be::GroupPtr group(BE_Group_new());
    BE_Group_SetName(group.get(), k.group);
    if (BE_Book_AddGroup(book, k.groupTable, group.get(), 1) < 0) failures++;
    br::Report2SettingsPtr s(BR_Report2_Settings_new());
    BR_Report2_Settings_SetDefaults(s.get());
    BR_Report2_Settings_SetName(s.get(), k.name);
    BR_Report2_Settings_SetDescription(s.get(), k.description);
    BR_Report2_Settings_SetTitle(s.get(), k.name);
    BR_Report2_Settings_SetGroupId(s.get(), BE_Group_GetId(group.get()));
    BR_Report2_Settings_SetWidth(s.get(), 700);
    BR_Report2_Settings_SetHeight(s.get(), 420);
    BR_Report2_Settings_SetCommodity(s.get(), "EUR");
    // The span type is user defined so that the two dates set next decide what the report covers.
    BR_Report2_Settings_SetDateSpanType(s.get(), BR_Report2_DateSpanType_UserDefined);
    BR_Report2_Settings_SetFirstDate(s.get(), first.get());
    BR_Report2_Settings_SetLastDate(s.get(), today.get());
    BR_Report2_Settings_SetDateUnits(s.get(), BR_Report2_DateUnits_Days);
    // The account and category profiles get one line graph, labelled with the account it reads.
    // The counter profile keeps the graph list its defaults gave it.
    if (k.line) {
      BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
      BR_Report2_SettingsGraph_SetGraphType(g, BR_GRAPH_TYPE_LINE);
      BR_Report2_SettingsGraph_SetLabel(g, k.line);
      BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED | BR_REPORT2_FLAGS_ACCUMULATE);
      BR_Report2_SettingsGraph_AddCategoryName(g, k.line);
      BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
    }
    be::Data10kPtr record(BE_Data10k_new());
    // The book stores a profile as a generic record. If the conversion fails, the || skips the
    // storing, so a bad profile counts as one failure and not two.
    if (BR_Report2_Settings_toData10k(s.get(), record.get()) < 0 ||
        BE_Book_AddData10k(book, k.settingsTable, record.get(), 1) < 0)
      failures++;
    // The profile is kept even when storing it failed. The code below picks profiles by the fixed
    // indexes 0, 1 and 2, and a skipped entry would shift them. After the move s is empty.
    profiles.push_back(std::move(s));
  }
  // The rows above were written straight to the book, so the application is told of the change
  // before any page is pictured.
  app->signalTableChanged(0);
  FF_ModuleManager *manager = win->getModuleManager();
  const std::vector<FF_Module *> modules = manager->getModules();
  FM_Reports *reports = nullptr;
  // The module is found by its type and not by a fixed position. The assignment inside the
  // condition also ends the loop, right after the module found has been selected.
  for (size_t i = 0; i < modules.size() && !reports; i++)
    if ((reports = dynamic_cast<FM_Reports *>(modules[i]))) manager->selectModuleAt((int)i);
  FM_ReportsPage *page = reports ? reports->getPage() : nullptr;
  // Without the page nothing below is pictured, neither the dialogs nor the wizard, and the whole
  // loss counts as one failure.
  if (!page) {
    failures++;
    return;
  }
  // These names follow the order of the page's tabs, as getPageAt(i) counts them.
  const char *names[] = {"reports-accounts", "reports-categories", "reports-counters"};
  for (int i = 0; i < 3; i++) {
    page->setCurrentPage(page->getPageAt(i));
    guitest::flush();
    save(win, dir, names[i]);
  }
  page->openAccountReport(profiles[0].get());
  guitest::flush();
  save(win, dir, "reports-report");
  // A profile of two accounts as the wizard makes it: each account its own bars, side by side,
  // named in the legend.
  br::Report2SettingsPtr two(BR_Report2_Settings_dup(profiles[0].get()));
  // The changes go to a duplicate, because profiles[0] is opened again below and also fills the
  // account dialog.
  BR_Report2_Settings_SetTitle(two.get(), "Groceries and giro");
  // The duplicate brought the Groceries line graph along. Without clearing the list it would be
  // drawn beside the two bar graphs.
  BR_Report2_SettingsGraph_List_Clear(BR_Report2_Settings_GetGraphList(two.get()));
  // The 64 days from first to today touch at least three calendar months, since two months hold at
  // most 62 days. Monthly units therefore leave a few wide groups of bars.
  BR_Report2_Settings_SetDateUnits(two.get(), BR_Report2_DateUnits_Months);
  // Only the first element names std::pair. It settles the element type of the list, and the
  // second, in plain braces, is converted to it.
  for (auto [account, colour] : {std::pair{"Expenses/Food", 0xFF000000u}, {"Assets/Giro Account", 0x00802000u}}) {
    BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
    BR_Report2_SettingsGraph_SetGraphType(g, BR_GRAPH_TYPE_BARS);
    // One operand has to be a std::string, as two C strings cannot be joined with +. The first
    // label becomes "Amounts: Expenses/Food".
    BR_Report2_SettingsGraph_SetLabel(g, (std::string("Amounts: ") + account).c_str());
    BR_Report2_SettingsGraph_SetColour(g, colour);
    BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED | BR_REPORT2_FLAGS_SUM_TOTAL);
    BR_Report2_SettingsGraph_AddCategoryName(g, account);
    BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(two.get()));
  }
  page->openAccountReport(two.get());
  guitest::flush();
  save(win, dir, "reports-report-two-accounts");
  // A span without bookings says so in place of a graph; six report tabs scroll the strip.
  br::Report2SettingsPtr empty(BR_Report2_Settings_dup(profiles[0].get()));
  // The year 1990 lies long before the bookings made above, which are at most eight weeks old.
  velk::DatePtr longAgo(VELK_Date_fromString("19900101")), longAgoEnd(VELK_Date_fromString("19901231"));
  BR_Report2_Settings_SetFirstDate(empty.get(), longAgo.get());
  BR_Report2_Settings_SetLastDate(empty.get(), longAgoEnd.get());
  page->openAccountReport(empty.get());
  guitest::flush();
  save(win, dir, "reports-report-nodata");
  // Three reports were opened before this, so these calls make seven in all, five of them for
  // profiles[0].
  for (int i = 0; i < 4; i++) page->openAccountReport(profiles[0].get());
  guitest::flush();
  save(win, dir, "reports-report-tabs");

  // The profile dialog of each kind on the stored profile of that kind, one picture per tab.
  const FF_Report2DialogKind *dialogKinds[] = {&kFF_Report2AccountDialog, &kFF_Report2CounterDialog,
                                               &kFF_Report2CategoryDialog};
  const char *kindNames[] = {"account", "counter", "category"};
  // The dialogs go account, counter, category, but profiles holds account, category, counter,
  // hence the indexes 0, 2, 1. This array, dialogKinds and kindNames must be kept in the same
  // order.
  const BR_REPORT2_SETTINGS *profileOfKind[] = {profiles[0].get(), profiles[2].get(), profiles[1].get()};
  for (int k = 0; k < 3; k++) {
    FF_Report2SettingsDialog dialog(*dialogKinds[k], win, "Edit Report Profile");
    ffPrepareDialog(dialog, [&] {
      dialog.toGui(profileOfKind[k]);
      return 0;
    });
    guitest::showWindow(&dialog);
    const char *tabNames[] = {"admin", "general", "graph1", "graph2", "graph3", "graph4"};
    // Two fixed tabs come first, then one per graph page. With four graph pages t runs from 0 to 5
    // and ends at "graph4", so tabNames needs an entry for every graph page a dialog can have
    // here.
    for (int t = 0; t < 2 + (int)dialog.getGraphPages().size(); t++) {
      dialog.getTabBook()->setCurrent(t, true);
      // The tab book shows the page only after its layout.
      dialog.layout();
      dialog.getTabBook()->layout();
      guitest::flush();
      // The repaint handles the pending paint events at once, so the picture shows the tab just
      // chosen and not the one before.
      guitest::app()->repaint();
      save(&dialog, dir, std::string("report2-dialog-") + kindNames[k] + "-" + tabNames[t]);
    }
  }

  // A profile of six lines (two accounts as the wizard makes them): a graph page for each.
  {
    br::Report2SettingsPtr six(BR_Report2_Settings_dup(profiles[0].get()));
    // A new list takes the place of the duplicated one, so the Groceries line does not become a
    // seventh graph.
    BR_Report2_Settings_SetGraphList(six.get(), BR_Report2_SettingsGraph_List_new());
    // Three kinds of graph for two accounts make the six. They carry no account names, as this
    // profile only fills the dialog and no report is drawn from it.
    for (const char *label : {"Amounts: Expenses", "Amounts: Income", "Average: Expenses", "Average: Income",
                              "Floating Average: Expenses", "Floating Average: Income"}) {
      BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
      BR_Report2_SettingsGraph_SetLabel(g, label);
      BR_Report2_SettingsGraph_SetFlags(g, BR_REPORT2_FLAGS_ENABLED | BR_REPORT2_FLAGS_SUM_TOTAL);
      BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(six.get()));
    }
    FF_Report2SettingsDialog dialog(kFF_Report2AccountDialog, win, "Edit Report Profile", 6);
    ffPrepareDialog(dialog, [&] {
      dialog.toGui(six.get());
      return 0;
    });
    guitest::showWindow(&dialog);
    // Tabs count from 0: after the two fixed ones the six graph pages are 2 to 7, so 7 is the
    // last. It goes with the 6 given to the dialog above.
    dialog.getTabBook()->setCurrent(7, true);
    dialog.layout();
    dialog.getTabBook()->layout();
    guitest::flush();
    guitest::app()->repaint();
    save(&dialog, dir, "report2-dialog-account-six-lines");
  }

  // The six pages of the wizard, filled as a user fills them; Cancel at the end.
  guitest::laterWithModal<FF_GraphReportWiz>([&dir](FF_GraphReportWiz *w) {
    // This runs once the wizard is up in its modal loop, so it has to be set up before the call at
    // the end, which returns only when the wizard closes. The names follow the page order.
    const char *pageNames[] = {"intro", "admin", "timespan", "accounts", "graph", "extro"};
    for (int i = 0; i < w->getPageCount(); i++) {
      // The fields are filled before the page is entered and pictured, so the picture shows the
      // text.
      if (i == 1) usersteps::retype(w->getAdminPage()->getNameField(), "Groceries");
      if (i == 3)
        usersteps::retype(guitest::findChild<FXTextField>(w->getAccountsPage()->getAccountEdit1()->getCombo()),
                          "Expenses/Food");
      if (FF_WizardPage *page = w->getCurrentPage()) page->enterForward();
      guitest::flush();
      save(w, dir, std::string("graphreportwiz-") + pageNames[i]);
      // Pages 0 to 4 go on with Next, and page 5 ends the wizard with Cancel. The casts give both
      // ids one type, since they come from different enums.
      clickButton(w, i + 1 < w->getPageCount() ? (FXSelector)FF_Wizard::ID_NEXT : (FXSelector)FXDialogBox::ID_CANCEL);
    }
  });
  br::Report2SettingsPtr added(BR_Report2_Settings_new());
  // The callback counts on the admin page this flag asks for: it is page 1, and the accounts page
  // is page 3 because of it. The result is not looked at, and added is not stored in the book.
  ffDialogs().runGraphReportWizard(win, "Add Account Report Profile", added.get(),
                               DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE | FF_GRAPHREPORTWIZ_ADMINPAGE);
}

}  // namespace shots
