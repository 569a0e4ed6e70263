/*
 * Fills trees and lists with fixed sample records, shows each in a window of its own and passes
 * that window with a picture name to the caller's save function. The steps follow one pattern:
 * make the window, set up the columns, add the groups, add the rows, expand, show, save, delete.
 * No state passes from one window to the next, so a picture can change without touching the
 * others. The save function has to finish with the window before it returns, because the window is
 * deleted right after.
 */
#include "object_trees.h"

#include <strovia/value.h>

#include <engine/lib/book/be_counter_value_fns.h>
#include <views/ff_bankaccounttree2.h>
#include <views/ff_bankingjobtree.h>
#include <views/ff_countertypetree.h>
#include <views/ff_countervaluetree.h>
#include <views/ff_listitem.h>
#include <views/ff_refuelingtree.h>
#include <views/ff_tradetree.h>
#include <views/ff_vehicletree.h>
#include <zentavo/value.h>

#include "foxbook.h"

namespace {

using Save = std::function<void(FXWindow *, const std::string &)>;
using foxtest::group;

// Deleting a FOX window deletes its children as well, so the caller's tree pointer is dead once
// this returns. Sorting and expanding must be done before the call.
void show(FXMainWindow *win, const Save &save, const char *name) {
  guitest::showWindow(win);
  save(win, name);
  delete win;
}

// The vehicle tab's tree with its columns, two vehicle groups and a vehicle at the root.
void shootVehicles(const Save &save) {
  FXMainWindow *win = nullptr;
  // treeWindow sets win through its reference parameter, and show later deletes that same window.
  auto *tree = treeWindow<FF_VehicleTree>(win, "vehicles", 930, 180);
  // The name comes first because the sort below goes by position 0. Two columns of 170 and five of
  // 115 make 915, which fits the window's 930.
  for (int type : {FF_VehicleTree::COLUMN_NAME, FF_VehicleTree::COLUMN_MAKE, FF_VehicleTree::COLUMN_MODEL,
                   FF_VehicleTree::COLUMN_LICENSE_PLATE, FF_VehicleTree::COLUMN_MEMO,
                   FF_VehicleTree::COLUMN_FUEL_CAPACITY, FF_VehicleTree::COLUMN_FUEL_TYPE})
    tree->addColumn(type, type == FF_VehicleTree::COLUMN_NAME || type == FF_VehicleTree::COLUMN_FUEL_TYPE ? 170 : 115);
  tree->addGroup(group(1, "Family"));
  tree->addGroup(group(2, "Business"));
  // The group numbers refer to the two groups above, and 0 leaves the moped at the root. The "&"
  // and "<L2>" put characters into the picture that the cells have to escape.
  const struct {
    uint32_t id, group;
    const char *name, *make, *model, *plate, *memo, *capacity;
    int fuelType;
  } rows[] = {{1, 1, "Family car", "Sample Motors", "Tourer", "AB-C 123", "winter tyres", "55", 8},
              {2, 2, "Smith & Sons van", "Cargo Works", "Transit <L2>", "XY-Z 77", "", "80", 9},
              {3, 0, "Moped", "Twowheel", "City 50", "123 ABC", "", "6.5", 5}};
  for (const auto &r : rows) {
    BE_VEHICLE *v = BE_Vehicle_new();
    BE_Vehicle_SetId(v, r.id);
    BE_Vehicle_SetGroupId(v, r.group);
    BE_Vehicle_SetName(v, r.name);
    BE_Vehicle_SetMake(v, r.make);
    BE_Vehicle_SetModel(v, r.model);
    BE_Vehicle_SetLicensePlate(v, r.plate);
    BE_Vehicle_SetMemo(v, r.memo);
    BE_Vehicle_SetFuelCapacity(v, brindortest::value(r.capacity).get());
    // Unit 1 is the one shown as litres, so the moped's cell reads "6.50 L".
    BE_Vehicle_SetFuelCapacityUnits(v, 1);
    BE_Vehicle_SetFuelType(v, r.fuelType);
    // The tree keeps the record, so there is no free in this loop.
    tree->addVehicle(v, FALSE, 0);
  }
  // Rising order puts vehicles before groups, so the moped ends up above both folders.
  tree->sortByColumn(0, TRUE);
  tree->expandAll();
  show(win, save, "tree-vehicles");
}

// One vehicle's refuelings with prices in the book's euro.
void shootRefuelings(const Save &save, uint32_t euroId) {
  FXMainWindow *win = nullptr;
  auto *tree = treeWindow<FF_RefuelingTree>(win, "refuelings", 760, 160);
  // Six columns of 115 and one of 50 make 740 in a window of 760.
  for (int type :
       {FF_RefuelingTree::COLUMN_DATE, FF_RefuelingTree::COLUMN_MILEAGE, FF_RefuelingTree::COLUMN_FUEL_AMOUNT,
        FF_RefuelingTree::COLUMN_FUEL_PRICE, FF_RefuelingTree::COLUMN_FLAGS, FF_RefuelingTree::COLUMN_PETROL_STATION,
        FF_RefuelingTree::COLUMN_MEMO})
    tree->addColumn(type, type == FF_RefuelingTree::COLUMN_FLAGS ? 50 : 115);
  // A refueling names its currency only by commodity id, so the tree reads the commodities before
  // the first row comes in.
  tree->readCommodities();
  // Dates and mileages rise together, as they would in a real log. The second row has flags 0 and
  // the others 1, so the flags column shows both.
  const struct {
    uint32_t id;
    const char *date, *mileage, *amount, *price, *station, *memo;
    uint32_t flags;
  } rows[] = {{1, "20261003", "48210", "41.30", "1.749", "Fill & Go", "", 1},
              {2, "20261019", "48795", "22.00", "1.689", "Highway North", "half tank", 0},
              {3, "20261102", "49330", "45.75", "1.719", "Fill & Go", "", 1}};
  for (const auto &r : rows) {
    BE_REFUELING *f = BE_Refueling_new();
    BE_Refueling_SetId(f, r.id);
    BE_Refueling_SetDate(f, brindortest::date(r.date).get());
    BE_Refueling_SetMileage(f, brindortest::value(r.mileage).get());
    BE_Refueling_SetMileageUnits(f, 9);
    BE_Refueling_SetFuelAmount(f, brindortest::value(r.amount).get());
    BE_Refueling_SetFuelAmountUnits(f, 1);
    BE_Refueling_SetFuelPrice(f, brindortest::value(r.price).get());
    // The id must be that of a commodity in the open book, which is why the caller passes it in.
    BE_Refueling_SetCommodityId(f, euroId);
    BE_Refueling_SetPetrolStation(f, r.station);
    BE_Refueling_SetMemo(f, r.memo);
    BE_Refueling_SetFlags(f, r.flags);
    tree->addRefueling(f, 0);
  }
  show(win, save, "tree-refuelings");
}

// The counters tab's tree and the readings tab of the power meter, with the figures the page
// computes (none for the first reading).
void shootCounters(const Save &save) {
  FXMainWindow *win = nullptr;
  auto *types = treeWindow<FF_CounterTypeTree>(win, "counters", 520, 140);
  for (int type : {FF_CounterTypeTree::COLUMN_NAME, FF_CounterTypeTree::COLUMN_X_LABEL,
                   FF_CounterTypeTree::COLUMN_Y_LABEL, FF_CounterTypeTree::COLUMN_Z_LABEL})
    types->addColumn(type, 120);
  types->addGroup(group(1, "Flat"));
  // "Garage" covers the sparse case: no group and a null second label. No counter gets a third
  // label, though its column is there.
  const struct {
    uint32_t id, group;
    const char *name, *x, *y;
  } counters[] = {
      {1, 1, "Power", "Day rate", "Night rate"}, {2, 1, "Water", "Cold", "Warm"}, {3, 0, "Garage", "Power", nullptr}};
  for (const auto &c : counters) {
    BE_COUNTER_TYPE *ct = BE_CounterType_new();
    BE_CounterType_SetId(ct, c.id);
    BE_CounterType_SetGroupId(ct, c.group);
    BE_CounterType_SetName(ct, c.name);
    BE_CounterType_SetXLabel(ct, c.x);
    BE_CounterType_SetYLabel(ct, c.y);
    types->addCounterType(ct, FALSE, 0);
  }
  types->expandAll();
  show(win, save, "tree-countertypes");

  // The first window is gone by now and its tree with it. The variable win is reused for the
  // second window, and the pointer to the first tree must not be used any more.
  auto *values = treeWindow<FF_CounterValueTree>(win, "readings", 1260, 140);
  using CV = FF_CounterValueTree;
  // Two columns of 100 and eight of 130 make 1240 in a window of 1260.
  for (int type : {CV::COLUMN_DATE, CV::COLUMN_X_VALUE, CV::COLUMN_DAYS_DIFFERENCE, CV::COLUMN_X_DIFFERENCE,
                   CV::COLUMN_X_PER_DAY, CV::COLUMN_X_PER_MONTH, CV::COLUMN_X_PER_YEAR, CV::COLUMN_TOTAL_X_PER_DAY,
                   CV::COLUMN_TOTAL_X_PER_MONTH, CV::COLUMN_TOTAL_X_PER_YEAR})
    values->addColumn(type, type == CV::COLUMN_DATE || type == CV::COLUMN_X_VALUE ? 100 : 130);
  // The list is only a workplace for the readings while their figures are computed; the rows get
  // them afterwards.
  be::CounterValueListPtr list(BE_CounterValue_List_new());
  // The readings step up by 307, 261 and 228 over 31, 28 and 31 days, so the rows show different
  // figures.
  const struct {
    uint32_t id;
    const char *date, *x;
  } readings[] = {
      {1, "20260101", "10234"}, {2, "20260201", "10541"}, {3, "20260301", "10802"}, {4, "20260401", "11030"}};
  for (const auto &r : readings) {
    BE_COUNTER_VALUE *cv = BE_CounterValue_new();
    BE_CounterValue_SetId(cv, r.id);
    BE_CounterValue_SetDate(cv, brindortest::date(r.date).get());
    BE_CounterValue_SetValueX(cv, brindortest::value(r.x).get());
    BE_CounterValue_List_Add(cv, list.get());
  }
  // Both calculations need the readings together in the list, so they have to run before the loop
  // below empties it.
  BE_CounterValue_List_CalculateTotalValues(list.get());
  BE_CounterValue_List_CalculateDiffValues(list.get());
  // Set before the rows are added, so the tree knows which reading has none before it.
  values->setFirstReadingId(readings[0].id);  // as the meter's tab names it
  // Taking the first entry out is what moves the loop on; without the removal it would get the
  // same reading for ever. It also leaves the tree as the only holder, as the list would otherwise
  // free the record too.
  while (BE_COUNTER_VALUE *cv = BE_CounterValue_List_First(list.get())) {
    BE_CounterValue_List_Del(cv);
    values->addCounterValue(cv, 0);
  }
  show(win, save, "tree-countervalues");
}

// The outbox's jobs in one folder per online session.
void shootBankingJobs(const Save &save) {
  FXMainWindow *win = nullptr;
  auto *tree = treeWindow<FF_BankingJobTree>(win, "jobs", 1150, 160);
  // This tree brings its own columns, so only widths are set here, with the column constants
  // serving as header positions.
  tree->setHeaderSize(FF_BankingJobTree::COLUMN_JOB_TYPE, 170);
  tree->setHeaderSize(FF_BankingJobTree::COLUMN_DETAILS, 340);
  tree->setHeaderSize(FF_BankingJobTree::COLUMN_BANK, 120);
  tree->setHeaderSize(FF_BankingJobTree::COLUMN_ACCOUNT, 210);
  tree->addGroup(group(7, "Sample Savings Bank (session 1)"));
  // The three jobs fill the row to different degrees: nothing but the command, a start date, then
  // an amount with a remote name and the status sent.
  const struct {
    uint32_t id;
    int command, status;
    const char *value, *remote, *first;
  } jobs[] = {{11, ZV_Transaction_CommandGetBalance, ZV_Transaction_StatusEnqueued, nullptr, nullptr, nullptr},
              {12, ZV_Transaction_CommandGetTransactions, ZV_Transaction_StatusEnqueued, nullptr, nullptr, "20261101"},
              {13, ZV_Transaction_CommandSepaTransfer, ZV_Transaction_StatusSent, "-120.50", "Smith & Sons", nullptr}};
  for (const auto &j : jobs) {
    // Unlike the records in the trees above, the job stays with this smart pointer and is freed at
    // the end of each round. The tree can't rely on the pointer it is given.
    zv::TransactionPtr t(ZV_Transaction_new());
    ZV_Transaction_SetUniqueId(t.get(), j.id);
    ZV_Transaction_SetUniqueAccountId(t.get(), 7);
    ZV_Transaction_SetCommand(t.get(), j.command);
    ZV_Transaction_SetStatus(t.get(), j.status);
    ZV_Transaction_SetLocalBic(t.get(), "SMPLDEXXXXX");
    ZV_Transaction_SetLocalIban(t.get(), "DE02120300000000202051");
    ZV_Transaction_SetRemoteName(t.get(), j.remote);
    if (j.first) ZV_Transaction_SetFirstDate(t.get(), brindortest::date(j.first).get());
    if (j.value) {
      zv::ValuePtr v(ZV_Value_fromString(j.value));
      // A value parsed from "-120.50" carries no currency, so it is added before the value goes
      // into the job.
      ZV_Value_SetCurrency(v.get(), "EUR");
      ZV_Transaction_SetValue(t.get(), v.get());
    }
    tree->addJob(t.get());
  }
  tree->expandAll();
  show(win, save, "tree-bankingjobs");
}

// The book's bank accounts as the bank-account page shows them: a payment waiting for the
// first account, a statement request for the second.
void shootBankAccountCells(const Save &save) {
  FXMainWindow *win = nullptr;
  auto *tree = treeWindow<FF_BankAccountTree2>(win, "bank accounts", 900, 200);
  // Two columns of 190 and four of 120 make 860 in a window of 900.
  for (int type : {FF_BankAccountTree2::COLUMN_BANKNAME, FF_BankAccountTree2::COLUMN_ACCOUNTNAME,
                   FF_BankAccountTree2::COLUMN_IBAN, FF_BankAccountTree2::COLUMN_BOOKEDBALANCE,
                   FF_BankAccountTree2::COLUMN_NOTEDBALANCE, FF_BankAccountTree2::COLUMN_FLAGS})
    tree->addColumn(
        type, type == FF_BankAccountTree2::COLUMN_IBAN || type == FF_BankAccountTree2::COLUMN_BANKNAME ? 190 : 120);
  // The group stays with this function instead of going to the tree. It is freed at the end of the
  // function, after the window with the tree has been deleted.
  be::GroupPtr family(group(1, "Family"));
  tree->addGroup(family.get());
  const struct {
    uint32_t id, group;
    const char *bank, *name, *iban, *booked, *noted;
    int flags;
  } rows[] = {{1, 1, "Sample Savings Bank", "Checking", "DE02120300000000202051", "1520.30", "1490.00", 1},
              {2, 1, "Sample Savings Bank", "Savings", "DE02500105170137075030", "8000.00", nullptr, 2},
              {3, 0, "Other Bank & Co", "Credit card", "DE88100900001234567892", "-455.10", "0", 0}};
  // Owns the accounts, while the tree only borrows them. The window is deleted explicitly below,
  // before this list goes out of scope, so no row outlives its account.
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  for (const auto &r : rows) {
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetId(ba, r.id);
    BE_BankAccount_SetGroupId(ba, r.group);
    BE_BankAccount_SetBankName(ba, r.bank);
    BE_BankAccount_SetAccountName(ba, r.name);
    BE_BankAccount_SetIban(ba, r.iban);
    BE_BankAccount_List_Add(ba, accounts.get());
    // A null text gives an empty pointer and so no balance at all, as with the noted balance of
    // the second account. The text "0" gives a real balance of zero, as with the third.
    auto balance = [](const char *v) {
      be::BankBalancePtr b(v ? BE_BankBalance_new() : nullptr);
      if (b) {
        BE_BankBalance_SetValue(b.get(), brindortest::value(v).get());
        BE_BankBalance_SetCurrency(b.get(), "EUR");
      }
      return b;
    };
    // The balances are temporaries that end with this statement. The flags go on the item that
    // addBankAccount returns, so the account has to be added first.
    tree->setItemFlags(tree->addBankAccount(ba, balance(r.booked).get(), balance(r.noted).get()), r.flags);
  }
  tree->expandItems();
  guitest::showWindow(win);
  save(win, "tree-bankaccounts-cells");
  delete win;
}

void addShareInfo(BE_SHAREINFO *parent, BE_SHAREINFO *child) { BE_ShareInfo_Tree2_AddChild(parent, child); }

// The caller owns the node until it is added below a parent. The amounts are plain texts in a
// fixed order, so swapping two of them compiles and shows up only in the picture.
BE_SHAREINFO *shareInfo(uint32_t id, int type, const char *name, const char *date, const char *amount,
                        const char *price, const char *fees, const char *realized, const char *unrealized,
                        const char *performance, const char *current) {
  BE_SHAREINFO *n = BE_ShareInfo_new();
  BE_ShareInfo_SetId(n, id);
  BE_ShareInfo_SetType(n, type);
  BE_ShareInfo_SetName(n, name);
  BE_ShareInfo_SetDepotName(n, "Main depot");
  BE_ShareInfo_SetCurrency(n, "EUR");
  // A share has no date of its own, so the date is set only when there is one; the amounts below
  // are set even when null.
  if (date) BE_ShareInfo_SetDate(n, brindortest::date(date).get());
  // Pairs each text with its setter, so one loop does the conversion for the seven amounts. A new
  // amount needs a parameter and a row here.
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
  // Lines and boxes, at the root too, make the three levels of share, lot and trade visible.
  auto *tree = new FF_TradeTree(
      win, nullptr, 0,
      LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES);
  // Relies on the column types being consecutive. Two of them are skipped, so a header's position
  // here is not its type.
  for (int type = FF_TradeTree::COLUMN_NAME; type <= FF_TradeTree::COLUMN_CURRENT_VALUE; type++)
    if (type != FF_TradeTree::COLUMN_TYPE && type != FF_TradeTree::COLUMN_TOTAL_GAIN)
      tree->addColumn(type,
                      type == FF_TradeTree::COLUMN_NAME || type == FF_TradeTree::COLUMN_UNREALIZED_GAIN ? 150 : 125);
  // The figures are typed in and not computed, so a change has to be carried through by hand. The
  // current value is 15 times 42.10, which is 631.50, and equals the lots' 210.50 and 421.00
  // together.
  be::ShareInfoPtr share(shareInfo(1, BE_ShareInfoType_Share, "Sample Industries", nullptr, "15", "42.10", "9.90",
                                   "52.40", "83.00", "8.25", "631.50"));
  // Ten bought and five sold leave 5. At 36.00 they cost 180.00 and at 42.10 they are worth
  // 210.50, so the open gain is 30.50 or 16.94 percent.
  BE_SHAREINFO *lot1 = shareInfo(2, BE_ShareInfoType_Lot, "2026-02-02", "20260202", "5", "36.00", "4.95", "52.40",
                                 "30.50", "16.94", "210.50");
  addShareInfo(share.get(), lot1);
  addShareInfo(lot1, shareInfo(3, BE_ShareInfoType_Trade, "", "20260202", "10", "36.00", "4.95", nullptr, nullptr,
                               nullptr, nullptr));
  // A sale is a trade with a negative amount.
  addShareInfo(lot1, shareInfo(4, BE_ShareInfoType_Trade, "", "20260615", "-5", "46.50", "4.95", "52.40", nullptr,
                               nullptr, nullptr));
  // The losing lot: ten at 44.15 cost 441.50 and are worth 421.00, which gives -20.50 or -4.64
  // percent.
  BE_SHAREINFO *lot2 = shareInfo(5, BE_ShareInfoType_Lot, "2026-09-14", "20260914", "10", "44.15", "4.95", nullptr,
                                 "-20.50", "-4.64", "421.00");
  addShareInfo(share.get(), lot2);
  addShareInfo(lot2, shareInfo(6, BE_ShareInfoType_Trade, "", "20260914", "10", "44.15", "4.95", nullptr, nullptr,
                               nullptr, nullptr));
  // Only the root is passed, and the lots and trades come along as its children. The share stays
  // owned here and is freed after the window is deleted.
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
  // Positions count from 0, so this is "Accounts". FOX keeps the selected and the current item
  // apart, hence the two calls with the same position.
  list->selectItem(1);
  list->setCurrentItem(1);
  // Position 7 is "Reports", shown greyed out; a module put in before it would shift the number.
  list->disableItem(7);
  guitest::showWindow(win);
  save(win, "modulelist");
  delete win;
}

}  // namespace

// The one entry point for callers. Each call deletes its window before the next begins, so the
// order is free; only the refuelings need the book's euro id.
void shootObjectTrees(const Save &save, uint32_t euroId) {
  shootVehicles(save);
  shootRefuelings(save, euroId);
  shootCounters(save);
  shootBankingJobs(save);
  shootBankAccountCells(save);
  shootDepotOverview(save);
  shootModuleList(save);
}
