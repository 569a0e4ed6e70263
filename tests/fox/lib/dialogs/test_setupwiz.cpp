// The book setup wizard driven page by page to a book on disk, and the account plans page
// against plan folders of its own.
#include <clocale>
#include <map>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <app/ff_setupwizresult.h>
#include <dialogs/wizards/setup/ff_setupwiz.h>
#include <dialogs/wizards/setup/ff_setupwiz_accounts.h>
#include <dialogs/wizards/setup/ff_setupwiz_bank.h>
#include <dialogs/wizards/setup/ff_setupwiz_currency.h>
#include <dialogs/wizards/setup/ff_setupwiz_db.h>
#include <velkano/directory.h>
#include <views/ff_accounttree.h>
#include <views/ff_bankaccounttree.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>

#include <fxkeys.h>

#include "user_steps.h"
#include "window_fixture.h"
#include "wizard_user_steps.h"

namespace {

using brindortest::Book;
using brindortest::LogCapture;

// Numbers of the book's tables for currencies, accounts and bank accounts. Writing the book and
// reading it back must use the same ones.
constexpr int kCommodities = 2, kAccounts = 3, kBankAccounts = 6;

// Clicks the check box of an item, as a user does.
void clickCheckBox(FXFoldingList *list, FXFoldingItem *item) {
  // The position of the box is found by probing: first down the list at x = 10 until the item's
  // row is met, then along that row until hitItem reports the check box. The click then goes
  // through the mouse handling of the list, which setting the item's state directly would bypass.
  for (FXint y = 0; y < list->getHeight(); y++) {
    if (list->getItemAt(10, y) != item) continue;
    for (FXint x = 0; x < 80; x++) {
      if (list->hitItem(item, x, y) == FXXCheckTreeItem::HIT_CHECKBOX) {
        guitest::user::click(list, x, y);
        return;
      }
    }
  }
  // Reached when the item is scrolled out of view or has no box within the first 80 pixels. The
  // failure is recorded, but the caller goes on.
  ADD_FAILURE() << "no check box for " << item->getText().text();
}

// Compares only as many characters as the prefix has, so a row with further columns after the name
// still matches. Only top-level items are searched; the first match wins, and null means there was
// none.
FXFoldingItem *itemWithText(FXFoldingList *list, const char *prefix) {
  for (FXFoldingItem *i = list->getFirstItem(); i; i = i->getNext())
    if (i->getText().left(static_cast<FXint>(strlen(prefix))) == prefix) return i;
  return nullptr;
}

// Stores what the wizard gathered as the main window does: currencies, bank accounts, then
// the accounts parents first, each in the default currency.
void writeBook(BE_BOOK *book, const FF_SetupWiz &wiz) {
  // All additions lie between BeginEdit and EndEdit. A failed ASSERT leaves only this function, so
  // the caller goes on with an incomplete book and finds out at its own checks.
  ASSERT_EQ(0, BE_Book_BeginEdit(book, 0));
  for (BE_COMMODITY *c = BE_Commodity_List_First(wiz.getCommodityList()); c; c = BE_Commodity_List_Next(c))
    ASSERT_EQ(0, BE_Book_AddCommodity(book, kCommodities, c, 0));
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(wiz.getBankAccountList()); ba; ba = BE_BankAccount_List_Next(ba))
    ASSERT_EQ(0, BE_Book_AddBankAccount(book, kBankAccounts, ba, 0));
  // Looked up in the list whose entries have just been added, because the accounts below need the
  // id of the stored currency.
  BE_COMMODITY *main = BE_Commodity_List_GetByCode(wiz.getCommodityList(), wiz.getCurrencyCode().text());
  ASSERT_NE(nullptr, main);
  // The walk meets a parent before its children, which matters because a child takes its parent's
  // id and the parent must have been added by then: Expenses, then Food, then Groceries. The ids
  // are written into the wizard's own account objects.
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(wiz.getAccountTree()); a; a = BE_Account_Tree_GetBelow(a)) {
    if (BE_ACCOUNT *parent = BE_Account_Tree_GetParent(a)) BE_Account_SetParentId(a, BE_Account_GetId(parent));
    BE_Account_SetPrimaryCommodityId(a, BE_Commodity_GetId(main));
    ASSERT_EQ(0, BE_Book_AddAccount(book, kAccounts, a, 0));
  }
  ASSERT_EQ(0, BE_Book_EndEdit(book, 0));
}

