/*
 * Builds the fixtures for online-banking tests: a bank script goes to a file, a user and an
 * account for it are registered with the banking handle, and the book gets a currency and a bank
 * account bound to them. setUpBank leaves two ids in the fixture, the online account's and the
 * book's, which the makers of transfers and requests read, so it has to run first, and openBook
 * before it. The window fixture runs these steps in that order, then adds a window with a module
 * manager; the session fixture puts the program's GUI on top, and teardown goes the other way
 * round.
 */
#include "foxbank.h"

#include <dirent.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_rule.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <zentavo/accountspec.h>
#include <zentavo/holders.h>
#include <zentavo/user.h>

#include <modules/ff_modulemanager.h>
#include <tables/ff_transactiontable.h>

namespace foxtest {

// Bank code, account number and IBAN appear again as literals in setUpBank, and the IBAN in
// addTransfer too; a change here has to be made there as well.
std::string testBankScript() {
  return R"(bank {
  bankCode = "12030000"
  bic = "TESTDEFFXXX"
  bankName = "Testbank"
  pinSha256 = "5994471abb01112afcc18159f6cc74b4f511b99806da59b3caf5a9c173cacfc5"
  maxAmount = "2500"
  tanMethod {
    id = "opt"
    name = "Optical TAN"
    kind = "flicker"
    tanSha256 = "8d969eef6ecad3c29a3a629280e686cf0c3f5d5a86aff3ca12020c923adc6c92"
  }
  account {
    accountNumber = "1234567890"
    iban = "DE45120300001234567890"
    accountName = "Giro"
    ownerName = "Erika Muster"
    currency = "EUR"
    balance {
      type = "booked"
      date = "20261201"
      value {
        value = "2315.40"
        currency = "EUR"
      }
    }
    statement {
      date = "20261125"
      valutaDate = "20261125"
      value {
        value = "2850"
        currency = "EUR"
      }
      remoteName = "Example Employer Ltd"
      remoteIban = "DE89370400440532013000"
      purpose = "Salary November"
    }
    statement {
      date = "20261127"
      valutaDate = "20261127"
      value {
        value = "-84.60"
        currency = "EUR"
      }
      remoteName = "City Power"
      remoteIban = "DE75512108001245126199"
      purpose = "Electricity"
    }
  }
}
)";
}

// No bank is set up at this level: setUpBank stores records in the book, and the book is not open
// until the test calls openBook.
void BankBookTest::SetUp() { BookTest::SetUp(); }

// The ASSERTs leave only this function, not the caller, so after a failure the rest of a SetUp
// still runs, with the ids not yet reached still 0.
void BankBookTest::setUpBank(const std::string &script) {
  ZV_BANKING *banking = app()->getBanking();
  const std::string path = home_.file("bank.conf");
  testsupport::writeFile(path, script);
  zv::UserPtr user(ZV_User_new());
  ZV_User_SetProvider(user.get(), "testbank");
  ZV_User_SetUserId(user.get(), "erika");
  ZV_User_SetCountry(user.get(), "de");
  ZV_User_SetBankCode(user.get(), "12030000");
  // The script's file path takes the place of a server address, so the file has to be written
  // under the test's home folder before anything contacts the bank.
  ZV_User_SetServerUrl(user.get(), path.c_str());
  ZV_User_SetTanMethod(user.get(), "opt");
  ASSERT_EQ(0, ZV_Banking_AddUser(banking, user.get()));
  zv::AccountSpecPtr spec(ZV_AccountSpec_new());
  ZV_AccountSpec_SetCountry(spec.get(), "de");
  ZV_AccountSpec_SetBankCode(spec.get(), "12030000");
  ZV_AccountSpec_SetAccountNumber(spec.get(), "1234567890");
  ZV_AccountSpec_SetIban(spec.get(), "DE45120300001234567890");
  ZV_AccountSpec_SetOwnerName(spec.get(), "Erika Muster");
  ZV_AccountSpec_SetUniqueUserId(spec.get(), ZV_User_GetUniqueId(user.get()));
  ASSERT_EQ(0, ZV_Banking_AddAccountSpec(banking, spec.get()));
  // Read only once the account has been added; addBankAccount and newRequest find the online
  // account by this id.
  accountSpecId = ZV_AccountSpec_GetUniqueId(spec.get());

  be::CommodityPtr euro(BE_Commodity_new());
  BE_Commodity_SetCode(euro.get(), "EUR");
  BE_Commodity_SetName(euro.get(), "Euro");
  ASSERT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, euro.get(), 1));

  // Passing accountSpecId as the banking id is what ties the book's own account to the online one.
  bankAccountId = addBankAccount("Giro", "1234567890", "DE45120300001234567890", accountSpecId);
  ASSERT_NE(0u, bankAccountId);
}

