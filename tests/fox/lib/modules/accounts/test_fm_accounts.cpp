// The accounts module on a small household book: the chart of accounts with branch
// balances, group colours and the filter, reloads on the tables it shows, its settings, and
// the commands of its context menu (add and edit with the account's rules, delete, export of
// a branch, recalculation of the stored balances, assignment of a bank account).
#include <algorithm>

#include <app/ff_dialogentries.h>
#include <dialogs/ff_conflicthandler.h>
#include <dialogs/ff_conflictwidget.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_rule.h>
#include <strovia/db.h>
#include <velkgui/fox16_html.h>

#include "accounts_fixture.h"

namespace {

using namespace accountstest;
using brindortest::value;

// The eight rows come in chart order, each parent directly before its children. A parent shows the
// sum of its branch: Assets is 1049.75 - 20.00 = 1029.75 and Expenses is 170.25 + 800.00 = 970.25.
// Together they make the 2000.00 of Income, so a change to the fixture's bookings has to keep
// these figures in step.
TEST_F(AccountsModuleTest, TreeShowsTheChartWithBranchBalancesAndGroupColours) {
  ASSERT_NE(nullptr, module_->getPage());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Assets", "1029.75 EUR"}, {"Giro", "1049.75 EUR"}, {"Cash", "-20.00 EUR"},    {"Expenses", "970.25 EUR"},
      {"Food", "170.25 EUR"},    {"Rent", "800.00 EUR"},  {"Income", "2000.00 EUR"}, {"Salary", "2000.00 EUR"}};
  EXPECT_EQ(expected, rows());
  FF_App *app = foxtest::app();
  // One account stands for each group with a colour of its own. Giro and Food are children, so
  // they show that the colour reaches below the top level; Income is a top-level row.
  const std::pair<const char *, FXColor> colours[] = {
      {"Giro", app->getAssetColor()}, {"Food", app->getExpenseColor()}, {"Income", app->getIncomeColor()}};
  for (const auto &[name, colour] : colours) {
    FF_AccountTreeItem *item = tree()->findAccountItemById((int)ids_[name]);
    ASSERT_NE(nullptr, item) << name;
    EXPECT_TRUE(item->getUseColors()) << name;
    EXPECT_EQ(colour, item->getBackColor()) << name;
    EXPECT_EQ(tree()->getTextColor(), item->getTextColor()) << name;
    // Giro and Food have no children, so being expanded is asked only of a row that has some, here
    // Income.
    EXPECT_TRUE(item->isExpanded() || item->getFirst() == nullptr) << name;
  }
}

// The filters run one after the other on the same page, so each must replace the one before. The
// empty text comes last and has to bring back the whole chart after a filter that left no row at
// all.
TEST_F(AccountsModuleTest, FilterKeepsMatchingAccountsWithTheirAncestors) {
  const struct {
    const char *text;
    std::vector<std::string> names;
  } cases[] = {
      {"fo", {"Expenses", "Food"}},                  // name, in any case
      {"  GROCERIES   and ", {"Expenses", "Food"}},  // description, simplified
      {"3000", {"Income", "Salary"}},                // code
      {"nothing like it", {}},
      {"", {"Assets", "Giro", "Cash", "Expenses", "Food", "Rent", "Income", "Salary"}},
  };
  // The second text, for instance, has to be trimmed, its inner blanks folded to one and its case
  // ignored before it can match as "groceries and". Expenses is listed with Food because a match
  // keeps its parent visible.
  for (const auto &c : cases) {
    filter(c.text);
    EXPECT_EQ(c.names, names()) << c.text;
  }
}

// Each case books another 10 on Rent straight into the book, so the page can learn of it only
// through the signal. A table type that does not reload leaves the old figure standing.
TEST_F(AccountsModuleTest, ReloadsOnTheTablesOfAccountsSplitsAndBalancesOnly) {
  const struct {
    int tableType;
    bool reloads;
  } cases[] = {{BE_BOOK_TABLE_TYPE_TRANSACTION, false}, {BE_BOOK_TABLE_TYPE_BANKSTATEMENT, false},
               {BE_BOOK_TABLE_TYPE_SPLIT, true},        {BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, true},
               {BE_BOOK_TABLE_TYPE_ACCOUNT, true},      {0, true}};
  // rent follows the balance in the book, shown the one on the page. The first two cases raise
  // rent to 810 and 820 while the page stays at 800.00 EUR; the split table then brings it to
  // 830.00 EUR at once, and the last three cases end at 860.00 EUR.
  int rent = 800;
  std::string shown = balanceShown("Rent");
  for (const auto &c : cases) {
    book("Cash", "Rent", "10");
    rent += 10;
    foxtest::app()->signalTableChanged(c.tableType);
    if (c.reloads) shown = std::to_string(rent) + ".00 EUR";
    EXPECT_EQ(shown, balanceShown("Rent")) << c.tableType;
  }
}

