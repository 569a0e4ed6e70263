// Writes a picture of every page of the setup wizard, of the open-database dialog and of
// the object trees (accounts, bank accounts, transfers, jobs and the record trees) with the
// transfer and job tool tips, filled with fixture data.
//   setup-screens --screenshots DIR
#include <cstdio>
#include <cstring>
#include <string>

#include <app/ff_dialogentries.h>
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
#include <views/ff_addresstree.h>
#include <views/ff_bankaccounttree.h>
#include <views/ff_itemtree.h>
#include <views/ff_jobtree.h>
#include <views/ff_partnertree.h>
#include <views/ff_printdoctree.h>
#include <views/ff_report2settingstree.h>
#include <views/ff_taxtree.h>
#include <views/ff_transfertree.h>
#include <widgora/tooltip.h>
#include <zentavo/accountspec.h>

#include "foxbook.h"
#include "object_trees.h"
#include "picture_file.h"
#include "testsupport.h"
#include "../lib/dialogs/user_steps.h"

namespace {

// Each shoot function builds a window or drives a dialog, fills it with fixture records, shows it
// and hands it to save, which writes a file below dir and passes on failures. main sets dir first,
// then prepares a temporary home, a banking object and an open book and attaches both to the
// application, because the dialogs and trees built later work on that state. Modal dialogs are
// filled from callbacks that run while they are open, and are cancelled after their last picture.
// At the end main detaches and closes everything in reverse order and turns failures into the exit
// status.
int failures = 0;
std::string dir;

// With dir "out" and name "tree-jobs" the path is "out/tree-jobs.png". The directory itself is not
// created here.
void save(FXWindow *w, const std::string &name) { foxtest::savePictureFile(w, dir + "/" + name + ".png", failures); }

// The spec is freed as soon as it has been added, so the banking object is the only way to reach
// the account after this call.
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
  // getNext() walks siblings, so only top-level items are compared, and the loop goes on after a
  // match: each top-level item with the prefix gets ticked. The cast is unchecked, so the list
  // must hold FXXCheckTreeItem objects. An empty list is left as it is.
  for (FXFoldingItem *i = list->getFirstItem(); i; i = i->getNext())
    if (i->getText().left(static_cast<FXint>(strlen(prefix))) == prefix)
      static_cast<FXXCheckTreeItem *>(i)->setChecked(true);
  list->update();  // the page may stand painted already
}

// Walks the running wizard from the first page to the last, filling a page before its picture is
// taken. The names array must follow the page order, since it only labels the files: page 2 gives
// "setupwiz-2-currency".
void shootWizard(FXMainWindow *owner, const std::string &bookPath) {
  FF_SetupWiz wiz(owner, "Setup Wizard", nullptr);
  wiz.create();
  foxtest::runWizard(&wiz, [&](FXDialogBox *) {
    const char *names[] = {"intro", "db", "currency", "accounts", "bank", "extro"};
    for (int page = 0; page < 6; page++) {
      // Pages are recognised by class, not by index, so the fill steps follow their page if the
      // order changes. A page that matches none of the three casts is pictured as it stands.
      if (auto *db = dynamic_cast<FF_SetupWiz_Db *>(wiz.getCurrentPage())) {
        db->getModuleCombo()->setCurrentItem(1, true);
        // The second argument asks the field to notify its target, so the page reacts as it would
        // to typed input.
        db->getPathField()->setText(bookPath.c_str(), true);
      }
      if (auto *accounts = dynamic_cast<FF_SetupWiz_Accounts *>(wiz.getCurrentPage())) {
        tick(accounts->getPlanList(), "Household");
        // tick only sets the state of the items, so the page is told explicitly to bring its
        // account tree in line with the ticked plan.
        accounts->updateAccountTree();
      }
      if (auto *bank = dynamic_cast<FF_SetupWiz_Bank *>(wiz.getCurrentPage()))
        tick(bank->getBankAccountTree(), "Sample");
      guitest::flush();
      save(&wiz, std::string("setupwiz-") + std::to_string(page) + "-" + names[page]);
      // Six pages need five steps. Page 5 gets no Return, and the wizard is cancelled below
      // instead of being completed.
      if (page < 5) guitest::user::key(KEY_Return);  // Next, the default button
    }
    usersteps::cancel(&wiz);
  });
}