// The checks are EXPECTs because a gtest ASSERT cannot be used in a function that returns a value.
// The id is read from the same record that was passed to the add.
uint32_t BankBookTest::addBankAccount(const char *accountName, const char *accountNumber, const char *iban,
                                      uint32_t specId) {
  be::BankAccountPtr ba(BE_BankAccount_new());
  BE_BankAccount_SetCountry(ba.get(), "de");
  BE_BankAccount_SetBankCode(ba.get(), "12030000");
  BE_BankAccount_SetAccountNumber(ba.get(), accountNumber);
  BE_BankAccount_SetIban(ba.get(), iban);
  BE_BankAccount_SetAccountName(ba.get(), accountName);
  BE_BankAccount_SetBankName(ba.get(), "Testbank");
  BE_BankAccount_SetCurrency(ba.get(), "EUR");
  BE_BankAccount_SetBankingId(ba.get(), specId);
  EXPECT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
  return BE_BankAccount_GetId(ba.get());
}

// Compares the whole purpose, not a part of it, and gives the first row when several match. Rows
// whose transaction has no statement are passed over.
int rowOfPurpose(FF_TransactionTable *table, const char *purpose) {
  for (int row = 0; row < table->getNumberOfRows(); row++) {
    const BE_STATEMENT *st = BE_Transaction_GetStatement(table->getTransaction(row));
    if (st && FXString(BE_Statement_GetPurpose(st)) == purpose) return row;
  }
  return -1;
}

// Payee, purpose and date are fixed, so tests tell transfers apart by kind, value, status or the
// returned id. It uses bankAccountId and therefore needs setUpBank.
uint32_t BankBookTest::addTransfer(uint32_t kind, const char *value, int status) {
  be::StatementPtr transfer(BE_Statement_new());
  BE_Statement_SetFlags(transfer.get(), kind);
  BE_Statement_SetBankAccountId(transfer.get(), bankAccountId);
  BE_Statement_SetLocalIban(transfer.get(), "DE45120300001234567890");
  BE_Statement_SetRemoteName(transfer.get(), "Home Rentals");
  BE_Statement_SetRemoteIban(transfer.get(), "DE12500105170648489890");
  BE_Statement_SetPurpose(transfer.get(), "Rent");
  BE_Statement_SetValue(transfer.get(), brindortest::value(value).get());
  BE_Statement_SetCurrency(transfer.get(), "EUR");
  BE_Statement_SetDate(transfer.get(), brindortest::date("20261201").get());
  BE_Statement_SetStatus(transfer.get(), status);
  EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transfer.get(), 1));
  return BE_Statement_GetId(transfer.get());
}

void BankBookTest::giveEuroItsSmallestUnit() {
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  ASSERT_EQ(0, BE_Book_ReadCommodityList(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get()));
  for (BE_COMMODITY *c = BE_Commodity_List_First(currencies.get()); c; c = BE_Commodity_List_Next(c)) {
    // A commodity may have no code; it is read as empty text, since a std::string must not be
    // built from NULL.
    if (std::string(BE_Commodity_GetCode(c) ? BE_Commodity_GetCode(c) : "") != "EUR") continue;
    BE_Commodity_SetSmallestUnit(c, brindortest::value("0.01").get());
    ASSERT_EQ(0, BE_Book_WriteCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c, 1));
  }
}

// The read hands back a raw record, which the holder takes over at once so that it is freed on
// return. A transfer that could not be read gives -100 besides the failed expectation.
int BankBookTest::transferStatus(uint32_t transferId) {
  BE_STATEMENT *read = nullptr;
  EXPECT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, transferId, &read));
  be::StatementPtr transfer(read);
  return transfer ? BE_Statement_GetStatus(transfer.get()) : -100;
}

// The caller owns the job. The looked-up account is released by its holder on return; if the
// lookup fails, the job comes back with only its command set and the test is marked as failed.
ZV_TRANSACTION *BankBookTest::newRequest(int command) {
  ZV_TRANSACTION *job = ZV_Transaction_new();
  ZV_Transaction_SetCommand(job, command);
  ZV_ACCOUNTSPEC *spec = nullptr;
  EXPECT_EQ(0, ZV_Banking_GetAccountSpecByUniqueId(app()->getBanking(), accountSpecId, &spec));
  zv::AccountSpecPtr holder(spec);
  if (spec) ZV_Banking_FillTransactionFromAccountSpec(job, spec);
  return job;
}