// The current account is followed by its id. A reload must find the same account again and select
// its row, and once the account is gone the page must report id 0 and have no current item, rather
// than move on to a neighbour.
TEST_F(AccountsModuleTest, CurrentAccountStaysCurrentAcrossReloadsUntilItIsGone) {
  addAccount("Spare", BE_AccountType_Expense, ids_["Expenses"]);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  makeCurrent("Spare");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_SPLIT);
  // Both are checked because they can differ: the page's current account and the selection the
  // user sees in the tree.
  EXPECT_EQ(ids_["Spare"], currentId());
  EXPECT_TRUE(tree()->findAccountItemById((int)ids_["Spare"])->isSelected());

  deleteFromBook("Spare");
  // Only this signal tells the page of the deletion; until then it still shows the row of Spare.
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  EXPECT_EQ(0u, currentId());
  EXPECT_EQ(nullptr, tree()->getCurrentItem());
}

// The signals go out in the order of a real close: closing while the book is still set, closed
// once the app has none. Filtering and a table signal afterwards must both cope with a null book
// and leave the tree empty.
TEST_F(AccountsModuleTest, AClosedBookLeavesNothingToShowOrSearch) {
  foxtest::app()->signalBookClosing();
  foxtest::app()->setBook(nullptr);
  foxtest::app()->signalBookClosed();
  EXPECT_EQ(nullptr, tree()->getFirstItem());
  filter("a");
  foxtest::app()->signalTableChanged(0);
  EXPECT_EQ(nullptr, tree()->getFirstItem());
}

TEST_F(AccountsModuleTest, SettingsKeepColumnWidthsAndSortArrowForTheNextStart) {
  // Column 2 gets a width and column 0 the sort arrow, so the stored settings can be told apart by
  // column when they are read back below.
  tree()->setHeaderSize(2, 333);
  tree()->setHeaderArrowDir(0, TRUE);
  manager_->writeConfig();  // the program ends: every module stores its settings
  velk::DbNodePtr stored(foxtest::app()->getConfigGroup("modules", "accounts", false, false));
  ASSERT_TRUE(stored);
  // Every default passed here differs from the expected value, so a missing entry fails the test.
  // For the sort column it has to be -1, because 0 is itself a valid column.
  EXPECT_EQ(333, VELK_DB_GetIntValue(stored.get(), "accountPage/columns", 2, 0));
  EXPECT_EQ(0, VELK_DB_GetIntValue(stored.get(), "accountPage/sortByColumn", 0, -1));
  EXPECT_EQ(1, VELK_DB_GetIntValue(stored.get(), "accountPage/sortUp", 0, 0));
  EXPECT_EQ(0, VELK_DB_VariableExists(stored.get(), "openAccounts"));  // no journal tab open

  // The first manager is gone before the module starts again, so the width and the arrow found
  // afterwards can come only from the stored settings and not from live widgets.
  delete manager_;
  startModule();
  EXPECT_EQ(333, tree()->getHeaderSize(2));
  EXPECT_EQ(TRUE, tree()->getHeaderArrowDir(0));
  // Sorted by name at every level.
  EXPECT_EQ((std::vector<std::string>{"Assets", "Cash", "Giro", "Expenses", "Food", "Rent", "Income", "Salary"}),
            names());
}

// The id starts at 0 and is noted when the signal arrives. It must equal the highest id the book
// reports for its transaction table.
TEST_F(AccountsModuleTest, LastTransactionIdIsNotedBeforeAnOnlineSession) {
  EXPECT_EQ(0u, module_->getPage()->getLastTransactionId());
  foxtest::app()->signalBeforeOnlineSession();
  uint32_t last = 0;
  ASSERT_EQ(0, BE_Book_GetLastId(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, &last));
  // Without this check, a book without transactions would let the comparison below pass as 0 == 0
  // even if the page had noted nothing.
  EXPECT_NE(0u, last);
  EXPECT_EQ(last, module_->getPage()->getLastTransactionId());
}

// A right click makes the row under the pointer current (none below the last row); the menu
// opens on the release of the button and offers the account commands for that row.
TEST_F(AccountsModuleTest, ContextMenuOffersTheAccountCommandsForTheRowClicked) {
  const struct {
    const char *clicked;
    bool enabled;
  } cases[] = {{nullptr, false}, {"Food", true}, {"Rent", true}};
  showChart();
  // With Salary current beforehand, the first case shows that a click below the rows really clears
  // the current account, and does not merely find none set.
  makeCurrent("Salary");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.clicked ? c.clicked : "below the rows");
    const FXint y = c.clicked ? rowY(c.clicked) : tree()->getHeight() - 5;
    ASSERT_GE(y, 0);
    std::vector<std::pair<std::string, bool>> entries;
    // The handler is registered before the click because the menu opens, is read and is closed
    // again while rightClick runs. That is why entries can be compared directly afterwards.
    answer([](FXWindow *w) { return dynamic_cast<FXMenuPane *>(w) != nullptr; },
           [&entries](FXWindow *pane) {
             // Children of the pane that are not menu commands are skipped. Text and enabled state
             // are copied here, while the pane is still open.
             for (FXWindow *e = pane->getFirst(); e; e = e->getNext())
               if (auto *cmd = dynamic_cast<FXMenuCommand *>(e))
                 entries.emplace_back(cmd->getText().text(), cmd->isEnabled() != 0);
             guitest::user::key(KEY_Escape);
           });
    guitest::user::rightClick(tree(), 40, y);
    // Without a row, just the commands that need no account stay enabled: Add Account, Recalculate
    // and Back. The comparison covers the order too, so a new or moved menu entry has to be
    // entered here, and the arrow key steps in the keyboard test have to be checked with it.
    const std::vector<std::pair<std::string, bool>> expected = {{"Add Account", true},
                                                                {"Edit Account", c.enabled},
                                                                {"Delete Account", c.enabled},
                                                                {"Export Account Branch to XML", c.enabled},
                                                                {"Assign Bank Account", c.enabled},
                                                                {"Recalculate", true},
                                                                {"Back", true}};
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(c.clicked ? ids_[c.clicked] : 0u, currentId());
  }
}

