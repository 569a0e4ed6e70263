// The support of brindor-shots that the pictures of every area share.
#include <cstdio>
#include <functional>
#include <string>

#include <app/ff_app.h>
#include <dialogs/currency/ff_editcurrency.h>
#include <dialogs/ff_conflicthandler.h>
#include <dialogs/ff_edittransactions.h>
#include <engine/be_utils.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_conflicts.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/statements/be_stm_book.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <modules/partners/fm_partnerpage.h>
#include <print/br_print.h>
#include <widgora/workarea.h>

#include <fxkeys.h>

#include "../lib/dialogs/user_steps.h"
#include "guitest.h"
#include "listview_shots.h"
#include "mainwindow.h"
#include "picture_file.h"
#include "shots.h"

namespace shots {

int failures = 0;

void save(FXWindow *w, const std::string &dir, const std::string &name) {
  foxtest::savePictureFile(w, dir + "/brindor-" + name + ".png", failures);
}

void saveScreen(FXWindow *shown, const std::string &dir, const std::string &name) {
  const std::string path = dir + "/brindor-" + name + ".png";
  if (guitest::saveScreenPicture(shown, path))
    std::printf("%s\n", path.c_str());
  else
    failures++;
}

// Shows a window, lets it draw, and saves it as name.
void showAndSave(FXTopWindow *w, const std::string &dir, const std::string &name) {
  guitest::showWindow(w);
  guitest::flush();
  save(w, dir, name);
}

// A dialog prepared by the runner's steps before its modal run (toGui: the filling step, NULL
// for none), shown and saved as name.
void shootDialog(FF_Dialog &dialog, const std::string &dir, const std::string &name,
                 const std::function<int()> &toGui) {
  ffPrepareDialog(dialog, toGui);
  guitest::showWindow(&dialog);
  save(&dialog, dir, name);
}

// The pop-up menu that a user's right click at (x, y) of widget opens: saved as name from a
// picture of the screen where shown stands, with the cascade of that text opened first by the
// pointer resting on it (NULL: none), then closed by Escape. A menu that does not open, or
// lacks the cascade, counts as a failure.
void shootPopupMenu(const std::string &dir, const std::string &name, FXWindow *shown, FXWindow *widget, FXint x,
                    FXint y, const char *cascade) {
  bool opened = false;
  guitest::laterWithModal<FXMenuPane>([shown, &dir, &name, cascade, &opened](FXMenuPane *pane) {
    opened = true;
    auto isCascade = [cascade](FXMenuCascade *c) { return c->getText() == cascade; };
    FXMenuCascade *entry = cascade ? guitest::findChild<FXMenuCascade>(pane, isCascade) : nullptr;
    if (entry) {
      guitest::user::move(entry, entry->getWidth() / 2, entry->getHeight() / 2);
      guitest::user::waitUntil([entry] { return entry->getMenu()->shown() != 0; });
    }
    if (cascade == nullptr || (entry && entry->getMenu()->shown()))
      saveScreen(shown, dir, name);
    else
      failures++;
    for (int presses = 0; presses < 3 && pane->shown(); presses++) guitest::user::key(KEY_Escape);
  });
  guitest::user::rightClick(widget, x, y);
  if (!opened) {
    failures++;
    guitest::dropPendingActions();
  }
}

void shootMessageBox(const std::string &dir, const std::string &name, FXSelector answer,
                     const std::function<void()> &cause) {
  bool shown = false;
  guitest::laterWithModal<FXMessageBox>([&dir, &name, answer, &shown](FXMessageBox *box) {
    shown = true;
    guitest::flush();
    saveScreen(box, dir, name);
    clickButton(box, answer);
  });
  cause();
  if (!shown) {
    failures++;
    guitest::dropPendingActions();
  }
}

void clickButton(FXWindow *w, FXSelector id) {
  if (FXButton *button = usersteps::buttonWithId(w, id))
    guitest::user::click(button);
  else
    failures++;
}

// A small household book: the main currency and a two-level chart of accounts.
FF_NewBookPlan fixturePlan(const std::string &url, BE_COMMODITY_LIST *commodities, BE_ACCOUNT_TREE *tree) {
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  BE_Commodity_SetName(eur, "Euro");
  BE_Commodity_List_Add(eur, commodities);
  struct Entry {
    const char *name;
    const char *code;
    const char *description;
  };
  const struct {
    Entry top;
    int type;
    Entry children[3];
  } top[] = {
      {{"Assets", "1000", "What the household owns"},
       BE_AccountType_Asset,
       {{"Cash", "1010", "Wallet"}, {"Giro Account", "1200", "Sample Savings Bank"}, {"Savings", "1300", nullptr}}},
      {{"Liabilities", "2000", nullptr},
       BE_AccountType_Liability,
       {{"Credit Card", "2100", "Monthly statement"}, {"Sales Tax", "2200", nullptr}}},
      {{"Income", "3000", nullptr},
       BE_AccountType_Income,
       {{"Salary", "3100", nullptr}, {"Interest", "3200", nullptr}, {"Consulting", "3300", nullptr}}},
      {{"Expenses", "4000", nullptr},
       BE_AccountType_Expense,
       {{"Rent", "4100", "Flat, monthly"}, {"Food", "4200", "Groceries and meals"}, {"Insurance", "4300", nullptr}}}};
  auto make = [](const Entry &e, int type) {
    BE_ACCOUNT *a = BE_Account_new();
    BE_Account_SetName(a, e.name);
    BE_Account_SetCode(a, e.code);
    BE_Account_SetDescription(a, e.description);
    BE_Account_SetType(a, type);
    return a;
  };
  for (const auto &t : top) {
    BE_ACCOUNT *a = make(t.top, t.type);
    BE_Account_Tree_Add(tree, a);
    for (const Entry &c : t.children)
      if (c.name) BE_Account_Tree_AddChild(a, make(c, t.type));
  }
  FF_NewBookPlan plan;
  plan.dbUrl = url.c_str();
  plan.currencyCode = "EUR";
  plan.commodities = commodities;
  plan.accounts = tree;
  return plan;
}

// The main window as a user of a 1366 × 768 screen gets it the first time: filling the
// work area (the virtual server is larger; the work area set in main says what the user has).
MainWindow *userMainWindow(FF_App *app) {
  const FXRectangle area = widgora::fillArea(widgora::workArea(app));
  return new MainWindow(app, "Brindor", nullptr, nullptr, DECOR_ALL, area.x, area.y, area.w, area.h);
}

// The outbox's six columns need more room than the usual 900 pixels: its pictures are taken
// of a wider window, which then gets its width back.
void saveAtWidth(FXTopWindow *win, const std::string &dir, const std::string &name, FXint width) {
  const FXint kept = win->getWidth();
  win->resize(width, win->getHeight());
  guitest::flush();
  save(win, dir, name);
  win->resize(kept, win->getHeight());
  guitest::flush();
}

void saveWide(FXTopWindow *win, const std::string &dir, const std::string &name) {
  saveAtWidth(win, dir, name, FXMAX(1260, win->getWidth()));
}

// The conflicts dialog for deleting the record of tableType and id, as the deletion shows it
// for a noun ("account", "vehicle", ...).
void shootConflicts(const std::string &dir, FF_App *app, BE_BOOK *book, int tableType, uint32_t id, const char *noun,
                    const std::string &name) {
  be::DbConflictListPtr conflicts(BE_DbConflict_List_new());
  if (BE_Book_GetConflicts(book, BE_BOOK_CONFLICT_OPERATION_DELETE, tableType, id, conflicts.get()) < 0 ||
      BE_DbConflict_List_GetCount(conflicts.get()) == 0)
    failures++;
  const std::string text = std::string("<p>Deleting this ") + noun +
                           " leads to the following conflicts. Please select appropriate solutions.</p><p>Click "
                           "<i>Ok</i> when finished or <i>Cancel</i> to abort the whole operation.</p>";
  FF_ConflictHandler dialog(conflicts.get(), app, "Data Conflicts", text.c_str());
  shootDialog(dialog, dir, name, nullptr);
}

}  // namespace shots