// The steps are queued before selectExistingDb is called because that call runs the dialog
// modally: anything placed after it would come only once the dialog has closed. The path is there
// for the picture alone, as the dialog is cancelled.
void shootOpenDb(FXMainWindow *owner) {
  guitest::later([] {
    auto *dlg = dynamic_cast<FF_OpenDB *>(guitest::findModal());
    if (!dlg) return;
    dlg->getModuleCombo()->setCurrentItem(1, true);
    dlg->getPathField()->setText("/home/jane/books/household");
    guitest::flush();
    save(dlg, "dialog-opendb");
    usersteps::cancel(dlg);
  });
  ffDialogs().selectExistingDb(foxtest::app(), owner, "Open Existing Database", "");
}

// The parsed value is temporary and freed here, while the balance itself is returned unfreed for
// the caller to pass on.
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
  // Built by hand instead of through treeWindow, which passes layout options only and could not
  // ask for the lines and boxes wanted here.
  auto *tree = new FF_AccountTree(
      win, nullptr, 0,
      LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES);
  tree->setHeaderSize(0, 220);
  tree->setHeaderSize(2, 280);
  tree->setHeaderSize(3, 160);
  const struct {
    uint32_t id;
    const char *value;
  } balances[] = {{1, "1234.56"}, {110, "2800"}, {120, "-912.40"}, {126, "310.25"}, {101, "-455.10"}};
  // An id that the plan does not contain is skipped, so a changed plan costs an amount in the
  // picture but does not stop the run. Account 110, for example, gets 2800 in the commodity eurId.
  for (const auto &b : balances)
    if (BE_ACCOUNT *a = BE_Account_Tree_GetById(plan, b.id)) BE_Account_SetBranchBalance(a, balance(b.value, eurId));
  // The balances carry only a commodity id, so the commodities are read before the accounts are
  // added.
  tree->readCommodities();
  tree->addAccountTree(plan, 0);
  tree->expandAll();
  guitest::showWindow(win);
  save(win, "tree-accounts");
  // Deleting a FOX window deletes its children too, so the tree must not be deleted separately or
  // used after this. The variable win is then reused for the next window.
  delete win;

  auto *banks = treeWindow<FF_BankAccountTree>(win, "trees", 1000, 240);
  banks->addGroup(foxtest::group(1, "Family"));
  // The last field is a group id: 1 is the group added above, while 0 matches no group added here.
  // The mark-up characters in the third bank name let the picture show how the tree draws them.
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
    // Turns a missing amount into a null balance, so the savings account goes to the tree with a
    // booked balance and no noted one.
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

// The application's tool tip window, kept shown: the toolkit's tip hides itself on the next
// update when no window under the pointer asks for it.
class ShownTip : public FXXToolTip {
  FXDECLARE(ShownTip)
protected:
  // FXIMPLEMENT generates a function that makes an object without arguments, so the class needs
  // this constructor although saveTip uses the other one.
  ShownTip() = default;

public:
  // TOOLTIP_PERMANENT keeps the tip from being hidden by its timer; onUpdate below deals with the
  // other way it could vanish.
  explicit ShownTip(FXApp *a) : FXXToolTip(a, TOOLTIP_PERMANENT) {}
  // Returning 1 marks the message as handled, and since the base handler is not called its hiding
  // logic does not run.
  long onUpdate(FXObject *, FXSelector, void *) { return 1; }
};
// This map is searched before that of FXXToolTip, so only the update message is diverted; other
// messages still reach the base class.
FXDEFMAP(ShownTip) ShownTipMap[] = {FXMAPFUNC(SEL_UPDATE, 0, ShownTip::onUpdate)};
FXIMPLEMENT(ShownTip, FXXToolTip, ShownTipMap, ARRAYNUMBER(ShownTipMap))

// A mark-up tool tip as the tree shows it under the pointer.
void saveTip(const FXString &text, const std::string &name) {
  auto *tip = new ShownTip(foxtest::app());
  tip->create();
  // The text has to be set before the default width and height are asked for, because the tip is
  // sized to fit it.
  tip->setText(text);
  tip->position(20, 20, tip->getDefaultWidth(), tip->getDefaultHeight());
  tip->show();
  // Pending events are handled first and the windows marked dirty are then painted at once, so the
  // tip is drawn before its picture is taken.
  foxtest::app()->runWhileEvents();
  foxtest::app()->repaint();
  save(tip, name);
  delete tip;
}