// Looks EUR up by code on each call instead of keeping its id; in a book without EUR the account
// gets commodity 0.
uint32_t BankBookTest::addAccount(const char *name, uint32_t type) {
  be::CommodityListPtr list(BE_Commodity_List_new());
  BE_Book_ReadCommodityList(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, list.get());
  const BE_COMMODITY *eur = BE_Commodity_List_GetByCode(list.get(), "EUR");
  return addAccountWith({.name = name, .type = static_cast<int>(type), .commodity = eur ? BE_Commodity_GetId(eur) : 0});
}

void BankBookTest::addRule(uint32_t accountId, const char *text) {
  be::RulePtr rule(BE_Rule_new());
  BE_Rule_SetOwnerType(rule.get(), BE_BOOK_TABLE_TYPE_ACCOUNT);
  BE_Rule_SetOwnerId(rule.get(), accountId);
  BE_Rule_SetTypeId(rule.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  // The expression is one line of three fields parted by tabs: for the text "Rent" it is purpose,
  // tab, ?contains, tab, Rent, newline. The text is put in as it stands, so it should hold no tab
  // or newline.
  BE_Rule_SetExpression(rule.get(), (std::string("purpose\t?contains\t") + text + "\n").c_str());
  EXPECT_EQ(0, BE_Book_AddRule(book_.get(), BE_BOOK_TABLE_TYPE_RULE, rule.get(), 1));
}

// The book comes first because setUpBank stores into it. The manager becomes the listener before
// the modules are added, and the window is shown last, with its modules in place.
void BankWindowTest::SetUp() {
  BankBookTest::SetUp();
  openBook();
  setUpBank();
  window_ = guitest::newWindow("bank", 900, 400);
  auto *manager = new FF_ModuleManager(app(), window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  app()->setListener(manager);
  addModules(manager);
  guitest::showWindow(window_);
}

void BankWindowTest::TearDown() {
  // The listener is the manager inside window_, so the application has to let go of it before the
  // window is deleted.
  app()->setListener(nullptr);
  delete window_;
  BankBookTest::TearDown();
}

void BankSessionTest::SetUp() {
  BankWindowTest::SetUp();
  gui_.emplace(app());
}

// The queued jobs and the GUI go first, while the window and the banking handle still exist; the
// base teardown then deletes the one and frees the other.
void BankSessionTest::TearDown() {
  ZV_Transaction_List_Clear(app()->getOutbox());
  gui_.reset();
  BankWindowTest::TearDown();
}

// Reads the table anew from the book on each call, so it counts what is stored, not what a view
// has loaded.
unsigned BankWindowTest::statementCount(int tableType) {
  be::StatementListPtr list(BE_Statement_List_new());
  BE_Book_ReadStatementList(book_.get(), tableType, list.get());
  return BE_Statement_List_GetCount(list.get());
}

unsigned BankWindowTest::statementCount() { return statementCount(BE_BOOK_TABLE_TYPE_BANKSTATEMENT); }

unsigned BankWindowTest::bookedStatementCount() {
  be::TransactionListPtr list(BE_Transaction_List_new());
  BE_Book_ReadTransactionList(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, list.get());
  unsigned n = 0;
  // The comparison adds 1 or 0: transactions with the statement ids 0, 7 and 8 give 2.
  for (BE_TRANSACTION *t = BE_Transaction_List_First(list.get()); t; t = BE_Transaction_List_Next(t))
    n += BE_Transaction_GetStatementId(t) != 0;
  return n;
}

// A folder that cannot be opened, such as one not created yet, counts as 0.
int BankWindowTest::keptContexts() const {
  int n = 0;
  if (DIR *dir = opendir((std::string(BE_GetUserDataFolder()) + "/settings/bankingctx").c_str())) {
    while (struct dirent *e = readdir(dir)) {
      const std::string name = e->d_name;
      // The length test comes first so that size() - 5 cannot wrap around for short names such as
      // "."; it also leaves out a bare ".conf", while "a.conf" with its six characters counts.
      n += name.size() > 5 && name.compare(name.size() - 5, 5, ".conf") == 0;
    }
    closedir(dir);
  }
  return n;
}

}  // namespace foxtest