// Drives the setup wizard through its pages: intro, database, currency, accounts, bank and a
// closing page. Most tests build the wizard on a hidden owner window and hand runWizard the steps
// to do while it is shown; its result is 1 after Finish and 0 after Cancel. What the pages
// gathered is then read from the wizard object, which stays usable after it has closed. The plans
// test does not run the wizard at all and works on its accounts page directly.
class SetupWizTest : public foxtest::OwnerWindowTest<> {
protected:
  SetupWizTest() : OwnerWindowTest("owner", 100, 100, foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    // The folder of the account plans depends on the message locale, so it is fixed here; under
    // "C" the tests expect the subfolder "c".
    setlocale(LC_MESSAGES, "C");
  }
  // Registers an online account with the application's banking object. The tests call this before
  // they build the wizard, whose bank page then offers the account under its bank name.
  void addOnlineAccount(const char *bank, const char *iban) {
    ZV_ACCOUNTSPEC *spec = ZV_AccountSpec_new();
    ZV_AccountSpec_SetBankName(spec, bank);
    ZV_AccountSpec_SetIban(spec, iban);
    ZV_AccountSpec_SetOwnerName(spec, "Jane Doe");
    ASSERT_EQ(0, ZV_Banking_AddAccountSpec(foxtest::app()->getBanking(), spec));
    ZV_AccountSpec_free(spec);
  }
  // Plans are looked up in these data folders only, in this order.
  void useDataFolders(std::initializer_list<std::string> folders) {
    // Undefining the path first drops the folders set before, including those of an earlier call
    // in the same test.
    VELK_PathManager_UndefinePath("brindor", "datadir");
    VELK_PathManager_DefinePath("brindor", "datadir");
    for (const auto &f : folders)
      VELK_PathManager_AddRelPath("test", "brindor", "datadir", f.c_str(), VELK_PATHMANAGER_RELMODE_NONE);
  }
};