void shootTransfers() {
  FXMainWindow *win = nullptr;
  auto *tree = treeWindow<FF_TransferTree>(win, "transfers", 1000, 220);
  // Each pair is a column type and its width in pixels.
  const struct { int type, width; } columns[] = {{1, 100}, {2, 200}, {3, 260}, {4, 110}, {5, 110}, {6, 100}, {12, 50}};
  for (const auto &c : columns) tree->addColumn(c.type, c.width);
  // The group ids are what the month field of the rows refers to: row 3, dated 20260401, has month
  // 2 and lands under "2026/04". The groups must exist before the rows are added, as
  // findGroupItemById looks them up.
  tree->addGroup(foxtest::group(1, "2026/03"));
  tree->addGroup(foxtest::group(2, "2026/04"));
  // The texts hold line breaks, a blank line, a tab, an ampersand and angle brackets, so the
  // picture shows how the tree copes with each of them.
  const struct {
    uint32_t id, month;
    const char *date, *name, *purpose, *value;
    uint32_t flags;
    int status;
  } rows[] = {
      {1, 1, "20260303", "Smith & Sons", "Invoice 2026-114\nCustomer 77", "-1250.00", 2, 10},
      {2, 1, "20260318", "City <Power> Works", "Power\n\nMarch", "-84.20", 0, 3},
      {3, 2, "20260401", "Jane Doe", "Rent April", "-950.00", 8, 1},
      {4, 2, "20260412", "Savings", "Transfer\tto savings", "-200.00", 1, 0},
  };
  for (const auto &r : rows) {
    // Dates and values are freed once set, but the statement is handed to the tree and not freed
    // here.
    BE_STATEMENT *st = BE_Statement_new();
    BE_Statement_SetId(st, r.id);
    VELK_DATE *date = VELK_Date_fromString(r.date);
    BE_Statement_SetDate(st, date);
    VELK_Date_free(date);
    BE_Statement_SetRemoteName(st, r.name);
    BE_Statement_SetPurpose(st, r.purpose);
    STV_VALUE *value = STV_Value_fromString(r.value);
    BE_Statement_SetValue(st, value);
    STV_Value_free(value);
    BE_Statement_SetCurrency(st, "EUR");
    BE_Statement_SetFlags(st, r.flags);
    BE_Statement_SetStatus(st, r.status);
    BE_Statement_SetLocalName(st, "Jane Doe");
    BE_Statement_SetLocalIban(st, "DE02120300000000202051");
    BE_Statement_SetLocalBic(st, "SMPLDEXXXXX");
    BE_Statement_SetRemoteIban(st, "DE88100900001234567892");
    BE_Statement_SetRemoteBic(st, "OTHRDEXXXXX");
    BE_Statement_SetEndToEndId(st, "E2E-2026-0001");
    tree->addTransferToItem(st, tree->findGroupItemById(r.month), 0);
  }
  tree->expandAll();
  tree->sortByColumn(0, TRUE);
  guitest::showWindow(win);
  save(win, "tree-transfers");
  // The tip text comes from the tree's own item, so it is fetched before the window is deleted.
  // Transfer 1 has a two-line purpose and an ampersand in its name.
  saveTip(tree->findTransferItemById(1)->getColumnTooltipText(0), "tree-transfers-tip");
  delete win;
}

