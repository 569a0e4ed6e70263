// Writes a picture of every page of the setup wizard, of the open-database dialog and of
// the account and bank-account trees, filled with fixture data.
//   setup-screens --screenshots DIR
#include <cstdio>
#include <cstring>
#include <string>

#include <dialogs/ff_opendb.h>
#include <dialogs/wizards/setup/ff_setupwiz.h>
#include <dialogs/wizards/setup/ff_setupwiz_accounts.h>
#include <dialogs/wizards/setup/ff_setupwiz_bank.h>
#include <dialogs/wizards/setup/ff_setupwiz_db.h>
#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <strovia/strovia.h>
#include <strovia/value.h>
#include <views/ff_accounttree.h>
#include <views/ff_bankaccounttree.h>
#include <zentavo/accountspec.h>

#include "foxbook.h"
#include "object_trees.h"
#include "testsupport.h"

namespace {

int failures = 0;
std::string dir;

void save(FXWindow *w, const std::string &name) {
  const std::string path = dir + "/" + name + ".png";
  if (guitest::savePicture(w, path)) {
    std::printf("%s\n", path.c_str());
  } else {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    failures++;
  }
}

void addOnlineAccount(ZV_BANKING *banking, const char *bank, const char *name, const char *iban, const char *bic) {
  ZV_ACCOUNTSPEC *spec = ZV_AccountSpec_new();
  ZV_AccountSpec_SetBankName(spec, bank);
  ZV_AccountSpec_SetAccountName(spec, name);
  ZV_AccountSpec_SetIban(spec, iban);
  ZV_AccountSpec_SetBic(spec, bic);
  ZV_AccountSpec_SetOwnerName(spec, "Jane Doe");
  ZV_Banking_AddAccountSpec(banking, spec);
  ZV_AccountSpec_free(spec);
}

// Ticks the first item whose text begins with prefix.
void tick(FXFoldingList *list, const char *prefix) {
  for (FXFoldingItem *i = list->getFirstItem(); i; i = i->getNext())
    if (i->getText().left(static_cast<FXint>(strlen(prefix))) == prefix) static_cast<FXXCheckTreeItem *>(i)->setChecked(true);
}

void shootWizard(FXMainWindow *owner, const std::string &bookPath) {
  FF_SetupWiz wiz(owner, "Setup Wizard", nullptr);
  wiz.create();
  guitest::runModal(&wiz, [&](FXDialogBox *) {
    const char *names[] = {"intro", "db", "currency", "accounts", "bank", "extro"};
    for (int page = 0; page < 6; page++) {
      if (auto *db = dynamic_cast<FF_SetupWiz_Db *>(wiz.getCurrentPage())) {
        db->getModuleCombo()->setCurrentItem(1, true);
        db->getPathField()->setText(bookPath.c_str(), true);
      }
      if (auto *accounts = dynamic_cast<FF_SetupWiz_Accounts *>(wiz.getCurrentPage())) {
        tick(accounts->getPlanList(), "Household");
        accounts->updateAccountTree();
      }
      if (auto *bank = dynamic_cast<FF_SetupWiz_Bank *>(wiz.getCurrentPage()))
        tick(bank->getBankAccountTree(), "Sample");
      guitest::flush();
      save(&wiz, std::string("setupwiz-") + std::to_string(page) + "-" + names[page]);
      if (page < 5) guitest::command(&wiz, FF_Wizard::ID_NEXT);
    }
    guitest::command(&wiz, FXDialogBox::ID_CANCEL);
  });
}

void shootOpenDb(FXMainWindow *owner) {
  guitest::later([] {
    auto *dlg = dynamic_cast<FF_OpenDB *>(guitest::findModal());
    if (!dlg) return;
    dlg->getModuleCombo()->setCurrentItem(1, true);
    dlg->getPathField()->setText("/home/jane/books/household");
    guitest::flush();
    save(dlg, "dialog-opendb");
    guitest::command(dlg, FXDialogBox::ID_CANCEL);
  });
  FF_OpenDB::selectExistingDb(foxtest::app(), owner, "Open Existing Database", "");
}

BE_ACCOUNTBALANCE *balance(const char *value, uint32_t commodityId) {
  BE_ACCOUNTBALANCE *b = BE_AccountBalance_new();
  STV_VALUE *v = STV_Value_fromString(value);
  BE_AccountBalance_SetValue(b, v);
  STV_Value_free(v);
  BE_AccountBalance_SetCommodityId(b, commodityId);
  return b;
}

void shootTrees(BE_BOOK *book, uint32_t eurId, BE_ACCOUNT_TREE *plan) {
  FXMainWindow *win = guitest::newWindow("trees", 820, 300);
  auto *tree = new FF_AccountTree(win, nullptr, 0,
                                  LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                      FOLDINGLIST_ROOT_BOXES);
  tree->setHeaderSize(0, 220);
  tree->setHeaderSize(2, 280);
  tree->setHeaderSize(3, 160);
  const struct {
    uint32_t id;
    const char *value;
  } balances[] = {{1, "1234.56"}, {110, "2800"}, {120, "-912.40"}, {126, "310.25"}, {101, "-455.10"}};
  for (const auto &b : balances)
    if (BE_ACCOUNT *a = BE_Account_Tree_GetById(plan, b.id)) BE_Account_SetBranchBalance(a, balance(b.value, eurId));
  tree->readCommodities();
  tree->addAccountTree(plan, 0);
  tree->expandAll();
  guitest::showWindow(win);
  save(win, "tree-accounts");
  delete win;

  win = guitest::newWindow("trees", 1000, 240);
  auto *banks = new FF_BankAccountTree(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  banks->setOpenIcon(foxtest::app()->getIcon("minifolderopen"));
  banks->setClosedIcon(foxtest::app()->getIcon("minifolder"));
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 1);
  BE_Group_SetName(g, "Family");
  banks->addGroup(g);
  const struct {
    const char *bank, *name, *iban, *booked, *noted;
    uint32_t group;
  } rows[] = {{"Sample Savings Bank", "Checking", "DE02120300000000202051", "1520.30", "1490.00", 1},
              {"Sample Savings Bank", "Savings", "DE02500105170137075030", "8000.00", nullptr, 1},
              {"Other Bank <b>&</b> Co", "Credit card", "DE88100900001234567892", "-455.10", "-455.10", 0}};
  for (const auto &r : rows) {
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetBankName(ba, r.bank);
    BE_BankAccount_SetAccountName(ba, r.name);
    BE_BankAccount_SetIban(ba, r.iban);
    BE_BankAccount_SetGroupId(ba, r.group);
    auto bal = [](const char *v) -> BE_BANKBALANCE * {
      if (!v) return nullptr;
      BE_BANKBALANCE *b = BE_BankBalance_new();
      STV_VALUE *value = STV_Value_fromString(v);
      BE_BankBalance_SetValue(b, value);
      STV_Value_free(value);
      BE_BankBalance_SetCurrency(b, "EUR");
      return b;
    };
    banks->addBankAccount(ba, bal(r.booked), bal(r.noted));
  }
  banks->expandAll();
  guitest::showWindow(win);
  save(win, "tree-bankaccounts");
  delete win;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 || std::strcmp(argv[1], "--screenshots") != 0) {
    std::fprintf(stderr, "usage: setup-screens --screenshots DIR\n");
    return 1;
  }
  dir = argv[2];
  testsupport::TempHome home;
  if (STV_Init() < 0 || BE_Init(nullptr) < 0) return 1;
  FF_App *app = foxtest::app();
  ZV_BANKING *banking = ZV_Banking_new("Brindor", home.file("zentavo").c_str(), 0);
  ZV_Banking_Init(banking);
  addOnlineAccount(banking, "Sample Savings Bank", "Checking", "DE02120300000000202051", "SMPLDEXXXXX");
  addOnlineAccount(banking, "Other Bank", "Credit card", "DE88100900001234567892", "OTHRDEXXXXX");
  app->setBanking(banking);