// The menu holds the keyboard while it is shown, so that Escape closes it; it opens on the
// release of the button (a menu opened on the press loses the pointer at the release, and is
// then gone before the user's click ends).
TEST_F(AccountsModuleTest, ContextMenuClosesOnEscapeAndHoldsTheKeyboardWhileShown) {
  showChart();
  const FXint y = rowY("Food");
  ASSERT_GE(y, 0);
  bool grabbed = false;
  bool closedByEscape = false;
  answer([](FXWindow *w) { return dynamic_cast<FXMenuPane *>(w) != nullptr; },
         [&](FXWindow *pane) {
           // Both flags have to be read inside the handler, while the menu is up; once rightClick
           // has returned there is no open menu left to ask.
           grabbed = pane->grabbedKeyboard();
           guitest::user::key(KEY_Escape);
           closedByEscape = !pane->shown();
           if (!closedByEscape) pane->handle(pane, FXSEL(SEL_COMMAND, FXWindow::ID_UNPOST), nullptr);  // not a user's step: ends a failed case
         });
  guitest::user::rightClick(tree(), 40, y);
  // The flags start as false, so these checks fail as well when no menu opened and the handler
  // never ran.
  EXPECT_TRUE(grabbed);
  EXPECT_TRUE(closedByEscape);
  EXPECT_EQ(ids_["Food"], currentId());
}

// By keyboard alone: the Menu key and Shift+F10 open the context menu of the current row, and
// its entries are chosen by arrows and Return.
TEST_F(AccountsModuleTest, TheMenuKeyAndShiftF10OpenTheContextMenuOfTheCurrentRow) {
  showChart();
  FF_DialogEntriesScope scope;
  const struct {
    FXuint key, modifiers;
  } cases[] = {{KEY_Menu, 0}, {KEY_F10, SHIFTMASK}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    // The click makes Food the current row in each round, as the keyboard menu has no pointer
    // position to choose a row by.
    guitest::user::click(tree(), 40, rowY("Food"));
    std::string edited;
    // The stub is set anew in each round because it writes to that round's edited. Returning false
    // acts as a cancelled dialog, so Food stays unchanged for the second key.
    ffDialogs().editAccount = [&](FF_App *, FXWindow *, const FXString &, BE_ACCOUNT *a) {
      edited = BE_Account_GetName(a);
      return false;
    };
    bool opened = false;
    answer([](FXWindow *w) { return dynamic_cast<FXMenuPane *>(w) != nullptr; },
           [&opened](FXWindow *) {
             opened = true;
             guitest::user::key(KEY_Down);  // Add Account
             guitest::user::key(KEY_Down);  // Edit Account
             guitest::user::key(KEY_Return);
           });
    guitest::user::key(c.key, c.modifiers);
    EXPECT_TRUE(opened);
    EXPECT_EQ("Food", edited);
    EXPECT_EQ(ids_["Food"], currentId());
  }
}

// The refusal comes first, because agreeing removes the account that the other case needs. Each
// answer is checked twice: in the book and in the tree.
TEST_F(AccountsModuleTest, DeleteRemovesTheAccountOnlyWhenTheUserAgrees) {
  addAccount("Spare", BE_AccountType_Expense, ids_["Expenses"]);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  const struct {
    FXuint button;
    bool deleted;
  } cases[] = {{FXMessageBox::ID_CLICKED_NO, false}, {FXMessageBox::ID_CLICKED_YES, true}};
  for (const auto &c : cases) {
    makeCurrent("Spare");
    answerQuestion(c.button);
    choose("Delete Account");
    EXPECT_EQ(c.deleted, !storedAccount("Spare")) << c.button;
    EXPECT_EQ(c.deleted, tree()->findAccountItemById((int)ids_["Spare"]) == nullptr) << c.button;
  }
}

