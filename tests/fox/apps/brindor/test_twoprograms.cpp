// Two programs on one book: the program's main window in this process (A) beside a second
// brindor process (B) on the same book. In A's account journal the user selects a transaction
// and chooses Delete, Move to Another Account or the Split Editor; while A's question, picker
// or dialog is open, the user turns to B's window, another program changes the book (an
// import by brindor-cli, or the chosen transaction changed or deleted through the test's own
// connection to the book, as B would store it), and the user comes back to A's main window
// (its focus-in reads the book again) and answers. Read back from the book: the chosen
// transaction, and only it, was acted on, or A refused in words and kept the input.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <dialogs/accounts/ff_selectaccount.h>
#include <dialogs/bookkeeping/ff_edittransaction.h>
#include <dialogs/ff_conflicthandler.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/accounts/fm_accountstmpage.h>
#include <modules/ff_modulemanager.h>
#include <tables/ff_splittable.h>
#include <tables/ff_transactiontable.h>
#include <velkano/date.h>
#include <views/ff_accounttree.h>

#include "../../lib/dialogs/user_steps.h"
#include "cell_typing.h"
#include "foxbook.h"
#include "foxtest.h"
#include "mainwindow.h"
#include "module_table.h"
#include "program_run.h"
#include "user_windows.h"

