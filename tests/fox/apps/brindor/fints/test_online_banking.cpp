// The GUI program with a FinTS bank (the local test server): Extra > Online Banking Setup
// makes the user and fetches its TAN methods and accounts; File > Create Database takes the
// fetched accounts into the new book; the outbox sends the balance and statement requests
// and a transfer authorised with the flicker TAN, and the book gets balances, statements
// and the transfer's state. Real FOX widgets, real dialogs, answered as a user would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <dialogs/wizards/setup/ff_setupwiz.h>
#include <dialogs/wizards/setup/ff_setupwiz_bank.h>
#include <dialogs/wizards/setup/ff_setupwiz_db.h>
#include <engine/be_engine.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_statement.h>
#include <gui/ff_gui.h>
#include <modules/ff_modulemanager.h>
#include <modules/outbox/fm_outbox.h>
#include <velkano/gui.h>
#include <velkgui/fox16_runner.h>
#include <views/ff_bankaccounttree.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include "bank_server.h"
#include "foxfints.h"
#include "foxbook.h"
#include "mainwindow.h"
#include "session_answers.h"
#include "module_table.h"

namespace {

using foxfints::kGiroIban;
using foxfints::kSavingsIban;

class OnlineBankingTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    bank = std::make_unique<fintstest::BankServer>();
    ASSERT_FALSE(bank->url().empty());
    FF_App *app = foxtest::app();
    gui_ = std::make_unique<FF_Gui>(app, BE_GetUserDataFolder());
    gui_->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
    previousGui_ = VELK_Gui_GetGui();
    VELK_Gui_SetGui(gui_->getCInterface());
    win = new MainWindow(app, "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 600);
    registerModules(app, win->getModuleManager());
    win->create();
  }
  void TearDown() override {
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    delete win;
    VELK_Gui_SetGui(previousGui_);
    gui_.reset();
    bank.reset();
    BookTest::TearDown();
  }

  // Extra > Online Banking Setup on a book: the user of the test server entered and saved,
  // its TAN methods listed and its accounts fetched → the status texts after each button.
  std::vector<std::string> setUpUser() {
    EXPECT_EQ(0, win->openDb(makeBook("first").c_str()));
    std::vector<std::string> statuses;
    bool shown = false;
    guitest::later([&] {
      guitest::flush();
      auto *runner = dynamic_cast<FOX16_DialogRunner *>(guitest::findModal());
      ASSERT_NE(nullptr, runner);
      shown = true;
      EXPECT_EQ("", foxfints::enterUser(runner, bank->url(), bank->caFile()));
      for (const char *button : {"tanMethods", "fetchAccounts"}) {
        foxfints::press(runner, button);
        statuses.push_back(foxfints::textOf(runner, "status"));
      }
      statuses.push_back(foxfints::textOf(runner, "accounts"));
      guitest::command(runner, FXDialogBox::ID_ACCEPT);
    });
    guitest::command(win, MainWindow::ID_EXTRA_ONLINE_SETUP);
    EXPECT_TRUE(shown);
    return statuses;
  }

  // File > Close, then File > Create Database: the setup wizard with its bank page's accounts
  // all ticked; the new book opens.
  void createBookWithTheOnlineAccounts() {
    guitest::command(win, MainWindow::ID_FILE_CLOSE);
    ASSERT_EQ(nullptr, win->getBook());
    const std::string path = home_.file("home");
    int ticked = 0;
    guitest::later([&] {
      auto *wiz = dynamic_cast<FF_SetupWiz *>(guitest::findModal());
      ASSERT_NE(nullptr, wiz);
      for (int page = 0; page < 6 && wiz->getNextButton()->getText() != "Finish"; page++) {
        if (auto *db = dynamic_cast<FF_SetupWiz_Db *>(wiz->getCurrentPage())) {
          db->getModuleCombo()->setCurrentItem(1, true);
          db->getPathField()->setText(path.c_str(), true);
        }
        if (auto *banks = dynamic_cast<FF_SetupWiz_Bank *>(wiz->getCurrentPage())) {
          guitest::flush();
          ticked = tickAll(banks->getBankAccountTree());
        }
        guitest::command(wiz, FF_Wizard::ID_NEXT);
      }
      guitest::command(wiz, FF_Wizard::ID_NEXT);
    });
    guitest::command(win, MainWindow::ID_FILE_CREATE);
    EXPECT_EQ(2, ticked);
    ASSERT_NE(nullptr, win->getBook());
  }
  // Clicks the check box of every bank account of the tree → how many were ticked.
  static int tickAll(FF_BankAccountTree *tree) {
    int ticked = 0;
    for (FXint y = 0; y < tree->getHeight(); y++) {
      auto *item = dynamic_cast<FF_BankAccountTreeItem *>(tree->getItemAt(10, y));
      if (item == nullptr || item->isChecked())
        continue;
      for (FXint x = 0; x < 80; x++)
        if (tree->hitItem(item, x, y) == FXXCheckTreeItem::HIT_CHECKBOX) {
          guitest::click(tree, x, y);
          ticked += item->isChecked();
          break;
        }
    }
    return ticked;
  }