// An account holding splits in another currency than its parent's: the conflicts dialog says
// why they cannot move there and what the user can do, and offers to delete their
// transactions; Ok does that and deletes the account.
TEST_F(AccountsModuleTest, DeletingAnAccountWithSplitsInAnotherCurrencySaysWhy) {
  const uint32_t usd = addCurrency("USD", "$");
  const uint32_t dollars =
      addAccountWith({.name = "Dollars", .type = BE_AccountType_Cash, .parent = ids_["Assets"], .commodity = usd});
  ids_["Fuel"] =
      addAccountWith({.name = "Fuel", .type = BE_AccountType_Expense, .parent = ids_["Expenses"], .commodity = usd});
  // The transaction moves 99 USD from Dollars to Fuel. Its two splits add up to zero, and both
  // accounts are kept in USD while their parents show EUR, so the split of Fuel cannot simply be
  // moved up to Expenses.
  be::TransactionPtr t(BE_Transaction_new());
  foxtest::addSplit(t.get(), ids_["Fuel"], usd, "99");
  foxtest::addSplit(t.get(), dollars, usd, "-99");
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), t.get(), nullptr, 1));
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);

  std::vector<std::string> shown;
  answer([](FXWindow *w) { return dynamic_cast<FF_ConflictHandler *>(w) != nullptr; },
         [&shown](FXWindow *w) {
           // For each conflict the handler notes first its explanation and then the text of each
           // radio button. One conflict with a single choice therefore gives exactly two entries,
           // which is what the checks below count on.
           for (auto *widget = guitest::findChild<FF_ConflictWidget>(w); widget;
                widget = dynamic_cast<FF_ConflictWidget *>(widget->getNext())) {
             shown.push_back(guitest::findChild<FOX16_HtmlLabel>(widget)->getText().text());
             for (FXWindow *c = widget->getFirst(); c; c = c->getNext())
               if (auto *radio = dynamic_cast<FXRadioButton *>(c)) shown.push_back(radio->getText().text());
           }
           useractions::clickOk(w);
         });
  makeCurrent("Fuel");
  answerQuestion(FXMessageBox::ID_CLICKED_YES);
  choose("Delete Account");

  // This has to stop the test on failure, since shown[0] and shown[1] are read next.
  ASSERT_EQ(2u, shown.size());
  EXPECT_NE(std::string::npos, shown[0].find("in another currency than the parent account's")) << shown[0];
  EXPECT_NE(std::string::npos, shown[0].find("Move these transactions to an account in their currency first"))
      << shown[0];
  EXPECT_EQ("Delete the transaction(s) of these splits", shown[1]);
  EXPECT_FALSE(storedAccount("Fuel"));
  // The whole transaction is gone, not just the split of Fuel. The counterpart therefore
  // disappears from Dollars too, and its stored balance goes from -99 back to 0.
  EXPECT_FALSE(foxtest::storedTransaction(book_.get(), BE_Transaction_GetId(t.get())));
  ids_["Dollars"] = dollars;
  EXPECT_EQ(brindortest::valueText("0"), storedBalance("Dollars"));
}

// The tests go through the real save dialog. The branch exported is that of the current account,
// so a test calls makeCurrent before exportTo, and sets up its MessageBoxes first to catch what
// the command reports.
class AccountsExportTest : public AccountsModuleTest {
protected:
  // Runs the export command, naming fileName in the save dialog.
  void exportTo(const std::string &fileName) {
    // The answer has to be in place before the command is chosen, because the dialog opens and is
    // closed while choose runs.
    answer([](FXWindow *w) { return dynamic_cast<FXFileDialog *>(w) != nullptr; },
           [fileName](FXWindow *w) {
             auto *dialog = dynamic_cast<FXFileDialog *>(w);
             usersteps::retype(guitest::findChild<FXTextField>(dialog), fileName);
             useractions::clickOk(dialog);
           });
    choose("Export Account Branch to XML");
  }
};

