#include "object_trees.h"

#include <strovia/value.h>

#include <views/ff_bankaccounttree2.h>
#include <views/ff_listitem.h>
#include <views/ff_tradetree.h>

#include "foxtest.h"

namespace {

using Save = std::function<void(FXWindow *, const std::string &)>;

be::GroupPtr group(uint32_t id, const char *name) {
  be::GroupPtr g(BE_Group_new());
  BE_Group_SetId(g.get(), id);
  BE_Group_SetName(g.get(), name);
  return g;
}

void setFolderIcons(FXXBaseTree *tree) {
  tree->setOpenIcon(foxtest::app()->getIcon("minifolderopen"));
  tree->setClosedIcon(foxtest::app()->getIcon("minifolder"));
}

// The book's bank accounts as the bank-account page shows them: a payment waiting for the
// first account, a statement request for the second.
void shootBankAccountCells(const Save &save) {
  FXMainWindow *win = guitest::newWindow("bank accounts", 900, 200);
  auto *tree = new FF_BankAccountTree2(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setFolderIcons(tree);
  for (int type : {FF_BankAccountTree2::COLUMN_BANKNAME, FF_BankAccountTree2::COLUMN_ACCOUNTNAME,
                   FF_BankAccountTree2::COLUMN_IBAN, FF_BankAccountTree2::COLUMN_BOOKEDBALANCE,
                   FF_BankAccountTree2::COLUMN_NOTEDBALANCE, FF_BankAccountTree2::COLUMN_FLAGS})
    tree->addColumn(
        type, type == FF_BankAccountTree2::COLUMN_IBAN || type == FF_BankAccountTree2::COLUMN_BANKNAME ? 190 : 120);
  be::GroupPtr family = group(1, "Family");
  tree->addGroup(family.get());
  const struct {
    uint32_t id, group;
    const char *bank, *name, *iban, *booked, *noted;
    int flags;
  } rows[] = {{1, 1, "Sample Savings Bank", "Checking", "DE02120300000000202051", "1520.30", "1490.00", 1},
              {2, 1, "Sample Savings Bank", "Savings", "DE02500105170137075030", "8000.00", nullptr, 2},
              {3, 0, "Other Bank & Co", "Credit card", "DE88100900001234567892", "-455.10", "0", 0}};
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  for (const auto &r : rows) {
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetId(ba, r.id);
    BE_BankAccount_SetGroupId(ba, r.group);
    BE_BankAccount_SetBankName(ba, r.bank);
    BE_BankAccount_SetAccountName(ba, r.name);
    BE_BankAccount_SetIban(ba, r.iban);
    BE_BankAccount_List_Add(ba, accounts.get());
    auto balance = [](const char *v) {
      be::BankBalancePtr b(v ? BE_BankBalance_new() : nullptr);
      if (b) {
        BE_BankBalance_SetValue(b.get(), brindortest::value(v).get());
        BE_BankBalance_SetCurrency(b.get(), "EUR");
      }
      return b;
    };
    tree->setItemFlags(tree->addBankAccount(ba, balance(r.booked).get(), balance(r.noted).get()), r.flags);
  }
  tree->expandItems();
  guitest::showWindow(win);
  save(win, "tree-bankaccounts-cells");
  delete win;
}

void addShareInfo(BE_SHAREINFO *parent, BE_SHAREINFO *child) { BE_ShareInfo_Tree2_AddChild(parent, child); }

BE_SHAREINFO *shareInfo(uint32_t id, int type, const char *name, const char *date, const char *amount,
                        const char *price, const char *fees, const char *realized, const char *unrealized,
                        const char *performance, const char *current) {
  BE_SHAREINFO *n = BE_ShareInfo_new();
  BE_ShareInfo_SetId(n, id);
  BE_ShareInfo_SetType(n, type);
  BE_ShareInfo_SetName(n, name);
  BE_ShareInfo_SetDepotName(n, "Main depot");
  BE_ShareInfo_SetCurrency(n, "EUR");
  if (date) BE_ShareInfo_SetDate(n, brindortest::date(date).get());
  const struct {
    const char *text;
    void (*set)(BE_SHAREINFO *, const STV_VALUE *);
  } values[] = {{amount, BE_ShareInfo_SetAmount},
                {price, BE_ShareInfo_SetPriceAmount},
                {fees, BE_ShareInfo_SetTotalFeesAmount},
                {realized, BE_ShareInfo_SetRealizedGain},
                {unrealized, BE_ShareInfo_SetUnrealizedGain},
                {performance, BE_ShareInfo_SetPerformance},
                {current, BE_ShareInfo_SetCurrentValue}};
  for (const auto &v : values) v.set(n, brindortest::value(v.text).get());  // NULL: no amount
  return n;
}

// A share with two lots, one of them partly sold, as the shares page shows the depot.
void shootDepotOverview(const Save &save) {
  FXMainWindow *win = guitest::newWindow("depot", 1300, 200);
  auto *tree = new FF_TradeTree(
      win, nullptr, 0,
      LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES);
  for (int type = FF_TradeTree::COLUMN_NAME; type <= FF_TradeTree::COLUMN_CURRENT_VALUE; type++)
    if (type != FF_TradeTree::COLUMN_TYPE && type != FF_TradeTree::COLUMN_TOTAL_GAIN)
      tree->addColumn(type,
                      type == FF_TradeTree::COLUMN_NAME || type == FF_TradeTree::COLUMN_UNREALIZED_GAIN ? 150 : 125);
  be::ShareInfoPtr share(shareInfo(1, BE_ShareInfoType_Share, "Sample Industries", nullptr, "15", "42.10", "9.90",
                                   "52.40", "83.00", "8.25", "631.50"));
  BE_SHAREINFO *lot1 = shareInfo(2, BE_ShareInfoType_Lot, "2026-02-02", "20260202", "5", "36.00", "4.95", "52.40",
                                 "30.50", "16.94", "210.50");
  addShareInfo(share.get(), lot1);
  addShareInfo(lot1, shareInfo(3, BE_ShareInfoType_Trade, "", "20260202", "10", "36.00", "4.95", nullptr, nullptr,
                               nullptr, nullptr));
  addShareInfo(lot1, shareInfo(4, BE_ShareInfoType_Trade, "", "20260615", "-5", "46.50", "4.95", "52.40", nullptr,
                               nullptr, nullptr));
  BE_SHAREINFO *lot2 = shareInfo(5, BE_ShareInfoType_Lot, "2026-09-14", "20260914", "10", "44.15", "4.95", nullptr,
                                 "-20.50", "-4.64", "421.00");
  addShareInfo(share.get(), lot2);
  addShareInfo(lot2, shareInfo(6, BE_ShareInfoType_Trade, "", "20260914", "10", "44.15", "4.95", nullptr, nullptr,
                               nullptr, nullptr));
  tree->addShareInfoTree(share.get(), nullptr);
  tree->expandItems();
  guitest::showWindow(win);
  save(win, "tree-depot");
  delete win;
}

// The module list of the main window with the program's modules.
void shootModuleList(const Save &save) {
  FXMainWindow *win = guitest::newWindow("modules", 130, 520);
  auto *list = new FXList(win, nullptr, 0, LIST_BROWSESELECT | LAYOUT_FILL_X | LAYOUT_FILL_Y | FRAME_SUNKEN);
  const struct {
    const char *name, *icon;
  } modules[] = {{"Bank Accounts", "bankaccount"}, {"Accounts", "account"},  {"Partners", "partners"},
                 {"Transfers", "transfers"},       {"Business", "business"}, {"Vehicles", "vehicles"},
                 {"Counters", "counters"},         {"Reports", "reports"},   {"Outbox", "outbox"}};
  for (const auto &m : modules) list->appendItem(new FF_ListItem(m.name, foxtest::app()->getIcon(m.icon), nullptr));
  list->selectItem(1);
  list->setCurrentItem(1);
  list->disableItem(7);
  guitest::showWindow(win);
  save(win, "modulelist");
  delete win;
}

}  // namespace

void shootObjectTrees(const Save &save) {
  shootBankAccountCells(save);
  shootDepotOverview(save);
  shootModuleList(save);
}
