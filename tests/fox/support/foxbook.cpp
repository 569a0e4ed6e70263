/*
 * Gives each test a banking handle of its own and, on request, a book with all its tables, and
 * makes the records that the tests put into it. The fixture owns both and the application object
 * holds plain pointers to them, which is why teardown clears or closes them in a fixed order. The
 * storing helpers share one pattern: fill a record, add it to book_ and return the id then found
 * in it, so they need openBook first. The free functions work on a transaction or book passed in
 * and need no fixture.
 */
#include "foxbook.h"

#include <engine/lib/book/be_book_open.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>

namespace foxtest {

std::vector<int> allTableTypes() {
  std::vector<int> types;
  // The list ends with BE_BOOK_TABLE_TYPE_END, which marks the end and is not itself returned.
  for (const int *t = BE_Book_GetTableIdList(nullptr); *t != BE_BOOK_TABLE_TYPE_END; t++) types.push_back(*t);
  return types;
}

// The base runs first because app() and home_ are used right after it.
void BookTest::SetUp() {
  FoxTest::SetUp();
  app()->setBanking(ZV_Banking_new("Brindor", home_.file("zentavo").c_str(), 0));
  ASSERT_EQ(0, ZV_Banking_Init(app()->getBanking()));
}

// The application drops its pointer to the book before the book is released, and the banking
// handle is closed before it is freed. The base comes last, since app() is needed until then.
void BookTest::TearDown() {
  app()->setBook(nullptr);
  book_.reset();
  ZV_Banking_Fini(app()->getBanking());
  ZV_Banking_free(app()->getBanking());
  app()->setBanking(nullptr);
  FoxTest::TearDown();
}

void BookTest::openBook() {
  // book_ keeps ownership; the application gets only the pointer, so book_ must outlive its use
  // there.
  book_ = createBook("dir://", "book", allTableTypes());
  app()->setBook(book_.get());
}

brindortest::Book BookTest::openSecondHandle() {
  // The same address and name as in openBook, so both handles reach the same stored book and each
  // sees what the other has written there.
  brindortest::Book other = newBook("dir://", "book");
  if (!other) return other;
  EXPECT_EQ(0, BE_Book_Open(other.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(0, BE_Book_OpenTables(other.get(), BE_BOOK_FLAGS_READWRITE));
  return other;
}

BE_GROUP *group(uint32_t id, const char *name, uint32_t parent) {
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, id);
  BE_Group_SetName(g, name);
  BE_Group_SetParentId(g, parent);
  return g;
}

// Needs a transaction with at least two splits. Nothing checks the sum: with -100 on the first
// split, "60" and "40" keep it balanced, while "60" and "30" would not.
BE_SPLIT *splitCounterSide(BE_TRANSACTION *t, uint32_t account, const char *amount, uint32_t restAccount,
                           const char *rest) {
  BE_SPLIT *counter = BE_Split_List_Next(BE_Transaction_GetFirstSplit(t));
  BE_Split_SetAccountId(counter, account);
  stv::ValuePtr value(STV_Value_fromString(amount));
  BE_Split_SetAmount(counter, value.get());
  // Copying the counter split carries over its remaining fields, such as the commodity; account
  // and amount are then replaced.
  BE_SPLIT *third = BE_Split_dup(counter);
  BE_Split_SetAccountId(third, restAccount);
  stv::ValuePtr restValue(STV_Value_fromString(rest));
  BE_Split_SetAmount(third, restValue.get());
  // From here the split belongs to the transaction, so the returned pointer is not the caller's to
  // free.
  BE_Transaction_AddSplit(t, third);
  return third;
}

void addSplit(BE_TRANSACTION *t, uint32_t account, uint32_t commodity, const char *amount) {
  BE_SPLIT *s = BE_Split_new();
  BE_Split_SetAccountId(s, account);
  BE_Split_SetCommodityId(s, commodity);
  stv::ValuePtr value(STV_Value_fromString(amount));
  BE_Split_SetAmount(s, value.get());
  BE_Transaction_AddSplit(t, s);
}

// A failed read gives NULL without failing the test, so a test can check that a transaction is
// gone. The splits need the second read, and a failure there does count.
be::TransactionPtr storedTransaction(BE_BOOK *book, uint32_t id) {
  BE_TRANSACTION *raw = nullptr;
  if (BE_Book_ReadTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, id, &raw) < 0) return nullptr;
  be::TransactionPtr t(raw);
  EXPECT_EQ(0, BE_Book_ReadTransactionSubObjects(book, t.get()));
  return t;
}

// Compares amounts as text in the form brindortest gives both sides. When two splits have the same
// amount, the first one decides.
uint32_t accountOfSplit(const BE_TRANSACTION *t, const char *amount) {
  const std::string wanted = brindortest::valueText(amount);
  for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s))
    if (brindortest::text(BE_Split_GetAmount(s)) == wanted) return BE_Split_GetAccountId(s);
  return 0;
}

