#pragma once
// Books for the book tests: the engine fixture with a book that holds every table.
#include <string>
#include <vector>

#include <engine/lib/book/be_book_open.h>

#include "brindor_test_support.h"

namespace booktest {

// The shared helpers this area uses.
using brindortest::Account, brindortest::AccountTree, brindortest::Book, brindortest::Buffer, brindortest::Commodity, brindortest::Date, brindortest::Job, brindortest::LogCapture,
    brindortest::Object, brindortest::Owned, brindortest::Partner, brindortest::Price, brindortest::Split, brindortest::Statement, brindortest::Transaction, brindortest::Value,
    brindortest::date, brindortest::newBuffer, brindortest::text, brindortest::value, brindortest::valueText;

// The engine fixture with books that hold every table of the creation order.
class EngineTest : public brindortest::EngineTest {
protected:
  // Creates the book, opens it read-write, creates every table of the creation order
  // inside one edit and opens them all.
  Book createFullBook(const std::string &scheme = "dir://", const std::string &name = "book") {
    std::vector<int> types;
    for (const int *t = BE_Book_GetTableIdList(nullptr); *t != BE_BOOK_TABLE_TYPE_END; t++)
      types.push_back(*t);
    return createBook(scheme, name, types);
  }
};

// The engine fixture with one book of every table, created read-write in SetUp and then
// filled by fillBook.
class FullBookTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure())
      return;
    book_ = createFullBook();
    ASSERT_TRUE(book_);
    ASSERT_NO_FATAL_FAILURE(fillBook());
  }
  // What a fixture puts into the fresh book before each test (nothing by default).
  virtual void fillBook() {}
  void TearDown() override {
    book_.reset();
    EngineTest::TearDown();
  }

  // A second handle on the same book, open read-write with its tables: another program.
  Book otherProgram() {
    Book other = newBook("dir://", "book");
    if (!other) return other;
    EXPECT_EQ(0, BE_Book_Open(other.get(), BE_BOOK_FLAGS_READWRITE));
    EXPECT_EQ(0, BE_Book_OpenTables(other.get(), BE_BOOK_FLAGS_READWRITE));
    return other;
  }

  // Adds an account of that name in an edit of its own → its id.
  uint32_t addAccount(const char *name) {
    Account a(BE_Account_new());
    BE_Account_SetName(a.get(), name);
    EXPECT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
    return BE_Account_GetId(a.get());
  }

  // Inside the caller's edit (lock 0): a commodity of each code (NULL: one without code), and
  // an account of the name below parent (0: top level) of the type, in the commodity (0: none).
  void addCommoditiesInEdit(std::initializer_list<const char *> codes) {
    for (const char *code : codes) {
      Commodity c(BE_Commodity_new());
      BE_Commodity_SetCode(c.get(), code);
      ASSERT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 0));
    }
  }
  void addAccountInEdit(const char *name, uint32_t parent, int type, uint32_t commodity = 0) {
    Account a(BE_Account_new());
    BE_Account_SetName(a.get(), name);
    BE_Account_SetParentId(a.get(), parent);
    BE_Account_SetType(a.get(), type);
    if (commodity != 0)
      BE_Account_SetPrimaryCommodityId(a.get(), commodity);
    ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 0));
  }
  // Inside the caller's edit: the accounts of the table, in its order (ids from 1 on).
  struct AccountRow {
    const char *name;
    uint32_t parent;
    int type;
    uint32_t commodity = 0;
  };
  void addAccountsInEdit(std::initializer_list<AccountRow> rows) {
    for (const AccountRow &r : rows)
      ASSERT_NO_FATAL_FAILURE(addAccountInEdit(r.name, r.parent, r.type, r.commodity));
  }
  // Begins an edit (lock 0) and adds in it a commodity of each code and the accounts of the
  // table; the caller ends the edit.
  void beginEditWithChart(std::initializer_list<const char *> codes, std::initializer_list<AccountRow> rows) {
    ASSERT_EQ(0, BE_Book_BeginEdit(book_.get(), 0));
    ASSERT_NO_FATAL_FAILURE(addCommoditiesInEdit(codes));
    ASSERT_NO_FATAL_FAILURE(addAccountsInEdit(rows));
  }
  // Inside the caller's edit: a transaction of the day (NULL: undated) with the memo (NULL:
  // none); its id goes to id when given.
  void addTransactionInEdit(const char *day, const char *memo, uint32_t *id = nullptr) {
    Transaction t(BE_Transaction_new());
    if (day)
      BE_Transaction_SetDate(t.get(), brindortest::date(day).get());
    if (memo)
      BE_Transaction_SetMemo(t.get(), memo);
    ASSERT_EQ(0, BE_Book_AddTransaction(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, t.get(), 0));
    if (id)
      *id = BE_Transaction_GetId(t.get());
  }
  // Inside the caller's edit: a split of the transaction on the account in the commodity, of
  // the amount (NULL: none), with the memo (NULL: none).
  void addSplitInEdit(uint32_t transaction, uint32_t account, uint32_t commodity, const STV_VALUE *amount,
                      const char *memo = nullptr) {
    Split s(BE_Split_new());
    BE_Split_SetTransactionId(s.get(), transaction);
    BE_Split_SetAccountId(s.get(), account);
    BE_Split_SetCommodityId(s.get(), commodity);
    if (memo)
      BE_Split_SetMemo(s.get(), memo);
    BE_Split_SetAmount(s.get(), amount);
    ASSERT_EQ(0, BE_Book_AddSplit(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 0));
  }

  Book book_;
};

}  // namespace booktest
