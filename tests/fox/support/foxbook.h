#pragma once
// Tests of views and dialogs that read an open book or the online-banking library: the
// application object holds a banking handle on the test's folder and, once openBook ran,
// a book with every table; and the records those tests make and store.
#include <optional>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/value.h>
#include <zentavo/banking.h>

#include "foxtest.h"

namespace foxtest {

// Every table type of a book, in creation order.
std::vector<int> allTableTypes();

// The value as the engine writes it with all its decimals; absent for NULL.
std::string valueText(const STV_VALUE *v, const char *absent = "(none)");

// A new group record with id, name and parent (the caller owns it).
BE_GROUP *group(uint32_t id, const char *name, uint32_t parent = 0);

// Splits the counter side of t (its second split) as the split editor lets a user: amount on
// account, and rest on restAccount in a third split made as a copy of the second → the third.
BE_SPLIT *splitCounterSide(BE_TRANSACTION *t, uint32_t account, const char *amount, uint32_t restAccount,
                           const char *rest);

// Adds a split of amount in commodity on account to t.
void addSplit(BE_TRANSACTION *t, uint32_t account, uint32_t commodity, const char *amount);
// The transaction stored under id with its splits, read by book; NULL when it is gone.
be::TransactionPtr storedTransaction(BE_BOOK *book, uint32_t id);
// The account of t's split of amount, 0 when none.
uint32_t accountOfSplit(const BE_TRANSACTION *t, const char *amount);

// The fields of an account a test stores; a field not given keeps the new record's value.
struct NewAccount {
  const char *name = nullptr;
  std::optional<int> type = std::nullopt;
  uint32_t parent = 0;
  uint32_t commodity = 0;  // the primary commodity
  const char *code = nullptr;
  const char *description = nullptr;
  uint32_t flags = 0;
};

// A partner a test stores, with its addresses and bank accounts; a text not given stays NULL.
struct NewPartner {
  struct Address {
    uint32_t flags = 0;
    const char *name = nullptr, *street = nullptr, *city = nullptr, *email = nullptr;
  };
  struct BankAccount {
    const char *country = nullptr, *accountName = nullptr, *bankName = nullptr, *bankCode = nullptr,
               *accountNumber = nullptr, *iban = nullptr, *bic = nullptr;
  };
  const char *title = nullptr, *firstName = nullptr, *lastName = nullptr;
  std::vector<Address> addresses;
  std::vector<BankAccount> bankAccounts;
  uint32_t commodity = 0;  // the partner's currency
};

class BookTest : public FoxTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // A new book with every table, published as the application's open book.
  void openBook();
  // Stores the currency with code (and symbol and name, when given) in the open book → its id.
  uint32_t addCurrency(const char *code, const char *symbol = nullptr, const char *name = nullptr);
  // Stores a group with name under parent in the open book's table of groups → its id.
  uint32_t storeGroup(int table, const char *name, uint32_t parent = 0);
  // Stores the account in the open book (one edit of its own) → its id.
  uint32_t addAccountWith(const NewAccount &account);
  // Stores the partner with its addresses and bank accounts in the open book → its id.
  uint32_t addPartnerWith(const NewPartner &partner);
  // A second handle on the open book, open read-write with its tables: another program.
  brindortest::Book openSecondHandle();

  brindortest::Book book_;
};

}  // namespace foxtest