TEST_F(AccountsExportTest, WritesTheAccountWithItsSubAccountsToAnOwnerOnlyFile) {
  const std::string path = home_.file("expenses.xml");
  makeCurrent("Expenses");
  foxtest::MessageBoxes boxes;
  exportTo(path);
  EXPECT_TRUE(boxes.boxes().empty());
  struct stat st {};
  ASSERT_EQ(0, stat(path.c_str(), &st));
  // The mask 0777 drops the file type bits from st_mode, leaving the permissions. 0600 means that
  // the owner may read and write and nobody else has access.
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // This node is only a container: the file's elements are read in below it, and the search for
  // the exported account starts from it.
  velk::XmlNodePtr root(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
  ASSERT_EQ(0, VELK_XML_ReadFile(root.get(), path.c_str(), VELK_XML_FLAGS_HANDLE_HEADERS));
  VELK_XMLNODE *top = VELK_XMLNode_FindFirstTag(root.get(), "account", nullptr, nullptr);
  ASSERT_NE(nullptr, top);
  // The branch has a single top element. Food and Rent must be nested inside Expenses, not written
  // next to it.
  EXPECT_EQ(nullptr, VELK_XMLNode_FindNextTag(top, "account", nullptr, nullptr));
  EXPECT_STREQ("Expenses", VELK_XMLNode_GetCharValue(top, "name", ""));
  std::vector<std::string> children;
  for (VELK_XMLNODE *c = VELK_XMLNode_FindFirstTag(top, "account", nullptr, nullptr); c;
       c = VELK_XMLNode_FindNextTag(c, "account", nullptr, nullptr))
    children.push_back(VELK_XMLNode_GetCharValue(c, "name", ""));
  EXPECT_EQ((std::vector<std::string>{"Food", "Rent"}), children);
}

TEST_F(AccountsExportTest, AnAccountDeletedMeanwhileIsReportedAndNothingWritten) {
  const std::string path = home_.file("gone.xml");
  makeCurrent("Rent");
  deleteFromBook("Rent");  // by another process: the page still shows it
  foxtest::MessageBoxes boxes;
  exportTo(path);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_EQ("Account not found in database. Maybe the account was deleted by another process?", boxes.boxes()[0].text);
  struct stat st {};
  // stat has to fail here: the error must come before a file is created, so that not even an empty
  // one is left behind.
  EXPECT_NE(0, stat(path.c_str(), &st));
}

// The path lies in the book's own folder below the test's home directory. The export must answer
// with one error box and create nothing there.
TEST_F(AccountsExportTest, AFileInsideTheBooksFolderIsRefused) {
  const std::string path = home_.file("book/expenses.xml");
  makeCurrent("Expenses");
  foxtest::MessageBoxes boxes;
  exportTo(path);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("File Error", boxes.boxes()[0].title);
  struct stat st {};
  EXPECT_NE(0, stat(path.c_str(), &st));
}

TEST_F(AccountsModuleTest, RecalculateRebuildsTheStoredBalancesFromTheSplits) {
  {
    // A stored balance gone wrong.
    be::AccountTreePtr accounts(BE_Account_Tree_new());
    // The accounts are read first and their balances added to the same tree. Only Food is then
    // changed, so writing the tree back leaves the other balances as they were.
    ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get()));
    ASSERT_EQ(0, BE_Book_ReadAccountTreeBalances(book_.get(), accounts.get()));
    BE_ACCOUNTBALANCE *food = BE_Account_GetBalance(BE_Account_Tree_GetById(accounts.get(), ids_["Food"]));
    BE_AccountBalance_SetValue(food, value("999").get());
    ASSERT_EQ(0, BE_Book_WriteAccountTreeBalances(book_.get(), accounts.get(), 1));
  }
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE);
  // This makes sure that the wrong value really reached both book and page. Otherwise the checks
  // after the recalculation would pass even if the command did nothing.
  ASSERT_EQ("999.00 EUR", balanceShown("Food"));

  choose("Recalculate");
  // Food returns from 999 to the 170.25 of its splits, and Giro, which was right before, must not
  // move. On the page Expenses follows with 170.25 + 800.00 = 970.25.
  EXPECT_EQ(brindortest::valueText("170.25"), storedBalance("Food"));
  EXPECT_EQ(brindortest::valueText("1049.75"), storedBalance("Giro"));
  EXPECT_EQ("170.25 EUR", balanceShown("Food"));
  EXPECT_EQ("970.25 EUR", balanceShown("Expenses"));
}

TEST_F(AccountsModuleTest, RecalculateInABookWithoutAccountsWritesNoBalance) {
  brindortest::Book empty = createBook("dir://", "empty", foxtest::allTableTypes());
  // The app changes books in the order of the program: closing is signalled while the old book is
  // set, opened once the new one is.
  foxtest::app()->signalBookClosing();
  foxtest::app()->setBook(empty.get());
  foxtest::app()->signalBookOpened(empty.get());
  foxtest::MessageBoxes boxes;
  choose("Recalculate");
  // An empty chart is no error: the command has to finish without a box and without writing a
  // balance record.
  EXPECT_TRUE(boxes.boxes().empty());
  be::AccountBalanceListPtr balances(BE_AccountBalance_List_new());
  ASSERT_EQ(0, BE_Book_ReadAccountBalanceList(empty.get(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, balances.get()));
  EXPECT_EQ(0u, BE_AccountBalance_List_GetCount(balances.get()));
  EXPECT_EQ(nullptr, tree()->getFirstItem());
  // The app gets the fixture's book back before empty goes out of scope at the end of the test, so
  // that it is not left with a pointer to a book that no longer exists.
  foxtest::app()->setBook(book_.get());
}

TEST_F(AccountsModuleTest, AssignOnlineAccountStoresTheChosenBankAccount) {
  uint32_t bankIds[2] = {};
  for (int i = 0; i < 2; i++) {
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetAccountName(ba.get(), i ? "Savings" : "Checking");
    BE_BankAccount_SetIban(ba.get(), i ? "DE02500105170137075030" : "DE02120300000000202051");
    ASSERT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
    bankIds[i] = BE_BankAccount_GetId(ba.get());
  }
  {
    be::AccountPtr giro = storedAccount("Giro");
    // Giro starts with Checking assigned. The dialog must therefore open with that account
    // selected, and the later choice of Savings is a real change.
    BE_Account_SetBankAccountId(giro.get(), bankIds[0]);
    ASSERT_EQ(0, BE_Book_WriteAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, giro.get(), 1));
  }
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  makeCurrent("Giro");
  uint32_t preselected = 0;
  answer([](FXWindow *w) { return dynamic_cast<FF_SelectBankAccount *>(w) != nullptr; },
         [&preselected, savings = bankIds[1]](FXWindow *w) {
           auto *dialog = dynamic_cast<FF_SelectBankAccount *>(w);
           // What the dialog preselected is read before the selection is touched; after the next
           // two lines it would give Savings.
           ASSERT_EQ(0, dialog->fromGui(&preselected));
           // The old selection is cleared first, so that Savings is the only bank account selected
           // when Ok is clicked.
           dialog->getTree()->deselectAll();
           dialog->getTree()->selectBankAccount((int)savings, TRUE);
           useractions::clickOk(dialog);
         });
  choose("Assign Bank Account");
  EXPECT_EQ(bankIds[0], preselected);
  // The account is read from the book again, so this checks what was stored and not what the page
  // holds in memory.
  EXPECT_EQ(bankIds[1], BE_Account_GetBankAccountId(storedAccount("Giro").get()));
  EXPECT_EQ(ids_["Giro"], currentId());  // the page reloaded and kept its place
}