namespace {

using brindortest::text;
using brindortest::valueText;

enum Command { kDelete, kMove, kSplitEditor };
enum Meanwhile { kImport, kChosenChanged, kChosenDeleted };

const char kDate[] = "20240210";
const char kValuta[] = "20240215";
const char kStatementHeader[] =
    "localCountry;localBankCode;localAccountNumber;localIban;localBic;localName;date;valutaDate;value;currency;"
    "remoteCountry;remoteBankCode;remoteAccountNumber;remoteIban;remoteBic;remoteName;ultimateDebtor;"
    "ultimateCreditor;purpose;transactionText;textKey;primanota;customerReference;bankReference;fiId;"
    "endToEndReference;category;groupId;status;bookedBalance\n";

class TwoProgramsTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    foxtest::suppressProgramLeaks(home_.file("lsan.supp"));
    openBook();
    eur_ = addCurrency("EUR");
    for (const char *name : {"Giro", "Cash", "Food", "Rent", "Salary"})
      ids_[name] = addAccountWith({.name = name, .type = BE_AccountType_Asset, .commodity = eur_});
    // The bank account of the statements brindor-cli imports.
    be::BankAccountPtr bank(BE_BankAccount_new());
    BE_BankAccount_SetCountry(bank.get(), "de");
    BE_BankAccount_SetBankCode(bank.get(), "37040044");
    BE_BankAccount_SetAccountNumber(bank.get(), "532013000");
    BE_BankAccount_SetCurrency(bank.get(), "EUR");
    ASSERT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, bank.get(), 1));
    bookSplits("Salary", {{"Salary", "-2000"}, {"Giro", "2000"}});
    bookSplits("Rent paid", {{"Giro", "-800"}, {"Rent", "800"}});
    url_ = url("book");
    // B opens the book while no other handle holds it, so it asks nothing at its start.
    foxtest::app()->setBook(nullptr);
    BE_Book_Close(book_.get(), 0);
    book_.reset();
  }
  void TearDown() override {
    guitest::dropPendingActions();
    if (win_) {
      win_->closeDb();
      delete win_;
    }
    unsetenv("LSAN_OPTIONS");
    BookTest::TearDown();
  }

  struct SplitSpec {
    const char *account;
    const char *amount;
  };
  uint32_t bookSplits(const char *memo, std::initializer_list<SplitSpec> splits) {
    be::TransactionPtr t(BE_Transaction_new());
    BE_Transaction_SetMemo(t.get(), memo);
    velk::DatePtr date(VELK_Date_fromString(kDate)), valuta(VELK_Date_fromString(kValuta));
    BE_Transaction_SetDate(t.get(), date.get());
    BE_Transaction_SetValutaDate(t.get(), valuta.get());
    for (const SplitSpec &spec : splits) foxtest::addSplit(t.get(), ids_[spec.account], eur_, spec.amount);
    EXPECT_EQ(0, BE_Book_ApplyTransaction(book_.get(), t.get(), nullptr, 1));
    return BE_Transaction_GetId(t.get());
  }
  // The stored transaction with its splits, read by the test's own handle; NULL when gone.
  be::TransactionPtr stored(uint32_t id) { return foxtest::storedTransaction(book_.get(), id); }
  std::vector<uint32_t> storedIds() {
    be::TransactionListPtr list(BE_Transaction_List_new());
    EXPECT_EQ(0, BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get()));
    std::vector<uint32_t> out;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(list.get()); t; t = BE_Transaction_List_Next(t))
      out.push_back(BE_Transaction_GetId(t));
    return out;
  }
  // The amount of the transaction's split on the account.
  static std::string amountOn(const BE_TRANSACTION *t, uint32_t account) {
    for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s))
      if (BE_Split_GetAccountId(s) == account) return text(BE_Split_GetAmount(s));
    return "";
  }

  // A's main window on the book that B holds, the accounts module shown.
  void startProgramA() {
    win_ = new MainWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
    registerModules(foxtest::app(), win_->getModuleManager());
    win_->create();
    guitest::showWindow(win_);
    foxtest::MessageBoxes boxes;
    ASSERT_EQ(0, win_->openDb(url_.c_str()));
    EXPECT_EQ(std::vector<std::string>{"Book Open in Another Program"}, titles(boxes));
    ASSERT_EQ(1, win_->getModuleManager()->selectModule(4));
    for (FF_Module *m : win_->getModuleManager()->getModules())
      if (auto *accounts = dynamic_cast<FM_Accounts *>(m)) tabs_ = accounts->getPage();
    ASSERT_NE(nullptr, tabs_);
    guitest::flush();
  }
  static std::vector<std::string> titles(const foxtest::MessageBoxes &boxes) {
    std::vector<std::string> out;
    for (const auto &b : boxes.boxes()) out.push_back(b.title);
    return out;
  }
  // The journal of the account, opened by a double click on its row of the chart.
  FM_AccountStmPage *openJournal(const char *name) {
    if (FM_AccountStmPage *open = tabs_->findPage(ids_[name])) {
      usersteps::bringOnScreen(open);
      return open;
    }
    FF_AccountTree *tree = tabs_->getAccountsPage()->getTree();
    EXPECT_TRUE(usersteps::clickRow(tree, tree->findAccountItemById((int)ids_[name]), 2)) << name;
    return tabs_->findPage(ids_[name]);
  }
  static int rowOf(FM_AccountStmPage *journal, uint32_t id) {
    FF_TransactionTable *table = journal->getTable();
    for (int row = 0; row < table->getNumberOfRows(); row++)
      if (BE_Transaction_GetId(table->getTransaction(row)) == id) return row;
    return -1;
  }

  // What happens elsewhere while A's window is open: the user turns to B, another program
  // writes, and the user comes back to A's main window, whose focus-in reads the book again.
  void elsewhere(Meanwhile what, uint32_t chosen, int caseNo, FM_AccountStmPage *journal) {
    guitest::user::activateProgramWindow(programB_);
    if (what == kImport) {
      const std::string file = home_.file("statements-" + std::to_string(caseNo) + ".csv");
      testsupport::writeFile(file, std::string(kStatementHeader) + "de;37040044;532013000;;;Erika Muster;2024-03-0" +
                                       std::to_string(caseNo + 1) + ";2024-03-01;" + std::to_string(10 + caseNo) +
                                       ".00;EUR;;;;;;Shop;;;Receipt;Card;5;;;;F10" + std::to_string(caseNo) +
                                       ";;;;;\n");
      testsupport::RunResult r =
          testsupport::run({testsupport::binPath("brindor-cli"), "dbimport", "-D", url_, "-f", file});
      EXPECT_EQ(0, r.status) << r.err;
    } else {
      be::TransactionPtr seen = stored(chosen);
      ASSERT_TRUE(seen);
      be::TransactionPtr changed(BE_Transaction_dup(seen.get()));
      BE_Transaction_SetMemo(changed.get(), "Changed elsewhere");
      BE_Transaction_AddRuntimeFlags(changed.get(), BE_TRANSACTION_RTFLAGS_MODIFIED);
      EXPECT_EQ(0,
                BE_Book_ApplyTransaction(book_.get(), what == kChosenChanged ? changed.get() : nullptr, seen.get(), 1));
    }
    const int reads = journal->getBookReads();
    guitest::user::activate(win_);
    EXPECT_TRUE(guitest::user::waitUntil([&] { return journal->getBookReads() > reads; }))
        << "A did not read the book again when its main window got the focus";
  }

  // Watches, as the user, for the windows that follow the answer (the command's own question,
  // picker and first split editor are the case's to answer): a message box is read and
  // answered with No where it has one (back to the input), else Ok; the split editor shown
  // again after such a box has its Food amount noted and is cancelled; the conflicts of a
  // deletion are accepted. Runs until the test drops its pending actions.
  void watchWhatFollows() {
    guitest::later([this] {
      FXWindow *modal = guitest::findModal();
      auto *box = dynamic_cast<FXMessageBox *>(modal);
      if (box && box->getTitle() != "Delete Transactions") {
        followed_.push_back(std::string(box->getTitle().text()) + ": " + foxtest::boxText(box));
        FXButton *no = usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_NO);
        guitest::user::click(no ? no : usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_OK));
      } else if (auto *editor = dynamic_cast<FF_EditTransaction *>(modal); editor && !followed_.empty()) {
        FF_SplitTable *table = editor->getSplitTable();
        for (int row = 0; row < table->getNumberOfRows(); row++)
          if (const BE_SPLIT *s = table->getSplit(row); s && BE_Split_GetAccountId(s) == ids_["Food"])
            shownAgain_ = text(BE_Split_GetAmount(s));
        guitest::user::click(usersteps::buttonWithId(editor, FXDialogBox::ID_CANCEL));
      } else if (auto *conflicts = dynamic_cast<FF_ConflictHandler *>(modal)) {
        guitest::user::click(usersteps::buttonWithId(conflicts, FXDialogBox::ID_ACCEPT));
      }
      watchWhatFollows();
    });
  }

  // Queues the user's part in the command's window: the other program's change meanwhile,
  // then Yes, the account Cash, or the amounts Food 70 and Rent 30 and Ok.
  void answerCommand(Command command, Meanwhile what, uint32_t chosen, int caseNo, FM_AccountStmPage *journal) {
    auto act = [=, this](FXWindow *w) {
      watchWhatFollows();
      if (command == kSplitEditor) {
        auto *editor = static_cast<FF_EditTransaction *>(w);
        FF_SplitTable *table = editor->getSplitTable();
        for (int row = 0; row < table->getNumberOfRows(); row++) {
          const BE_SPLIT *s = table->getSplit(row);
          const char *typed = !s                                         ? nullptr
                              : BE_Split_GetAccountId(s) == ids_["Food"] ? "70"
                              : BE_Split_GetAccountId(s) == ids_["Rent"] ? "30"
                                                                         : nullptr;
          if (typed) EXPECT_TRUE(foxtest::userEditCell(table, row, 2, foxtest::CellOpening::DoubleClick, typed));
        }
      }
      elsewhere(what, chosen, caseNo, journal);
      if (command == kDelete) {
        guitest::user::click(usersteps::buttonWithId(w, FXMessageBox::ID_CLICKED_YES));
      } else if (command == kMove) {
        FF_AccountTree *tree = static_cast<FF_SelectAccount *>(w)->getTree();
        EXPECT_TRUE(usersteps::clickRow(tree, tree->findAccountItemById((int)ids_["Cash"])));
        guitest::user::click(usersteps::buttonWithId(w, FXDialogBox::ID_ACCEPT));
      } else {
        guitest::user::click(usersteps::buttonWithId(w, FXDialogBox::ID_ACCEPT));
      }
    };
    guitest::laterWithModal(
        [command](FXWindow *w) {
          return command == kDelete ? dynamic_cast<FXMessageBox *>(w) != nullptr
                 : command == kMove ? dynamic_cast<FF_SelectAccount *>(w) != nullptr
                                    : dynamic_cast<FF_EditTransaction *>(w) != nullptr;
        },
        act);
  }

  // Selects the transaction's row with a click and chooses the command from the row's pop-up
  // menu (Delete and Move in its submenu "Selected Transactions...").
  void choose(FM_AccountStmPage *journal, uint32_t chosen, Command command) {
    FF_TransactionTable *table = journal->getTable();
    const int row = rowOf(journal, chosen);
    ASSERT_GE(row, 0);
    foxtest::userClickCell(table, row, 1);
    ASSERT_TRUE(table->isRowSelected(row));
    const char *entry = command == kDelete ? "Delete Transaction(s)"
                        : command == kMove ? "Move to Another Account"
                                           : "Split Editor";
    guitest::laterWithModal<FXMenuPane>([command, entry](FXMenuPane *pane) {
      FXPopup *menu = pane;
      if (command != kSplitEditor) {
        auto *cascade = guitest::findChild<FXMenuCascade>(
            pane, [](FXMenuCascade *c) { return c->getText() == "Selected Transactions..."; });
        ASSERT_NE(nullptr, cascade);
        guitest::user::click(cascade);
        menu = cascade->getMenu();
        ASSERT_TRUE(guitest::user::waitUntil([menu] { return menu->shown(); }));
      }
      auto *item = guitest::findChild<FXMenuCommand>(menu, [entry](FXMenuCommand *c) { return c->getText() == entry; });
      ASSERT_NE(nullptr, item) << entry;
      guitest::user::click(item);
    });
    const FXint x = table->getXPosition() + table->getHeader()->getItemOffset(1) + table->getHeaderSize(1) / 2;
    guitest::user::rightClick(table, x, table->rowY(row) + table->rowHeight(row) / 2);
  }

  std::string url_;
  uint32_t eur_ = 0;
  std::map<std::string, uint32_t> ids_;
  unsigned long programB_ = 0;
  MainWindow *win_ = nullptr;
  FM_AccountPage *tabs_ = nullptr;
  std::vector<std::string> followed_;
  std::string shownAgain_;
};