void shootJobs() {
  FXMainWindow *win = guitest::newWindow("jobs", 1200, 240);
  auto *tree = new FF_JobTree(
      win, nullptr, 0,
      LAYOUT_FILL_X | LAYOUT_FILL_Y | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES);
  tree->setHeaderSize(FF_JobTree::COLUMN_TYPE, 190);
  tree->setHeaderSize(FF_JobTree::COLUMN_FLAGS, 200);
  tree->readPartnersAndCommodities();
  BE_TASK *task = BE_Task_new();
  BE_Task_SetId(task, 1);
  VELK_DATE *entered = VELK_Date_fromString("20260302");
  BE_Task_SetEnterDate(task, entered);
  BE_Task_SetMemo(task, "Kitchen & hall");
  // The parsed sums are passed straight on and no pointer is kept, unlike the item values below,
  // which are freed after being set. Check which pattern a setter needs before copying either.
  BE_Task_SetTotalSum(task, STV_Value_fromString("1840"));
  BE_Task_SetOpenSum(task, STV_Value_fromString("920"));
  BE_ITEM_LIST *ordered = BE_Item_List_new();
  const struct {
    const char *name, *value;
    int units;
  } items[] = {{"Tiles <60x60>", "24", 4}, {"Fitting", "6", 7}};
  for (const auto &i : items) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetName(item, i.name);
    STV_VALUE *value = STV_Value_fromString(i.value);
    BE_Item_SetValue(item, value);
    STV_Value_free(value);
    BE_Item_SetUnits(item, i.units);
    // The item comes first and the list second. The finished list goes to the task and is not
    // freed here.
    BE_Item_List_Add(item, ordered);
  }
  BE_Task_SetOpenOrderedItems(task, ordered);
  tree->addTask(task, 0);
  // The task is freed once the tree has it, so later code finds it through findTaskItemById. The
  // jobs below are not freed after being added.
  BE_Task_free(task);
  // The reference field links the jobs: 11 refers to 10, and both 12 and 13 refer to 11. A job is
  // listed after the one it refers to. The flags are not stored in the job but passed to addJob;
  // those of job 13 combine to 0x1649.
  const struct {
    uint32_t id, reference;
    int type, priority, flags;
    const char *code, *memo, *total, *open;
  } jobs[] = {
      {10, 0, 2, 2, 0, "OF-7", "First offer", "1840", nullptr},
      {11, 10, 3, 3, 0x10 | 0x80, "OR-7", "Ordered", "1840", nullptr},
      {12, 11, 6, 0, 0x10, "DL-7", "Half delivered", nullptr, nullptr},
      {13, 11, 7, 4, 0x1 | 0x40 | 0x8 | 0x400 | 0x1000 | 0x200, "IN-7", "Invoice", "1840", "920"},
  };
  for (const auto &j : jobs) {
    BE_JOB *job = BE_Job_new();
    BE_Job_SetId(job, j.id);
    BE_Job_SetTaskId(job, 1);
    BE_Job_SetReferenceId(job, j.reference);
    BE_Job_SetType(job, j.type);
    BE_Job_SetPriority(job, j.priority);
    BE_Job_SetCode(job, j.code);
    BE_Job_SetMemo(job, j.memo);
    BE_Job_SetEnterDate(job, entered);
    BE_Job_SetDueDate(job, entered);
    // A missing sum stays null instead of becoming zero: job 12 has neither sum, and jobs 10 and
    // 11 have a total but no open sum.
    BE_Job_SetTotalSum(job, j.total ? STV_Value_fromString(j.total) : nullptr);
    BE_Job_SetOpenSum(job, j.open ? STV_Value_fromString(j.open) : nullptr);
    tree->addJob(job, j.flags);
  }
  // One date object serves the task and all jobs, as enter date and due date, so it can be freed
  // only after the loop.
  VELK_Date_free(entered);
  tree->makeJobVisible(13);
  guitest::showWindow(win);
  save(win, "tree-jobs");
  saveTip(tree->findTaskItemById(1)->getColumnTooltipText(FF_JobTree::COLUMN_MEMO), "tree-jobs-tasktip");
  saveTip(tree->findJobItemById(13)->getColumnTooltipText(FF_JobTree::COLUMN_FLAGS), "tree-jobs-statustip");
  delete win;
}