TEST_F(AccountsModuleTest, AFailedAssignmentIsShown) {
  be::BankAccountPtr ba(BE_BankAccount_new());
  BE_BankAccount_SetAccountName(ba.get(), "Checking");
  ASSERT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
  addAccount("Spare", BE_AccountType_Asset, ids_["Assets"]);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  makeCurrent("Spare");
  deleteFromBook("Spare");  // by another process: the page still shows it
  answer([](FXWindow *w) { return dynamic_cast<FF_SelectBankAccount *>(w) != nullptr; },
         [](FXWindow *w) {
           auto *dialog = dynamic_cast<FF_SelectBankAccount *>(w);
           // The first row will do, as it does not matter here which bank account is chosen:
           // storing fails because Spare itself is gone.
           dialog->getTree()->selectItem(dialog->getTree()->getFirstItem());
           useractions::clickOk(dialog);
         });
  foxtest::MessageBoxes boxes;
  choose("Assign Bank Account");
  EXPECT_TRUE(boxes.any("Database Error"));
  // The failed store must not bring the deleted account back into the book.
  EXPECT_FALSE(storedAccount("Spare"));
  EXPECT_EQ(nullptr, tree()->findAccountItemById((int)ids_["Spare"]));  // the broadcast still reloads
}

// The stored rules of an account: expression and id, in id order.
std::vector<std::string> storedRules(BE_BOOK *book, uint32_t accountId) {
  be::RuleListPtr rules(BE_Rule_List_new());
  // A rule belongs to an account through its owner type and owner id. The 3 is the value of
  // BE_BOOK_TABLE_TYPE_ACCOUNT, which the tests below set as owner type on rules they then find
  // with this same query.
  const std::string query = "($ownerType==3) && ($ownerId==" + std::to_string(accountId) + ")";
  EXPECT_EQ(0, BE_Book_QueryRuleList(book, BE_BOOK_TABLE_TYPE_RULE, 0, query.c_str(), rules.get()));
  std::vector<std::string> out;
  for (const BE_RULE *r = BE_Rule_List_First(rules.get()); r; r = BE_Rule_List_Next(r))
    out.push_back(BE_Rule_GetExpression(r));
  return out;
}

// The caller has to take over the new rule: the tests either add it to a rule list or put it into
// a be::RulePtr.
BE_RULE *newRule(const char *expression) {
  BE_RULE *r = BE_Rule_new();
  BE_Rule_SetExpression(r, expression);
  return r;
}

// Adding stores the account below the current one with its two rules in one go, and the
// chart shows it; editing removes one rule and changes the other, as the account editor
// returns them (the stub stands for it and reads the stored rules as it does).
TEST_F(AccountsModuleTest, AddAndEditStoreTheAccountWithItsRules) {
  FF_DialogEntriesScope scope;
  std::vector<std::string> titles;
  // One stub serves both commands and tells them apart by the account's id: 0 means it was never
  // stored, so this is Add Account, and any other id is Edit Account.
  ffDialogs().editAccount = [&](FF_App *, FXWindow *, const FXString &title, BE_ACCOUNT *a) {
    titles.push_back(title.text());
    BE_RULE_LIST *rules = BE_Rule_List_new();
    // The list is attached while still empty and filled through the same pointer afterwards, so
    // the rules reach the store only if the account keeps this very list.
    BE_Account_SetRules(a, rules);
    if (BE_Account_GetId(a) == 0) {
      BE_Account_SetName(a, "Travel");
      BE_Rule_List_Add(newRule("purpose\t?contains\ttrain\n"), rules);
      BE_Rule_List_Add(newRule("purpose\t?contains\tflight\n"), rules);
      return true;
    }
    const std::string query = "($ownerType==3) && ($ownerId==" + std::to_string(BE_Account_GetId(a)) + ")";
    EXPECT_EQ(0, BE_Book_QueryRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, 0, query.c_str(), rules));
    BE_RULE *first = BE_Rule_List_First(rules);
    // A removed rule stays in the list and is only flagged, which is how the store learns what to
    // delete. From train and flight, train is flagged as deleted and flight is changed to plane,
    // so plane alone is left in the book.
    BE_Rule_AddRuntimeFlags(first, BE_RULE_RTFLAGS_DELETED);
    BE_RULE *second = BE_Rule_List_Next(first);
    BE_Rule_SetExpression(second, "purpose\t?contains\tplane\n");
    BE_Rule_AddRuntimeFlags(second, BE_RULE_RTFLAGS_MODIFIED);
    BE_Account_SetName(a, "Journeys");
    return true;
  };
  makeCurrent("Expenses");
  choose("Add Account");
  FF_AccountTreeItem *item = nullptr;
  // The new id is not known yet, so the row is found by its name, the first of the tab-separated
  // columns. nextItem is used because the walk has to go below the top level: Travel is a child of
  // Expenses.
  for (FXFoldingItem *i = tree()->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
    if (i->getText().section('\t', 0) == "Travel") item = dynamic_cast<FF_AccountTreeItem *>(i);
  ASSERT_NE(nullptr, item);
  const uint32_t travel = BE_Account_GetId(item->getAccount());
  EXPECT_EQ(ids_["Expenses"], BE_Account_GetParentId(item->getAccount()));
  EXPECT_EQ((std::vector<std::string>{"purpose\t?contains\ttrain\n", "purpose\t?contains\tflight\n"}),
            storedRules(book_.get(), travel));

  tree()->setCurrentAccount((int)travel, true);
  choose("Edit Account");
  EXPECT_EQ((std::vector<std::string>{"Add Account", "Edit Account"}), titles);
  EXPECT_EQ((std::vector<std::string>{"purpose\t?contains\tplane\n"}), storedRules(book_.get(), travel));
  // The row is looked up again by id, since item belongs to the chart as it was before the edit
  // was stored.
  FF_AccountTreeItem *edited = tree()->findAccountItemById((int)travel);
  ASSERT_NE(nullptr, edited);
  EXPECT_STREQ("Journeys", BE_Account_GetName(edited->getAccount()));
}