TEST_F(TwoProgramsTest, ACommandActsOnTheChosenTransactionOrRefusesInWords) {
  const struct {
    Command command;
    Meanwhile meanwhile;
  } cases[] = {
      {kDelete, kImport},
      {kMove, kImport},
      {kSplitEditor, kImport},
      {kDelete, kChosenDeleted},
      {kSplitEditor, kChosenChanged},
  };
  // One chosen transaction per case, booked before both programs start.
  book_ = openSecondHandle();
  ASSERT_TRUE(book_);
  std::vector<uint32_t> chosenIds;
  for (size_t i = 0; i < std::size(cases); i++)
    chosenIds.push_back(
        bookSplits(("Shopping " + std::to_string(i)).c_str(), {{"Giro", "-100"}, {"Food", "60"}, {"Rent", "40"}}));
  BE_Book_Close(book_.get(), 0);
  book_.reset();

  foxtest::ProgramRun programB({"-D", url_}, home_.file("program-b.txt"));
  ASSERT_TRUE(programB.started());
  programB_ = foxtest::ProgramRun::waitForWindow("Brindor v");
  ASSERT_NE(0u, programB_) << "B's main window with the book never showed: " << programB.errors();
  book_ = openSecondHandle();  // the test's own handle: reads back, and is the other program
  ASSERT_TRUE(book_);
  ASSERT_NO_FATAL_FAILURE(startProgramA());
  FM_AccountStmPage *journal = openJournal("Giro");
  ASSERT_NE(nullptr, journal);

  for (size_t i = 0; i < std::size(cases); i++) {
    const auto &c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    const uint32_t chosen = chosenIds[i];
    std::vector<uint32_t> before = storedIds();
    followed_.clear();
    shownAgain_.clear();
    answerCommand(c.command, c.meanwhile, chosen, (int)i, journal);
    ASSERT_NO_FATAL_FAILURE(choose(journal, chosen, c.command));
    ASSERT_TRUE(guitest::user::waitUntil([] { return guitest::findModal() == nullptr; }));
    guitest::dropPendingActions();

    be::TransactionPtr after = stored(chosen);
    // Every other transaction is still there, and the later cases' ones are untouched.
    const std::vector<uint32_t> now = storedIds();
    for (uint32_t id : before)
      if (id != chosen) EXPECT_NE(now.end(), std::find(now.begin(), now.end(), id)) << id;
    for (size_t later = i + 1; later < std::size(cases); later++) {
      be::TransactionPtr untouched = stored(chosenIds[later]);
      ASSERT_TRUE(untouched);
      EXPECT_EQ(ids_["Giro"], foxtest::accountOfSplit(untouched.get(), "-100"));
    }
    if (c.meanwhile == kImport) {
      // Acted on the chosen transaction.
      EXPECT_EQ(std::vector<std::string>{}, followed_);
      if (c.command == kDelete) {
        EXPECT_FALSE(after);
      } else {
        ASSERT_TRUE(after);
        const uint32_t giroLine = c.command == kMove ? ids_["Cash"] : ids_["Giro"];
        EXPECT_EQ(giroLine, foxtest::accountOfSplit(after.get(), "-100"));
        EXPECT_EQ(valueText(c.command == kSplitEditor ? "70" : "60"), amountOn(after.get(), ids_["Food"]));
        EXPECT_EQ(valueText(c.command == kSplitEditor ? "30" : "40"), amountOn(after.get(), ids_["Rent"]));
        velk::DatePtr valuta(VELK_Date_fromString(kValuta));
        ASSERT_NE(nullptr, BE_Transaction_GetValutaDate(after.get()));
        EXPECT_EQ(0, VELK_Date_Compare(valuta.get(), BE_Transaction_GetValutaDate(after.get())));
      }
    } else {
      // Refused in words; the book keeps what the other program stored, and nothing else changed.
      ASSERT_FALSE(followed_.empty());
      EXPECT_NE(std::string::npos, followed_.front().find("another program")) << followed_.front();
      EXPECT_EQ(c.meanwhile == kChosenDeleted, !after);
      if (after) {
        EXPECT_STREQ("Changed elsewhere", BE_Transaction_GetMemo(after.get()));
        EXPECT_EQ(valueText("60"), amountOn(after.get(), ids_["Food"]));
      }
      // The split editor came back with what was typed.
      if (c.command == kSplitEditor) EXPECT_EQ(valueText("70"), shownAgain_);
    }
  }

  // B, which held the book all along, ends as a user closes it, without an error.
  EXPECT_EQ(0, programB.closeAndWait(programB_)) << programB.errors();
  EXPECT_EQ(std::string::npos, programB.errors().find(":error:")) << programB.errors();
}

}  // namespace
