#pragma once
// Tests of online banking in the GUI: a book whose own bank account is bound to an account
// of the scripted test bank of zentavo, book transfers to queue, a shown window with the
// module manager, and the answers to the dialogs of an import or an online session.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zentavo/transaction.h>

#include "foxbook.h"

class FF_ModuleManager;

namespace foxtest {

// The test bank's script: PIN "12345", flicker TAN "123456", one account with a booked
// balance of 2315.40 EUR and two statements (+2850 and -84.60), transfers above 2500 EUR
// rejected.
std::string testBankScript();

class BankBookTest : public BookTest {
protected:
  void SetUp() override;

  // A user of the test bank with the script, and its account ("1234567890") → the unique
  // id of the account; the book (openBook first) gets the commodity EUR and its own bank
  // account bound to it.
  void setUpBank(const std::string &script = testBankScript());
  // A transfer of the book (table banktransfer) of the kind (low four bits of the flags)
  // and status → its id.
  uint32_t addTransfer(uint32_t kind, const char *value, int status);
  int transferStatus(uint32_t transferId);
  // A request job for the bank account (not queued; the caller queues it).
  ZV_TRANSACTION *newRequest(int command);

  uint32_t accountSpecId = 0;
  uint32_t bankAccountId = 0;
};

// The book of BankBookTest, open and bound to the test bank, and a shown window holding a
// module manager that the application object uses.
class BankWindowTest : public BankBookTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Registers the modules of the test (before the window is shown); none by default.
  virtual void addModules(FF_ModuleManager *manager) {}

  // The records stored in a table of statements (bank statements by default).
  unsigned statementCount(int tableType);
  unsigned statementCount();
  // Transactions booked from statements (not the opening ones the booking may add).
  unsigned bookedStatementCount();

  FXMainWindow *window_ = nullptr;
};

// While it lives, answers the modal dialogs of an import or an online session and notes
// each as it comes: "pin" (the PIN "12345"), "flicker" (the TAN "123456"), "select N" (the
// bank-account choice with N accounts: the first one), "transactions N" (the check of N
// new transactions), "box Title" and "message Title" (boxes, confirmed).
class SessionDialogs {
public:
  struct State {
    bool active = true;
    bool cancelPin = false;
    bool cancelTan = false;
    bool acceptAccount = true;
    bool acceptTransactions = true;
    std::vector<std::string> seen;
  };
  SessionDialogs();
  ~SessionDialogs();
  State &state() { return *state_; }
  const std::vector<std::string> &seen() const { return state_->seen; }

private:
  static void poll(std::shared_ptr<State> s);
  std::shared_ptr<State> state_;
};

}  // namespace foxtest