  // The book's bank account with that IBAN (with its balances), NULL when none.
  const BE_BANKACCOUNT *bankAccount(const char *iban) {
    accounts_.reset(BE_Book_ReadBankAccountsWithBalances(win->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNT,
                                                         BE_BOOK_TABLE_TYPE_BOOKEDBALANCE,
                                                         BE_BOOK_TABLE_TYPE_NOTEDBALANCE));
    for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts_.get()); ba; ba = BE_BankAccount_List_Next(ba))
      if (BE_BankAccount_GetIban(ba) && std::string(BE_BankAccount_GetIban(ba)) == iban)
        return ba;
    return nullptr;
  }
  std::string bookedBalance(const char *iban) {
    const BE_BANKACCOUNT *ba = bankAccount(iban);
    const BE_BANKBALANCE *booked = ba ? BE_BankAccount_GetBookedBalance(ba) : nullptr;
    return booked ? brindortest::text(BE_BankBalance_GetValue(booked)) : "none";
  }

  // A request job of the banking account bound to the book's bank account, queued.
  void queueRequest(const char *iban, int command) {
    const BE_BANKACCOUNT *ba = bankAccount(iban);
    ASSERT_NE(nullptr, ba);
    ZV_ACCOUNTSPEC *found = nullptr;
    ASSERT_EQ(0, ZV_Banking_GetAccountSpecByUniqueId(foxtest::app()->getBanking(), BE_BankAccount_GetBankingId(ba),
                                                     &found));
    zv::AccountSpecPtr spec(found);
    ZV_TRANSACTION *job = ZV_Transaction_new();
    ZV_Transaction_SetCommand(job, command);
    ZV_Transaction_SetUniqueAccountId(job, BE_BankAccount_GetBankingId(ba));
    ZV_Banking_FillTransactionFromAccountSpec(job, spec.get());
    foxtest::app()->enqueueTransaction(job);
  }
  void sendAll() {
    FM_Outbox *outbox = nullptr;
    for (FF_Module *m : win->getModuleManager()->getModules())
      if (auto *o = dynamic_cast<FM_Outbox *>(m))
        outbox = o;
    ASSERT_NE(nullptr, outbox);
    foxtest::app()->signalOutboxChanged();
    guitest::command(outbox->getPage(), FM_OutboxPage::ID_SEND_ALL);
  }
  size_t count(const std::string &code) const {
    size_t n = 0;
    for (const fintstest::Received &r : bank->requests())
      n += r.segment.code() == code;
    return n;
  }

  std::unique_ptr<fintstest::BankServer> bank;
  std::unique_ptr<FF_Gui> gui_;
  VELK_GUI *previousGui_ = nullptr;
  MainWindow *win = nullptr;
  be::BankAccountListPtr accounts_;
};

TEST_F(OnlineBankingTest, SetupMakesTheUserAndFetchesItsTanMethodsAndAccounts) {
  foxtest::SessionAnswers answers;
  const std::vector<std::string> statuses = setUpUser();
  ASSERT_EQ(3u, statuses.size());
  EXPECT_NE(std::string::npos, statuses[0].find("921 (chipTAN optisch, flicker)")) << statuses[0];
  EXPECT_NE(std::string::npos, statuses[1].find("fetched")) << statuses[1];
  EXPECT_NE(std::string::npos, statuses[2].find(kGiroIban)) << statuses[2];
  EXPECT_NE(std::string::npos, statuses[2].find(kSavingsIban)) << statuses[2];
  EXPECT_EQ((std::vector<std::string>{"pin"}), answers.state().seen) << "the PIN once, for the account fetch";
  EXPECT_EQ(1u, count("HKSPA"));

  // The accounts carry what the bank allows on them: transfers on the giro account only.
  ZV_ACCOUNTSPEC_LIST *list = nullptr;
  ASSERT_EQ(0, ZV_Banking_GetAccountSpecList(foxtest::app()->getBanking(), &list));
  zv::AccountSpecListPtr specs(list);
  ASSERT_EQ(2u, ZV_AccountSpec_List_GetCount(list));
  for (const ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(list); s; s = ZV_AccountSpec_List_Next(s)) {
    const bool giro = std::string(ZV_AccountSpec_GetIban(s)) == kGiroIban;
    EXPECT_EQ(giro, ZV_AccountSpec_GetTransactionLimitsForCommand(s, ZV_Transaction_CommandSepaTransfer) != nullptr)
        << ZV_AccountSpec_GetIban(s);
  }
}