// Two programs: while Edit Account is open (its rules read), another program changes one of
// the account's rules. The user changes only the name: the other program's rule stays. The
// user changes that rule too: the store is refused in words ("No" keeps the input, the dialog
// is cancelled then) and the book keeps the other program's rule.
TEST_F(AccountsModuleTest, ARuleAnotherProgramChangedWhileEditAccountWasOpenIsKept) {
  struct Case {
    const char *name;
    bool userChangesTheRule;
    const char *accountName;  // stored afterwards
  } const cases[] = {
      {"the user changes the same rule", true, "Food"},
      {"the user renames the account", false, "Groceries"},
  };
  // The refused change runs first, as it leaves the name Food in place; the second case renames
  // the account for good. "Food" remains the key into ids_ either way, so the account is still
  // found after it has become Groceries.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t food = ids_["Food"];
    be::RuleListPtr old(BE_Rule_List_new());
    const std::string query = "($ownerType==3) && ($ownerId==" + std::to_string(food) + ")";
    ASSERT_EQ(0, BE_Book_QueryRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, 0, query.c_str(), old.get()));
    // Each round starts from the same two rules. Without this clean-up the second round would also
    // find baker and market, left by the first.
    for (BE_RULE *r = BE_Rule_List_First(old.get()); r; r = BE_Rule_List_Next(r))
      ASSERT_EQ(0, BE_Book_DeleteRule(book_.get(), BE_BOOK_TABLE_TYPE_RULE, r, 1));
    for (const char *expression : {"purpose\t?contains\tbakery\n", "purpose\t?contains\tmarket\n"}) {
      be::RulePtr rule(newRule(expression));
      BE_Rule_SetOwnerType(rule.get(), BE_BOOK_TABLE_TYPE_ACCOUNT);
      BE_Rule_SetOwnerId(rule.get(), food);
      ASSERT_EQ(0, BE_Book_AddRule(book_.get(), BE_BOOK_TABLE_TYPE_RULE, rule.get(), 1));
    }
    // A second handle on the same book plays the other program. It is opened anew in each round
    // and closed at the end of it.
    brindortest::Book other = openSecondHandle();
    ASSERT_TRUE(other);
    FF_DialogEntriesScope scope;
    int opened = 0;
    ffDialogs().editAccount = [&](FF_App *, FXWindow *, const FXString &, BE_ACCOUNT *a) {
      // The second opening happens only after a refused store that was answered with "No";
      // returning false then cancels the dialog and ends the command.
      if (++opened == 2) return false;
      // The rules as the editor reads them when it opens.
      BE_RULE_LIST *rules = BE_Rule_List_new();
      BE_Account_SetRules(a, rules);
      // The order matters: these rules are read before the other handle writes, so the user's list
      // still says bakery while the book already says baker.
      EXPECT_EQ(0, BE_Book_QueryRuleList(book_.get(), BE_BOOK_TABLE_TYPE_RULE, 0, query.c_str(), rules));
      // Meanwhile the other program changes the first rule.
      be::RuleListPtr seen(BE_Rule_List_new());
      EXPECT_EQ(0, BE_Book_QueryRuleList(other.get(), BE_BOOK_TABLE_TYPE_RULE, 0, query.c_str(), seen.get()));
      // The change is made on a copy, because ReplaceRule is given both the new rule and the rule
      // as it was read.
      be::RulePtr changed(BE_Rule_dup(BE_Rule_List_First(seen.get())));
      BE_Rule_SetExpression(changed.get(), "purpose\t?contains\tbaker\n");
      EXPECT_EQ(0, BE_Book_ReplaceRule(other.get(), BE_BOOK_TABLE_TYPE_RULE, changed.get(),
                                       BE_Rule_List_First(seen.get()), 1));
      if (c.userChangesTheRule)
        BE_Rule_SetExpression(BE_Rule_List_First(rules), "purpose\t?contains\tbread\n");
      else
        BE_Account_SetName(a, "Groceries");
      return true;
    };
    makeCurrent("Food");
    foxtest::MessageBoxes boxes;
    boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
    choose("Edit Account");
    // With the same rule changed, the dialog opens twice: once for the input and once after the
    // refusal. A mere rename is stored at the first attempt and opens it once.
    EXPECT_EQ(c.userChangesTheRule ? 2 : 1, opened);
    EXPECT_EQ(c.userChangesTheRule, boxes.any("Changed in Another Program")) << testing::PrintToString(boxes.shown());
    // Both cases end with the same rules: baker from the other program is kept, and neither the
    // user's bread nor the outdated bakery is written over it.
    EXPECT_EQ((std::vector<std::string>{"purpose\t?contains\tbaker\n", "purpose\t?contains\tmarket\n"}),
              storedRules(book_.get(), food));
    EXPECT_STREQ(c.accountName, BE_Account_GetName(storedAccount("Food").get()));
    BE_Book_Close(other.get(), 0);
  }
}

