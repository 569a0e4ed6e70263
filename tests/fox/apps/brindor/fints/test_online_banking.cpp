// The GUI program with a FinTS bank (the local test server): Extra > Online Banking Setup
// makes the user and fetches its TAN methods and accounts; File > Create Database takes the
// fetched accounts into the new book; the outbox sends the balance and statement requests
// and a transfer authorised with the flicker TAN, and the book gets balances, statements
// and the transfer's state. Real FOX widgets, real dialogs, answered as a user would.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_statement.h>
#include <flows/ff_gui.h>
#include <velkano/gui.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include "bank_server.h"
#include "foxbook.h"
#include "foxfints.h"
#include "mainwindow.h"
#include "module_table.h"
#include "program_gui.h"
#include "session_answers.h"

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
    gui_.emplace(app);
    win = new MainWindow(app, "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 600);
    registerModules(app, win->getModuleManager());
    win->create();
  }
  void TearDown() override {
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    delete win;
    gui_.reset();
    bank.reset();
    BookTest::TearDown();
  }

  // Extra > Online Banking Setup on a book of its own: the user of the test server.
  std::vector<std::string> setUpUser() {
    EXPECT_EQ(0, win->openDb(makeBook("first").c_str()));
    return foxfints::setUpUser(win, bank->url(), bank->caFile());
  }
  std::string bookedBalance(const char *iban) {
    be::BankAccountListPtr list(foxfints::bankAccountsWithBalances(win));
    const BE_BANKACCOUNT *ba = foxfints::findByIban(list.get(), iban);
    const BE_BANKBALANCE *booked = ba ? BE_BankAccount_GetBookedBalance(ba) : nullptr;
    return booked ? brindortest::text(BE_BankBalance_GetValue(booked)) : "none";
  }
  size_t count(const std::string &code) const {
    size_t n = 0;
    for (const fintstest::Received &r : bank->requests()) n += r.segment.code() == code;
    return n;
  }

  std::unique_ptr<fintstest::BankServer> bank;
  std::optional<foxtest::ProgramGui> gui_;
  MainWindow *win = nullptr;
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
  ASSERT_EQ(3u, setUpUser().size());
  EXPECT_EQ(2, foxfints::createBookWithOnlineAccounts(win, home_.file("home")));
  ASSERT_NE(nullptr, win->getBook());
  {
    be::BankAccountListPtr list(foxfints::bankAccountsWithBalances(win));
    for (const char *iban : {kGiroIban, kSavingsIban}) {
      const BE_BANKACCOUNT *ba = foxfints::findByIban(list.get(), iban);
      ASSERT_NE(nullptr, ba) << iban;
      EXPECT_NE(0u, BE_BankAccount_GetBankingId(ba)) << "bound to the banking layer's account";
    }
  }

  // Update: balances and statements of both accounts in one session.
  answers.state().seen.clear();
  for (const char *iban : {kGiroIban, kSavingsIban}) {
    ASSERT_TRUE(foxfints::queueRequest(win, iban, ZV_Transaction_CommandGetTransactions));
    ASSERT_TRUE(foxfints::queueRequest(win, iban, ZV_Transaction_CommandGetBalance));
  }
  foxfints::sendAll(win);
  EXPECT_EQ((std::vector<std::string>{"pin", "transactions 3"}), answers.state().seen)
      << "the giro account's two camt entries, the savings account's MT940 entry";
  EXPECT_EQ(brindortest::valueText("1523.45"), bookedBalance(kGiroIban));
  EXPECT_EQ(brindortest::valueText("10000"), bookedBalance(kSavingsIban));
  for (ZV_TRANSACTION *job = ZV_Transaction_List_First(foxtest::app()->getOutbox()); job;
       job = ZV_Transaction_List_Next(job))
    EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(job));

  // A transfer of the book, authorised with the flicker TAN.
  answers.state().seen.clear();
  const uint32_t transferId = foxfints::queueTransfer(win);
  ASSERT_NE(0u, transferId);
  foxfints::sendAll(win);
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
  while (job && ZV_Transaction_GetIdForApplication(job) != transferId) job = ZV_Transaction_List_Next(job);
  ASSERT_NE(nullptr, job);
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(job));
}

}  // namespace