// The trees of one record per row, side by side.
void shootRecordTrees() {
  FXMainWindow *win = guitest::newWindow("records", 1290, 420);
  // The matrix fills row by row in the order of creation: partners, taxes and items above, then
  // addresses, profiles and print documents. Three cells of 420 take 1260 of the 1290 pixels in
  // width and two of 200 take 400 of the 420 in height, so a larger cell or a further row needs a
  // larger window.
  auto *grid = new FXMatrix(win, 3, MATRIX_BY_COLUMNS | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto cell = [grid](const char *title) {
    auto *box = new FXGroupBox(grid, title, GROUPBOX_TITLE_LEFT | FRAME_GROOVE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                               0, 0, 420, 200);
    return box;
  };
  auto *partners = new FF_PartnerTree(cell("Partners"), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setFolderIcons(partners);
  partners->addGroup(foxtest::group(1, "Customers"));
  const char *people[][3] = {{"Smith & Sons", nullptr, "1"}, {"Doe", "Jane", "1"}, {"Miller", "<Max>", "0"}};
  for (int i = 0; i < 3; i++) {
    BE_PARTNER *p = BE_Partner_new();
    BE_Partner_SetId(p, i + 1);
    BE_Partner_SetLastName(p, people[i][0]);
    BE_Partner_SetFirstName(p, people[i][1]);
    // Turns a single digit into its number, '1' - '0' = 1, so group ids in this table must stay
    // below 10. Miller's 0 matches no group added here.
    BE_Partner_SetGroupId(p, people[i][2][0] - '0');
    partners->addPartner(p);
  }
  auto *taxes = new FF_TaxTree(cell("Taxes"), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  const char *taxRows[][2] = {{"VAT19", "Value added tax 19 %"}, {"VAT7", "Reduced rate"}};
  for (int i = 0; i < 2; i++) {
    BE_TAX *t = BE_Tax_new();
    BE_Tax_SetId(t, i + 1);
    BE_Tax_SetCode(t, taxRows[i][0]);
    BE_Tax_SetName(t, taxRows[i][1]);
    taxes->addTax(t);
  }
  auto *items = new FF_ItemTree(cell("Items"), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  const char *itemRows[][3] = {{"T-60", "Tiles", "60 x 60 cm, grey"}, {"H-1", "Hour", "Fitting & laying"}};
  for (int i = 0; i < 2; i++) {
    BE_ITEM *it = BE_Item_new();
    BE_Item_SetId(it, i + 1);
    BE_Item_SetCode(it, itemRows[i][0]);
    BE_Item_SetName(it, itemRows[i][1]);
    BE_Item_SetMemo(it, itemRows[i][2]);
    items->addEngineItem(it);
  }
  auto *addresses = new FF_AddressTree(cell("Addresses"), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  const char *addressRows[][4] = {{"Office", "Main Street 1", "Springfield", "Germany"},
                                  {"Depot", "Dock Road 7", "Harbour City", "Germany"}};
  for (int i = 0; i < 2; i++) {
    BE_ADDRESS *a = BE_Address_new();
    BE_Address_SetId(a, i + 1);
    BE_Address_SetName(a, addressRows[i][0]);
    BE_Address_SetStreetNum(a, addressRows[i][1]);
    BE_Address_SetCity(a, addressRows[i][2]);
    BE_Address_SetCountry(a, addressRows[i][3]);
    addresses->addAddress(a, 0);
  }
  auto *profiles = new FF_Report2SettingsTree(cell("Report profiles"), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setFolderIcons(profiles);
  profiles->addGroup(foxtest::group(1, "Monthly"));
  const char *profileRows[][2] = {{"Spending", "Expenses by category"}, {"Income", "Salary & other income"}};
  for (int i = 0; i < 2; i++) {
    BR_REPORT2_SETTINGS *s = BR_Report2_Settings_new();
    BR_Report2_Settings_SetId(s, i + 1);
    BR_Report2_Settings_SetGroupId(s, 1);
    BR_Report2_Settings_SetName(s, profileRows[i][0]);
    BR_Report2_Settings_SetDescription(s, profileRows[i][1]);
    profiles->addSettings(s);
  }
  auto *docs = new FF_PrintDocTree(cell("Print documents"), nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setFolderIcons(docs);
  docs->setHeaderSize(0, 200);
  // Two of the categories differ only in case, so the picture shows whether the tree keeps them
  // apart.
  const char *docRows[][2] = {{"Invoices", "Invoice A4"}, {"invoices", "Invoice & delivery note"}, {"", "Letter"}};
  for (int i = 0; i < 3; i++) {
    BR_PRINT_DOC *d = BR_PrintDoc_new();
    BR_PrintDoc_SetId(d, i + 1);
    BR_PrintDoc_SetCategory(d, docRows[i][0]);
    BR_PrintDoc_SetName(d, docRows[i][1]);
    docs->addDoc(d, FALSE);
    // Unlike the other records in this function, the document is freed by the caller after it has
    // been added.
    BR_PrintDoc_free(d);
  }
  // The element type is spelled out because the three pointers have different classes, from which
  // the loop could not deduce a common one. Expanding comes after filling, so that the records
  // inside the groups are visible.
  for (FF_GroupTree *t : std::initializer_list<FF_GroupTree *>{partners, profiles, docs}) t->expandAll();
  // Room for the longest fixture texts.
  const struct {
    FF_GroupTree *tree;
    int col, width;
  } widths[] = {{partners, 0, 150},  {taxes, 1, 220},     {items, 2, 140},    {addresses, 0, 70},
                {addresses, 1, 120}, {addresses, 2, 110}, {addresses, 3, 80}, {profiles, 1, 240}};
  for (const auto &w : widths) w.tree->setHeaderSize(w.col, w.width);
  guitest::showWindow(win);
  save(win, "tree-records");
  delete win;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3 || std::strcmp(argv[1], "--screenshots") != 0) {
    std::fprintf(stderr, "usage: setup-screens --screenshots DIR\n");
    return 1;
  }
  dir = argv[2];
  // Holds the banking data and the book. As a local it is destroyed only when main returns, after
  // both have been closed.
  testsupport::TempHome home;
  // The second initialisation is not tried if the first fails.
  if (STV_Init() < 0 || BE_Init(nullptr) < 0) return 1;
  FF_App *app = foxtest::app();
  ZV_BANKING *banking = ZV_Banking_new("Brindor", home.file("zentavo").c_str(), 0);
  ZV_Banking_Init(banking);
  // This name begins with "Sample", the prefix shootWizard ticks on the bank page; change both
  // together.
  addOnlineAccount(banking, "Sample Savings Bank", "Checking", "DE02120300000000202051", "SMPLDEXXXXX");
  addOnlineAccount(banking, "Other Bank", "Credit card", "DE88100900001234567892", "OTHRDEXXXXX");
  app->setBanking(banking);

  // A book with the euro, for the account tree's amounts.
  STV_DB *db = nullptr;
  STV_DbFactory(("dir://" + home.file("book")).c_str(), &db);
  BE_BOOK *book = BE_Book_new(db);
  // The handle is freed once the book has been made from it; from here on the database is reached
  // only through the book.
  STV_DB_free(db);
  BE_Book_Create(book, 0);
  BE_Book_Open(book, BE_BOOK_FLAGS_READWRITE);
  // The tables are created between BeginEdit and EndEdit and opened in a second pass, once that
  // edit has ended.
  BE_Book_BeginEdit(book, 0);
  for (int type : foxtest::allTableTypes()) BE_Book_CreateTable(book, type, BE_BOOK_FLAGS_READWRITE);
  BE_Book_EndEdit(book, 0);
  for (int type : foxtest::allTableTypes()) BE_Book_OpenTable(book, type, BE_BOOK_FLAGS_READWRITE);
  // Kept until the end of main, since its id is read again for the pictures that show amounts.
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  BE_Commodity_SetSymbol(eur, "\u20ac");
  BE_Book_AddCommodity(book, 2, eur, 1);
  // Must come before the trees are built, as some of them read their commodities while being
  // filled.
  app->setBook(book);

  FXMainWindow *owner = guitest::newWindow("owner", 10, 10);
  shootWizard(owner, home.file("household"));
  shootOpenDb(owner);
  {
    // The household plan as the wizard gives it, shown with balances.
    FF_SetupWiz wiz(owner, "Setup Wizard", nullptr);
    wiz.create();
    // Index 3 is the accounts page, as in the names of shootWizard; the cast is unchecked, so a
    // new page before it would break this. The wizard is not run here, so the page is initialised
    // by hand with an empty group.
    auto *page = static_cast<FF_SetupWiz_Accounts *>(wiz.pageAtIndex(3));
    VELK_DB_NODE *group = VELK_DB_Group_new("accounts");
    page->init(group);
    VELK_DB_Group_free(group);
    tick(page->getPlanList(), "Household");
    page->updateAccountTree();
    // The account tree comes from wiz, so it is pictured inside this block, before the wizard is
    // destroyed.
    shootTrees(book, BE_Commodity_GetId(eur), wiz.getAccountTree());
  }
  shootTransfers();
  shootJobs();
  shootRecordTrees();
  shootObjectTrees(save, BE_Commodity_GetId(eur));
  delete owner;

  // The application lets go of the book before it is closed and freed, so it is never left with a
  // dangling pointer; the banking object is treated the same way below.
  app->setBook(nullptr);
  BE_Commodity_free(eur);
  BE_Book_Close(book, 0);
  BE_Book_free(book);
  app->setBanking(nullptr);
  ZV_Banking_Fini(banking);
  ZV_Banking_free(banking);
  BE_Fini();
  STV_Fini();
  // Any failure counted while saving makes the run fail, though the remaining pictures are still
  // attempted.
  return failures ? 1 : 0;
}
