#pragma once
// Tests of online banking in the GUI: a book whose own bank account is bound to an account
// of the scripted test bank of zentavo, book transfers to queue, and a shown window with the
// module manager.
#include <cstdint>
#include <optional>
#include <string>

#include <zentavo/transaction.h>

#include "foxbook.h"
#include "program_gui.h"

class FF_ModuleManager;
class FF_TransactionTable;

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
  // The book's EUR (setUpBank) gets the smallest unit 0.01, as a sound book holds it, for a
  // test that ends with brindor-cli's check of the book.
  void giveEuroItsSmallestUnit();
  // A request job for the bank account (not queued; the caller queues it).
  ZV_TRANSACTION *newRequest(int command);
  // A bank account of the book in EUR at the test bank, bound to the online account specId → its id.
  uint32_t addBankAccount(const char *accountName, const char *accountNumber, const char *iban, uint32_t specId);
  // A top-level account of the type in EUR → its id.
  uint32_t addAccount(const char *name, uint32_t type);
  // An account rule: statements whose purpose contains text go to the account.
  void addRule(uint32_t accountId, const char *text);

  uint32_t accountSpecId = 0;
  uint32_t bankAccountId = 0;
};

// The row of the table whose statement has the purpose, or -1.
int rowOfPurpose(FF_TransactionTable *table, const char *purpose);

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
  // The online sessions' result contexts kept in the settings group "bankingctx".
  int keptContexts() const;

  FXMainWindow *window_ = nullptr;
};

// A BankWindowTest whose online sessions run on the program's GUI (gui_), with the outbox
// emptied after the test.
class BankSessionTest : public BankWindowTest {
protected:
  void SetUp() override;
  void TearDown() override;

  std::optional<ProgramGui> gui_;
};

}  // namespace foxtest