// Add Account and Edit Account pressed Ok while another program holds the book's write lock:
// the box says in words that the book is busy, and the dialog comes back with what was typed;
// once the other program is done the same input is stored.
TEST_F(AccountsModuleTest, AnAccountStoredWhileTheBookIsBusyKeepsTheInputAndSaysWhy) {
  for (const char *entry : {"Add Account", "Edit Account"}) {
    SCOPED_TRACE(entry);
    FF_DialogEntriesScope scope;
    brindortest::Book other = openSecondHandle();
    ASSERT_TRUE(other);
    // The first store has to run into the lock, which is released only when the dialog opens
    // again. The timeout of 50 limits how long that attempt waits.
    ASSERT_EQ(0, STV_DB_SetBusyTimeout(BE_Book_GetDataBase(book_.get()), 50));
    ASSERT_EQ(0, BE_Book_BeginEdit(other.get(), 0));
    const std::string typed = std::string(entry) + " typed";
    std::vector<std::string> namesShown;
    ffDialogs().editAccount = [&](FF_App *, FXWindow *, const FXString &, BE_ACCOUNT *a) {
      namesShown.push_back(brindortest::text(BE_Account_GetName(a)));
      // The lock has to be released from inside the stub, because both attempts happen within the
      // single call of choose. From the second opening on, the store can succeed.
      if (namesShown.size() == 2) EXPECT_EQ(0, BE_Book_EndEdit(other.get(), 0));
      BE_Account_SetName(a, typed.c_str());
      return true;
    };
    makeCurrent("Food");
    foxtest::MessageBoxes boxes;
    choose(entry);
    const bool adding = std::string(entry) == "Add Account";
    // The first opening shows the account as it is: no name for a new one, Food for the existing
    // one. The second must show the typed name, which proves that the input survived the failed
    // store.
    EXPECT_EQ((std::vector<std::string>{adding ? "<null>" : "Food", typed}), namesShown);
    // Exactly one box means that the first attempt was reported and the second went through
    // without a message.
    ASSERT_EQ(1u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("busy in another program")) << boxes.boxes()[0].text;
    const std::vector<std::string> shown = names();
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), typed));
    if (!adding) EXPECT_STREQ(typed.c_str(), BE_Account_GetName(storedAccount("Food").get()));
    BE_Book_Close(other.get(), 0);
  }
}

// Without a current account the new account goes to the top level; a cancelled dialog
// stores nothing.
TEST_F(AccountsModuleTest, AddWithoutCurrentAccountIsTopLevelAndCancelStoresNothing) {
  FF_DialogEntriesScope scope;
  bool accept = false;
  // accept is captured by reference, so the same stub acts as Cancel in the first round and as Ok
  // in the second. It sets the name in both, so a cancelled dialog has input that must be dropped.
  ffDialogs().editAccount = [&](FF_App *, FXWindow *, const FXString &, BE_ACCOUNT *a) {
    BE_Account_SetName(a, "Loans");
    return accept;
  };
  tree()->setCurrentItem(nullptr, false);
  // Cancel has to come first: once Loans has been stored, its absence could no longer be checked.
  for (bool ok : {false, true}) {
    accept = ok;
    choose("Add Account");
    const std::vector<std::string> shown = names();
    EXPECT_EQ(ok, std::find(shown.begin(), shown.end(), "Loans") != shown.end()) << ok;
  }
  // getNext steps from one top-level row to the next without going into their children, and a row
  // at that level must have parent id 0.
  for (FXFoldingItem *i = tree()->getFirstItem(); i; i = i->getNext()) {
    if (i->getText().section('\t', 0) == "Loans") {
      EXPECT_EQ(0u, BE_Account_GetParentId(dynamic_cast<FF_AccountTreeItem *>(i)->getAccount()));
    }
  }
}

}  // namespace