TEST_F(SetupWizTest, DrivenPageByPageItGathersABookThatIsThenCreatedOnDisk) {
  // Two accounts are offered and only the second gets ticked, so a page that takes over everything
  // would be noticed.
  addOnlineAccount("First Bank", "DE02120300000000202051");
  addOnlineAccount("Second Bank", "DE02500105170137075030");
  const std::string path = home_.file("newbook");
  FF_SetupWiz wiz(window_, "Setup Wizard", nullptr);
  wiz.create();
  FXuint result = foxtest::runWizard(&wiz, [&](FXDialogBox *) {
    FXButton *next = wiz.getNextButton();
    EXPECT_GE(wiz.getWidth(), 800);
    EXPECT_GE(wiz.getHeight(), 500);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(usersteps::press(&wiz, FF_Wizard::ID_NEXT));

    auto *db = dynamic_cast<FF_SetupWiz_Db *>(wiz.getCurrentPage());
    ASSERT_NE(nullptr, db);
    EXPECT_FALSE(next->isEnabled());  // no path yet
    // Blanks alone do not count as a path, so Next has to stay disabled.
    usersteps::retype(db->getPathField(), "   ");
    EXPECT_FALSE(next->isEnabled());
    FXComboBox *module = db->getModuleCombo();
    EXPECT_TRUE(usersteps::pick(module, module->getItemText(1).text()));
    EXPECT_STREQ("Path", db->getPathLabel()->getText().text());
    usersteps::retype(db->getPathField(), path);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(usersteps::press(&wiz, FF_Wizard::ID_NEXT));

    auto *currency = dynamic_cast<FF_SetupWiz_Currency *>(wiz.getCurrentPage());
    ASSERT_NE(nullptr, currency);
    FXComboBox *combo = currency->getCurrencyCombo();
    EXPECT_STREQ("EUR", combo->getText().text());
    EXPECT_TRUE(next->isEnabled());
    // The entry "(select)" stands for no currency, so picking it must block Next until a real one
    // is picked.
    EXPECT_TRUE(usersteps::pick(combo, "(select)"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(usersteps::pick(combo, "USD"));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(usersteps::press(&wiz, FF_Wizard::ID_NEXT));

    auto *accounts = dynamic_cast<FF_SetupWiz_Accounts *>(wiz.getCurrentPage());
    ASSERT_NE(nullptr, accounts);
    // Pending events are worked off first, because the check box is searched for by its position
    // on the screen.
    guitest::flush();
    FXFoldingItem *household = itemWithText(accounts->getPlanList(), "Household");
    ASSERT_NE(nullptr, household);
    // Showing the page must not add accounts by itself; only the tick does.
    EXPECT_EQ(0u, BE_Account_Tree_GetCount(wiz.getAccountTree()));
    clickCheckBox(accounts->getPlanList(), household);
    EXPECT_GT(BE_Account_Tree_GetCount(wiz.getAccountTree()), 20u);
    EXPECT_NE(nullptr, accounts->getAccountView()->findAccountItemById(126));  // Groceries
    EXPECT_TRUE(usersteps::press(&wiz, FF_Wizard::ID_NEXT));

    auto *bank = dynamic_cast<FF_SetupWiz_Bank *>(wiz.getCurrentPage());
    ASSERT_NE(nullptr, bank);
    guitest::flush();
    FXFoldingItem *second = itemWithText(bank->getBankAccountTree(), "Second Bank");
    ASSERT_NE(nullptr, second);
    clickCheckBox(bank->getBankAccountTree(), second);
    EXPECT_TRUE(usersteps::press(&wiz, FF_Wizard::ID_NEXT));

    // The button is the same one on all pages. On the last page it reads "Finish", and pressing it
    // ends the run.
    EXPECT_STREQ("Finish", next->getText().text());
    EXPECT_TRUE(usersteps::press(&wiz, FF_Wizard::ID_NEXT));
  });
  ASSERT_EQ(1u, result);
  EXPECT_EQ("dir://" + path, wiz.getDatabaseUrl().text());
  EXPECT_STREQ("USD", wiz.getCurrencyCode().text());
  ASSERT_EQ(1u, BE_BankAccount_List_GetCount(wiz.getBankAccountList()));
  EXPECT_STREQ("Second Bank", BE_BankAccount_GetBankName(BE_BankAccount_List_First(wiz.getBankAccountList())));

  // Noted now as the number to expect when the accounts are read back.
  const size_t accountCount = BE_Account_Tree_GetCount(wiz.getAccountTree());
  {
    // The writing book lives in a block of its own, so it is closed and gone before the second
    // object opens the same folder. What is read below therefore comes from disk.
    Book book = createBook("dir://", "newbook", foxtest::allTableTypes());
    writeBook(book.get(), wiz);
    ASSERT_EQ(0, BE_Book_Close(book.get(), 0));
  }

  // The book on disk holds both currencies, the ticked bank account and the plan's
  // accounts under their parents, in the default currency.
  Book book = newBook("dir://", "newbook");
  // Opening the book does not open its tables; each one has to be opened before its list can be
  // read.
  ASSERT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
  for (int type : {kCommodities, kAccounts, kBankAccounts})
    ASSERT_EQ(0, BE_Book_OpenTable(book.get(), type, BE_BOOK_FLAGS_READWRITE));
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  ASSERT_EQ(0, BE_Book_ReadCommodityList(book.get(), kCommodities, commodities.get()));
  EXPECT_EQ(2u, BE_Commodity_List_GetCount(commodities.get()));
  BE_COMMODITY *usd = BE_Commodity_List_GetByCode(commodities.get(), "USD");
  ASSERT_NE(nullptr, usd);
  be::BankAccountListPtr banks(BE_BankAccount_List_new());
  ASSERT_EQ(0, BE_Book_ReadBankAccountList(book.get(), kBankAccounts, banks.get()));
  ASSERT_EQ(1u, BE_BankAccount_List_GetCount(banks.get()));
  EXPECT_STREQ("DE02500105170137075030", BE_BankAccount_GetIban(BE_BankAccount_List_First(banks.get())));
  be::AccountListPtr stored(BE_Account_List_new());
  ASSERT_EQ(0, BE_Book_ReadAccountList(book.get(), kAccounts, stored.get()));
  EXPECT_EQ(accountCount, BE_Account_List_GetCount(stored.get()));
  // The map holds pointers into the stored list and is valid only as long as that list. Of two
  // accounts with the same name, the later one would stay.
  std::map<std::string, BE_ACCOUNT *> byName;
  for (BE_ACCOUNT *a = BE_Account_List_First(stored.get()); a; a = BE_Account_List_Next(a)) {
    byName[BE_Account_GetName(a)] = a;
    EXPECT_EQ(BE_Commodity_GetId(usd), BE_Account_GetPrimaryCommodityId(a)) << BE_Account_GetName(a);
  }
  // Checked before the lookups below, since operator[] would insert a null pointer for a missing
  // name.
  ASSERT_TRUE(byName.count("Groceries") && byName.count("Food") && byName.count("Expenses"));
  // The chain is followed upwards by ids: Groceries under Food, Food under Expenses, and Expenses
  // at the top with parent id 0.
  EXPECT_EQ(BE_Account_GetId(byName["Food"]), BE_Account_GetParentId(byName["Groceries"]));
  EXPECT_EQ(BE_Account_GetId(byName["Expenses"]), BE_Account_GetParentId(byName["Food"]));
  EXPECT_EQ(0u, BE_Account_GetParentId(byName["Expenses"]));
}

TEST_F(SetupWizTest, CancelHandsOutNothingAndFinishingWithoutTicksGivesEmptyLists) {
  addOnlineAccount("First Bank", "DE02120300000000202051");
  FF_SetupWiz wiz(window_, "Setup Wizard", nullptr);
  wiz.create();
  FXuint result = foxtest::runWizard(&wiz, [&](FXDialogBox *) {
    EXPECT_TRUE(usersteps::press(&wiz, FF_Wizard::ID_NEXT));
    usersteps::retype(static_cast<FF_SetupWiz_Db *>(wiz.getCurrentPage())->getPathField(), "/tmp/x.db");
    // Next and Finish by keys: Tab reaches the button, Space presses it.
    for (int i = 0; i < 5 && wiz.shown(); i++) wizardsteps::pressByKeys(wiz.getNextButton());
  });
  ASSERT_EQ(1u, result);
  EXPECT_STREQ("file:///tmp/x.db", wiz.getDatabaseUrl().text());
  EXPECT_STREQ("EUR", wiz.getCurrencyCode().text());
  // An account was on offer but not ticked, so the list exists and is empty.
  EXPECT_EQ(0u, BE_BankAccount_List_GetCount(wiz.getBankAccountList()));
  EXPECT_EQ(0u, BE_Account_Tree_GetCount(wiz.getAccountTree()));
  // The currencies need no tick: two are gathered even when nothing was changed.
  EXPECT_EQ(2u, BE_Commodity_List_GetCount(wiz.getCommodityList()));

  FF_SetupWiz cancelled(window_, "Setup Wizard", nullptr);
  cancelled.create();
  // Cancel is pressed on the first page, and the address must still be empty afterwards.
  EXPECT_EQ(0u, foxtest::runWizard(&cancelled, [](FXDialogBox *d) { usersteps::cancel(d); }));
  EXPECT_TRUE(cancelled.getDatabaseUrl().empty());
}

// The dialog table's entry runs the wizard and hands what it gathered to the caller, whose
// lists they are then; Cancel hands over nothing.
TEST_F(SetupWizTest, TheTableEntryHandsOverWhatTheWizardGathered) {
  // The wizard is created inside runSetupWizard, so the steps are queued for the moment it becomes
  // modal and receive it as their argument.
  guitest::laterWithModal<FF_SetupWiz>([](FF_SetupWiz *wiz) {
    EXPECT_TRUE(usersteps::press(wiz, FF_Wizard::ID_NEXT));
    usersteps::retype(static_cast<FF_SetupWiz_Db *>(wiz->getCurrentPage())->getPathField(), "/tmp/x.db");
    // Five presses lead from the database page to the end: to currency, accounts, bank and the
    // closing page, and the fifth is Finish. The test of shown() stops the loop once the wizard
    // has closed.
    for (int i = 0; i < 5 && wiz->shown(); i++) wizardsteps::pressByKeys(wiz->getNextButton());
  });
  FF_SetupWizResult gathered;
  ASSERT_TRUE(ffDialogs().runSetupWizard(window_, "Setup Wizard", &gathered));
  EXPECT_STREQ("file:///tmp/x.db", gathered.databaseUrl.text());
  EXPECT_STREQ("EUR", gathered.currencyCode.text());
  // Finishing without ticks hands over empty lists, not null ones; only a cancelled run leaves the
  // pointers null. The assertion also guards the use of the list that follows.
  ASSERT_NE(nullptr, gathered.commodities);
  EXPECT_EQ(2u, BE_Commodity_List_GetCount(gathered.commodities.get()));
  ASSERT_NE(nullptr, gathered.accounts);
  EXPECT_EQ(0u, BE_Account_Tree_GetCount(gathered.accounts.get()));
  ASSERT_NE(nullptr, gathered.bankAccounts);
  EXPECT_EQ(0u, BE_BankAccount_List_GetCount(gathered.bankAccounts.get()));

  // A second run with a fresh result object, so nothing from the first run can be mistaken for its
  // outcome.
  guitest::laterWithModal<FF_SetupWiz>([](FF_SetupWiz *wiz) { usersteps::cancel(wiz); });
  FF_SetupWizResult none;
  EXPECT_FALSE(ffDialogs().runSetupWizard(window_, "Setup Wizard", &none));
  EXPECT_TRUE(none.databaseUrl.empty());
  EXPECT_EQ(nullptr, none.commodities);
}

// The wizard by keyboard alone, page by page: the focus each page opens with (its input,
// never a disabled Next), the Tab stops that follow it (every control of the page, then Back,
// Next and Cancel as they stand, then the page again), and what the user then does; Return
// on each page goes on, also from the path field just typed, and Finish ends the wizard.
TEST_F(SetupWizTest, ByKeyboardEachPageHasTheFocusTabWalksItsControlsAndTheButtonsAndReturnGoesOn) {
  const std::string path = home_.file("keys.db");
  FF_SetupWiz wiz(window_, "Setup Wizard", nullptr);
  wiz.create();
  // Each window knows only which of its direct children has the focus, so the chain is followed
  // down to the last one. With no focused child the wizard itself is returned.
  auto focused = [&wiz] {
    FXWindow *w = &wiz;
    while (w->getFocus()) w = w->getFocus();
    return w;
  };
  // w is control or inside it (the text field of a combo box).
  // w is control or inside it (the text field of a combo box).
  auto within = [](FXWindow *w, FXWindow *control) { return w == control || control->containsChild(w); };
  // Larger than any index of a page's own stops, so it can mark the Next button in the entry field
  // below.
  constexpr size_t kNext = 99;
  using Controls = std::function<std::vector<FXWindow *>(FF_WizardPage *)>;
  // One row for each page in the order the wizard shows them; the loop below takes a row per page
  // and relies on Return having moved on by exactly one page.
  const struct {
    const char *page;
    Controls controls;  // the page's Tab stops in order
    size_t entry;       // the one of them focused when the page opens (kNext: the Next button)
    std::function<void(FF_WizardPage *)> act;
  } pages[] = {
      {"intro", [](FF_WizardPage *) { return std::vector<FXWindow *>{}; }, kNext, nullptr},
      {"db",
       [](FF_WizardPage *p) {
         auto *db = static_cast<FF_SetupWiz_Db *>(p);
         // The browse button is found by its caption "...", searched for within this page.
         auto *browse = guitest::findChild<FXButton>(p, [](FXButton *b) { return b->getText() == "..."; });
         return std::vector<FXWindow *>{db->getModuleCombo(), db->getPathField(), browse};
       },
       1,
       [&](FF_WizardPage *p) {
         // The click puts the focus into the field, and the typed path is what enables Next on
         // this page.
         guitest::user::click(static_cast<FF_SetupWiz_Db *>(p)->getPathField());
         guitest::user::type(path);
       }},
      {"currency",
       [](FF_WizardPage *p) { return std::vector<FXWindow *>{static_cast<FF_SetupWiz_Currency *>(p)->getCurrencyCombo()}; },
       kNext,
       nullptr},
      {"accounts",
       [](FF_WizardPage *p) {
         auto *a = static_cast<FF_SetupWiz_Accounts *>(p);
         return std::vector<FXWindow *>{a->getPlanList(), a->getAccountView()};
       },
       0,
       [&](FF_WizardPage *p) {
         // Space ticks the current plan.
         guitest::user::click(static_cast<FF_SetupWiz_Accounts *>(p)->getPlanList());
         // Clicking the list and moving within it only changes the current plan, so the tree must
         // still be empty until Space is pressed.
         guitest::user::key(KEY_Down);
         EXPECT_EQ(0u, BE_Account_Tree_GetCount(wiz.getAccountTree()));
         guitest::user::key(KEY_space);
         EXPECT_GT(BE_Account_Tree_GetCount(wiz.getAccountTree()), 0u);
       }},
      {"bank",
       [](FF_WizardPage *p) { return std::vector<FXWindow *>{static_cast<FF_SetupWiz_Bank *>(p)->getBankAccountTree()}; },
       0,
       nullptr},
      {"extro", [](FF_WizardPage *) { return std::vector<FXWindow *>{}; }, kNext, nullptr},
  };
  FXuint result = foxtest::runWizard(&wiz, [&](FXDialogBox *) {
    ASSERT_EQ(&wiz, guitest::user::waitForModal<FF_SetupWiz>());
    // The keys go to the active window, so the wizard is activated before the first one is sent.
    guitest::user::activate(&wiz);
    for (const auto &c : pages) {
      // Fetched anew for each row, because Return at the end of the previous round has changed the
      // page.
      FF_WizardPage *page = wiz.getCurrentPage();
      ASSERT_STREQ(c.page, page->getName().text());
      guitest::flush();
      std::vector<FXWindow *> stops = c.controls(page);
      // The expected focus is worked out as the page opens. On the database page it is stop 1, the
      // path field; on the currency page it is Next, since a currency is already preset.
      FXWindow *entry = c.entry == kNext ? wiz.getNextButton() : stops.at(c.entry);
      EXPECT_TRUE(within(focused(), entry)) << c.page << ": " << focused()->getClassName();
      // The action comes before the buttons are gathered because it can change which of them are
      // enabled: Next on the database page becomes a Tab stop only once a path is typed.
      if (c.act) c.act(page);
      // Tab from Cancel: the page's controls, Back and Next (each when it can be pressed),
      // Cancel again.
      for (ThemeButton *b : {wiz.getBackButton(), wiz.getNextButton()})
        if (b->isEnabled()) stops.push_back(b);
      // Cancel is looked up by its command among the controls beside Next.
      auto *cancel = guitest::findChild<FXButton>(wiz.getNextButton()->getParent(), [](FXButton *b) {
        return b->getSelector() == FXDialogBox::ID_CANCEL;
      });
      ASSERT_NE(nullptr, cancel);
      stops.push_back(cancel);
      // Starting on Cancel, the last stop, makes the first Tab wrap round to the page's first
      // control, so one Tab per stop walks the whole circle and ends on Cancel again.
      ASSERT_TRUE(wizardsteps::tabTo(cancel));
      // Both lists hold stop numbers as text. Where the focus is elsewhere, walked gets the class
      // name of the focused window, so a mismatch tells what had the focus. A database page with
      // both buttons enabled should give 0 to 5: module, path, browse, Back, Next, Cancel.
      std::vector<std::string> walked, expected;
      for (size_t i = 0; i < stops.size(); i++) {
        guitest::user::key(KEY_Tab);
        walked.push_back(within(focused(), stops[i]) ? std::to_string(i) : focused()->getClassName());
        expected.push_back(std::to_string(i));
      }
      EXPECT_EQ(expected, walked) << c.page;
      // Return from where the page opened goes on.
      ASSERT_TRUE(wizardsteps::tabTo(entry));
      guitest::user::key(KEY_Return);
      // Return on the closing page is Finish, after which there is no page left to look at.
      if (!wiz.shown()) break;
    }
    // Still shown here means that the rows ran out without reaching Finish; Cancel then lets
    // runWizard return.
    if (wiz.shown()) usersteps::cancel(&wiz);
  });
  EXPECT_EQ(1u, result);
  EXPECT_EQ("file://" + path, wiz.getDatabaseUrl().text());
}

TEST_F(SetupWizTest, ThePlanFolderOfTheFirstDataFolderIsUsedUnderTheLocaleC) {
  const std::string a = BRINDOR_TEST_DATA "/fox/plans-a", b = BRINDOR_TEST_DATA "/fox/plans-b";
  // Both folders have plans, and b is taken because it stands first, not because of its name.
  useDataFolders({b, a});
  EXPECT_EQ(b + "/accounts/c", FF_SetupWiz_Accounts::getAccountPlanFolder().text());
  // The home folder has no plans, so the search moves on to the next folder; with no other folder
  // left, the result below is an empty string.
  useDataFolders({home_.path(), a});
  EXPECT_EQ(a + "/accounts/c", FF_SetupWiz_Accounts::getAccountPlanFolder().text());
  useDataFolders({home_.path()});
  EXPECT_TRUE(FF_SetupWiz_Accounts::getAccountPlanFolder().empty());
}

TEST_F(SetupWizTest, TickedPlansMergeWithTheHigherPlanWinningAndNoForeignReferencesKept) {
  useDataFolders({BRINDOR_TEST_DATA "/fox/plans-a"});
  FF_SetupWiz wiz(window_, "Setup Wizard", nullptr);
  wiz.create();
  // Page indices start at 0, so 3 is the accounts page after intro, database and currency.
  auto *page = dynamic_cast<FF_SetupWiz_Accounts *>(wiz.pageAtIndex(3));
  ASSERT_NE(nullptr, page);
  velk::DbNodePtr group(VELK_DB_Group_new("accounts"));
  // Set up before init, which reads the plan files and logs the one without a name.
  LogCapture log;
  page->init(group.get());
  // The unnamed plan and the unreadable file are left out; the list is in descending order.
  std::vector<std::string> plans;
  for (FXFoldingItem *i = page->getPlanList()->getFirstItem(); i; i = i->getNext())
    plans.push_back(i->getText().text());
  EXPECT_EQ((std::vector<std::string>{"A other", "A basic"}), plans);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Missing \"name\" property in file"));

  for (FXFoldingItem *i = page->getPlanList()->getFirstItem(); i; i = i->getNext())
    static_cast<FXXCheckTreeItem *>(i)->setChecked(true);
  // The ticks were set by code and not by a click, so the update is called explicitly, after both
  // are set.
  page->updateAccountTree();
  // The pointer is kept across the second update, so that update must empty this tree rather than
  // put another one in its place.
  BE_ACCOUNT_TREE *tree = wiz.getAccountTree();
  // Both plans end up in one tree of two accounts, Assets and below it Cash Other; an account
  // present in both plans is not added twice.
  ASSERT_EQ(2u, BE_Account_Tree_GetCount(tree));  // the orphan went with the list
  BE_ACCOUNT *assets = BE_Account_Tree_GetFirst(tree);
  EXPECT_STREQ("Assets", BE_Account_GetName(assets));
  EXPECT_STREQ("Cash Other", BE_Account_GetName(BE_Account_Tree_GetFirstChild(assets)));
  // Ids of records of another book are not carried into the new one.
  EXPECT_EQ(0u, BE_Account_GetTaxId(assets));
  EXPECT_EQ(0u, BE_Account_GetPartnerId(assets));
  EXPECT_EQ(0u, BE_Account_GetBankAccountId(assets));
  EXPECT_EQ(0u, BE_Account_GetSecondaryCommodityId(assets));

  // Unticking every plan empties the tree and the view.
  for (FXFoldingItem *i = page->getPlanList()->getFirstItem(); i; i = i->getNext())
    static_cast<FXXCheckTreeItem *>(i)->setChecked(false);
  page->updateAccountTree();
  EXPECT_EQ(0u, BE_Account_Tree_GetCount(tree));
  EXPECT_EQ(nullptr, page->getAccountView()->getFirstItem());
}

}  // namespace
