// Pictures of the GUI program's windows with a fixture book, for reviewers:
//   brindor-shots --screenshots DIR   writes DIR/brindor-<window>.png
#include <cstdio>
#include <cstring>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/init.h>
#include <velkano/holders.h>
#include <widgora/app.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include <app/ff_app.h>
#include <modules/ff_modulemanager.h>

#include "ff_about.h"
#include "ff_askupdate.h"
#include "guitest.h"
#include "mainwindow.h"
#include "module_table.h"
#include "testsupport.h"

namespace {

int failures = 0;

FXXApp *makeApp(const FXString &name) { return new FF_App(name, name); }

void save(FXWindow *w, const std::string &dir, const std::string &name) {
  const std::string path = dir + "/brindor-" + name + ".png";
  if (guitest::savePicture(w, path)) {
    std::printf("%s\n", path.c_str());
  } else {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    failures++;
  }
}

// A small household book: the main currency and a two-level chart of accounts.
FF_NewBookPlan fixturePlan(const std::string &url, BE_COMMODITY_LIST *commodities, BE_ACCOUNT_TREE *tree) {
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  BE_Commodity_SetName(eur, "Euro");
  BE_Commodity_List_Add(eur, commodities);
  const struct {
    const char *name;
    int type;
    const char *children[3];
  } top[] = {{"Assets", BE_AccountType_Asset, {"Cash", "Giro Account", "Savings"}},
             {"Liabilities", BE_AccountType_Liability, {"Credit Card", nullptr, nullptr}},
             {"Income", BE_AccountType_Income, {"Salary", "Interest", nullptr}},
             {"Expenses", BE_AccountType_Expense, {"Rent", "Food", "Insurance"}}};
  for (const auto &t : top) {
    BE_ACCOUNT *a = BE_Account_new();
    BE_Account_SetName(a, t.name);
    BE_Account_SetType(a, t.type);
    BE_Account_Tree_Add(tree, a);
    for (const char *c : t.children) {
      if (!c)
        continue;
      BE_ACCOUNT *child = BE_Account_new();
      BE_Account_SetName(child, c);
      BE_Account_SetType(child, t.type);
      BE_Account_Tree_AddChild(a, child);
    }
  }
  FF_NewBookPlan plan;
  plan.dbUrl = url.c_str();
  plan.currencyCode = "EUR";
  plan.commodities = commodities;
  plan.accounts = tree;
  return plan;
}

// Two queued online-banking jobs of the giro account: a transfer the bank accepted and a
// statement request not sent yet.
void queueJobs(FF_App *app) {
  const struct {
    uint32_t id;
    int command;
    const char *value;
    const char *remoteName;
    int status;
  } jobs[] = {{17, ZV_Transaction_CommandSepaTransfer, "450", "Home Rentals", ZV_Transaction_StatusAccepted},
              {18, ZV_Transaction_CommandGetTransactions, nullptr, nullptr, ZV_Transaction_StatusNone}};
  for (const auto &j : jobs) {
    ZV_TRANSACTION *job = ZV_Transaction_new();
    ZV_Transaction_SetUniqueId(job, j.id);
    ZV_Transaction_SetCommand(job, j.command);
    ZV_Transaction_SetLocalBankCode(job, "12030000");
    ZV_Transaction_SetLocalIban(job, "DE45120300001234567890");
    if (j.value) {
      zv::ValuePtr value(ZV_Value_fromString(j.value));
      ZV_Value_SetCurrency(value.get(), "EUR");
      ZV_Transaction_SetValue(job, value.get());
      ZV_Transaction_SetRemoteName(job, j.remoteName);
    }
    app->enqueueTransaction(job);
    ZV_Transaction_SetStatus(job, j.status);
  }
  app->signalOutboxChanged();
}

void shoot(const std::string &dir, const testsupport::TempHome &home) {
  FF_App *app = dynamic_cast<FF_App *>(guitest::app());
  auto *win = new MainWindow(app, "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 600);
  registerModules(app, win->getModuleManager());
  guitest::showWindow(win);
  save(win, dir, "mainwindow-welcome");

  be::CommodityListPtr commodities(BE_Commodity_List_new());
  be::AccountTreePtr tree(BE_Account_Tree_new());
  if (win->createBookFromPlan(fixturePlan("dir://" + home.file("book"), commodities.get(), tree.get())) != 0)
    failures++;
  win->getModuleManager()->selectModuleAt(1);
  guitest::flush();
  save(win, dir, "mainwindow-book");

  queueJobs(app);
  win->getModuleManager()->selectModuleAt((int)win->getModuleManager()->getModules().size() - 1);
  guitest::flush();
  save(win, dir, "mainwindow-outbox");

  {
    FF_About about(app, win, "About");
    guitest::showWindow(&about);
    about.init();
    guitest::flush();
    save(&about, dir, "about");
  }
  {
    FF_AskUpdate ask(app, win, "Check for Update",
                     "A newer release is available:\n\n  1.2.0 (stable), 2026-12-01\n\nInstall it now?");
    guitest::showWindow(&ask);
    ask.init();
    guitest::flush();
    save(&ask, dir, "askupdate");
  }
  win->close(false);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 || strcmp(argv[1], "--screenshots") != 0) {
    std::fprintf(stderr, "usage: %s --screenshots DIR\n", argv[0]);
    return 1;
  }
  testsupport::TempHome home;
  guitest::setAppFactory(makeApp);
  if (STV_Init() != 0 || BE_Init(nullptr) != 0) {
    std::fprintf(stderr, "the engine did not start\n");
    return 1;
  }
  shoot(argv[2], home);
  BE_Fini();
  STV_Fini();
  return failures ? 1 : 0;
}