uint32_t BookTest::addCurrency(const char *code, const char *symbol, const char *name) {
  be::CommodityPtr c = brindortest::newCurrency(code);
  BE_Commodity_SetSymbol(c.get(), symbol);
  BE_Commodity_SetName(c.get(), name);
  EXPECT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
  return BE_Commodity_GetId(c.get());
}

uint32_t BookTest::storeGroup(int table, const char *name, uint32_t parent) {
  // The group goes in with id 0, and the id returned is the one the record holds after the add.
  be::GroupPtr g(group(0, name, parent));
  EXPECT_EQ(0, BE_Book_AddGroup(book_.get(), table, g.get(), 1));
  return BE_Group_GetId(g.get());
}

uint32_t BookTest::addAccountWith(const NewAccount &account) {
  be::AccountPtr a(BE_Account_new());
  BE_Account_SetName(a.get(), account.name);
  // Only the type is optional in the real sense: left out, the new record keeps its own. The other
  // fields are set each time, with 0 or NULL when not given.
  if (account.type) BE_Account_SetType(a.get(), *account.type);
  BE_Account_SetParentId(a.get(), account.parent);
  BE_Account_SetPrimaryCommodityId(a.get(), account.commodity);
  BE_Account_SetCode(a.get(), account.code);
  BE_Account_SetDescription(a.get(), account.description);
  BE_Account_SetFlags(a.get(), account.flags);
  EXPECT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
  return BE_Account_GetId(a.get());
}

uint32_t BookTest::addPartnerWith(const NewPartner &partner) {
  be::PartnerPtr p(BE_Partner_new());
  BE_Partner_SetTitle(p.get(), partner.title);
  BE_Partner_SetFirstName(p.get(), partner.firstName);
  BE_Partner_SetLastName(p.get(), partner.lastName);
  BE_Partner_SetCommodityId(p.get(), partner.commodity);
  // Addresses, like the bank accounts below, are made without holders because the partner's lists
  // take them over and free them with the partner.
  for (const NewPartner::Address &a : partner.addresses) {
    BE_ADDRESS *address = BE_Address_new();
    BE_Address_SetFlags(address, a.flags);
    BE_Address_SetName(address, a.name);
    BE_Address_SetStreetNum(address, a.street);
    BE_Address_SetCity(address, a.city);
    BE_Address_SetEmail(address, a.email);
    BE_Address_List_Add(address, BE_Partner_GetAddressList(p.get()));
  }
  for (const NewPartner::BankAccount &b : partner.bankAccounts) {
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetCountry(ba, b.country);
    BE_BankAccount_SetAccountName(ba, b.accountName);
    BE_BankAccount_SetBankName(ba, b.bankName);
    BE_BankAccount_SetBankCode(ba, b.bankCode);
    BE_BankAccount_SetAccountNumber(ba, b.accountNumber);
    BE_BankAccount_SetIban(ba, b.iban);
    BE_BankAccount_SetBic(ba, b.bic);
    BE_BankAccount_List_Add(ba, BE_Partner_GetBankAccountList(p.get()));
  }
  EXPECT_EQ(0, BE_Book_ApplyPartner(book_.get(), p.get(), nullptr, 1));
  return BE_Partner_GetId(p.get());
}

std::string valueText(const STV_VALUE *v, const char *absent) {
  if (v == nullptr) return absent;
  velk::BufferPtr buf = velk::newBuffer(32);
  STV_Value_toString(v, buf.get());
  // The text is copied into the returned string before the buffer is freed.
  return VELK_Buffer_GetStart(buf.get());
}

}  // namespace foxtest