  // A book with the euro, for the account tree's amounts.
  STV_DB *db = nullptr;
  STV_DbFactory(("dir://" + home.file("book")).c_str(), &db);
  BE_BOOK *book = BE_Book_new(db);
  STV_DB_free(db);
  BE_Book_Create(book, 0);
  BE_Book_Open(book, BE_BOOK_FLAGS_READWRITE);
  BE_Book_BeginEdit(book, 0);
  for (int type : foxtest::allTableTypes()) BE_Book_CreateTable(book, type, BE_BOOK_FLAGS_READWRITE);
  BE_Book_EndEdit(book, 0);
  for (int type : foxtest::allTableTypes()) BE_Book_OpenTable(book, type, BE_BOOK_FLAGS_READWRITE);
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  BE_Commodity_SetSymbol(eur, "\u20ac");
  BE_Book_AddCommodity(book, 2, eur, 1);
  app->setBook(book);

  FXMainWindow *owner = guitest::newWindow("owner", 10, 10);
  shootWizard(owner, home.file("household"));
  shootOpenDb(owner);
  {
    // The household plan as the wizard gives it, shown with balances.
    FF_SetupWiz wiz(owner, "Setup Wizard", nullptr);
    wiz.create();
    auto *page = static_cast<FF_SetupWiz_Accounts *>(wiz.pageAtIndex(3));
    VELK_DB_NODE *group = VELK_DB_Group_new("accounts");
    page->init(group);
    VELK_DB_Group_free(group);
    tick(page->getPlanList(), "Household");
    page->updateAccountTree();
    shootTrees(book, BE_Commodity_GetId(eur), wiz.getAccountTree());
  }
  shootObjectTrees(save, BE_Commodity_GetId(eur));
  delete owner;

  app->setBook(nullptr);
  BE_Commodity_free(eur);
  BE_Book_Close(book, 0);
  BE_Book_free(book);
  app->setBanking(nullptr);
  ZV_Banking_Fini(banking);
  ZV_Banking_free(banking);
  BE_Fini();
  STV_Fini();
  return failures ? 1 : 0;
}