TEST_F(OnlineBankingTest, UpdateAndTransferThroughTheOutbox) {
  foxtest::SessionAnswers answers;
  setUpUser();
  createBookWithTheOnlineAccounts();
  for (const char *iban : {kGiroIban, kSavingsIban}) {
    const BE_BANKACCOUNT *ba = bankAccount(iban);
    ASSERT_NE(nullptr, ba) << iban;
    EXPECT_NE(0u, BE_BankAccount_GetBankingId(ba)) << "bound to the banking layer's account";
  }

  // Update: balances and statements of both accounts in one session.
  answers.state().seen.clear();
  for (const char *iban : {kGiroIban, kSavingsIban}) {
    queueRequest(iban, ZV_Transaction_CommandGetTransactions);
    queueRequest(iban, ZV_Transaction_CommandGetBalance);
  }
  sendAll();
  EXPECT_EQ((std::vector<std::string>{"pin", "transactions 3"}), answers.state().seen)
      << "the giro account's two camt entries, the savings account's MT940 entry";
  EXPECT_EQ(brindortest::valueText("1523.45"), bookedBalance(kGiroIban));
  EXPECT_EQ(brindortest::valueText("10000"), bookedBalance(kSavingsIban));
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(foxtest::app()->getOutbox()); job;
       job = ZV_Transaction_List_Next(job))
    EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(job));

  // A transfer of the book, authorised with the flicker TAN.
  answers.state().seen.clear();
  be::StatementPtr transfer(BE_Statement_new());
  BE_Statement_SetFlags(transfer.get(), BE_STATEMENT_FLAGS_JOB_SEPATRANSFER);
  BE_Statement_SetBankAccountId(transfer.get(), BE_BankAccount_GetId(bankAccount(kGiroIban)));
  BE_Statement_SetLocalIban(transfer.get(), kGiroIban);
  BE_Statement_SetLocalBic(transfer.get(), "TESTDEFFXXX");
  BE_Statement_SetLocalName(transfer.get(), "Erika Mustermann");
  BE_Statement_SetRemoteName(transfer.get(), "Buchhandlung am Markt");
  BE_Statement_SetRemoteIban(transfer.get(), "DE59100200309876543210");
  BE_Statement_SetPurpose(transfer.get(), "Rechnung 8812");
  BE_Statement_SetValue(transfer.get(), brindortest::value("126.65").get());
  BE_Statement_SetCurrency(transfer.get(), "EUR");
  BE_Statement_SetDate(transfer.get(), brindortest::date("20261214").get());
  BE_Statement_SetStatus(transfer.get(), BE_Statement_Status_Enqueued);
  ASSERT_EQ(0, BE_Book_AddStatement(win->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transfer.get(), 1));
  const uint32_t transferId = BE_Statement_GetId(transfer.get());
  ASSERT_EQ(0, foxtest::app()->enqueueTransfer(win, transfer.get(), transferId));
  sendAll();
  ASSERT_FALSE(answers.state().seen.empty());
  EXPECT_EQ("flicker", answers.state().seen.back());
  EXPECT_EQ(1u, count("HKCCS"));
  BE_STATEMENT *read = nullptr;
  ASSERT_EQ(0, BE_Book_ReadStatement(win->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transferId, &read));
  be::StatementPtr stored(read);
  // Accepted by the bank, and matched at once with the booking of the same payment that
  // the giro account's statements already hold.
  EXPECT_EQ(BE_Statement_Status_AutoReconciled, BE_Statement_GetStatus(stored.get()));
  ZV_TRANSACTION *job = ZV_Transaction_List_First(foxtest::app()->getOutbox());
  while (job && ZV_Transaction_GetIdForApplication(job) != transferId)
    job = ZV_Transaction_List_Next(job);
  ASSERT_NE(nullptr, job);
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(job));
}

}  // namespace
