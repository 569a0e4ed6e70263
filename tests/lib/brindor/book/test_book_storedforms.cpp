// A record read from the book is unchanged as long as the book holds the same values: a
// stored form that differs only in how a value is written (a signed member in the unsigned
// form of its bits, as dumps give it; an integer column an older book lacked, NULL until
// the record is written) never refuses an edit, while a real change by another program does.
#include <sqlite3.h>

#include <string>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_check.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_book_replace.h>
#include <strovia/db.h>
#include <velkano/error.h>

#include "book_test_support.h"

using booktest::Account, booktest::Book, booktest::Buffer;

namespace {

class StoredForms : public booktest::FullBookTest {
protected:
  // Runs sql on the book's file from a connection of its own (another program), with
  // {t} standing for the account table and {name} for the column of that name.
  void otherProgramSql(std::string sql, const char *column) {
    sqlite3 *conn = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(home_.file("book/strovia.db").c_str(), &conn));
    sqlite3_busy_timeout(conn, 5000);
    const std::string table = std::to_string(BE_Book_GetTableId(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT));
    sqlite3_stmt *find = nullptr;
    ASSERT_EQ(SQLITE_OK,
              sqlite3_prepare_v2(conn, "SELECT pos FROM stv_columns WHERE tab=? AND name=?", -1, &find, nullptr));
    sqlite3_bind_int64(find, 1, std::stoll(table));
    sqlite3_bind_text(find, 2, column, -1, SQLITE_STATIC);
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(find)) << column;
    const std::string pos = std::to_string(sqlite3_column_int(find, 0));
    sqlite3_finalize(find);
    for (const auto &[key, value] : {std::pair<std::string, std::string>{"{t}", "t" + table},
                                     std::pair<std::string, std::string>{"{c}", "c" + pos}})
      for (size_t at; (at = sql.find(key)) != std::string::npos;) sql.replace(at, key.size(), value);
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
    sqlite3_close(conn);
  }
  Account readAccount(uint32_t id) {
    BE_ACCOUNT *raw = nullptr;
    EXPECT_EQ(0, BE_Book_ReadAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, id, &raw));
    return Account(raw);
  }
  int checkFaults() {
    Buffer report(VELK_Buffer_new(nullptr, 256, 0, 1));
    return BE_Book_CheckRecords(book_.get(), report.get());
  }
};

}  // namespace

TEST_F(StoredForms, ADifferenceOfFormIsNoChangeAndARealChangeIsOne) {
  const struct {
    const char *name;
    const char *column;
    const char *sql;
    int expected;  // of the store of an edit made from the version read before the SQL
  } cases[] = {
      {"a signed member in the unsigned form of its bits", "type", "UPDATE {t} SET {c}=2147483648", 0},
      {"an integer an older book lacked", "taxId", "UPDATE {t} SET {c}=NULL", 0},
      {"another integer an older book lacked", "partnerId", "UPDATE {t} SET {c}=NULL", 0},
      {"a name another program changed", "name", "UPDATE {t} SET {c}='Groceries'", STV_ERROR_CHANGED},
      {"a type another program changed", "type", "UPDATE {t} SET {c}=1610612736", STV_ERROR_CHANGED},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Account food(BE_Account_new());
    BE_Account_SetName(food.get(), "Food");
    BE_Account_SetType(food.get(), BE_AccountType_Expense);
    ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, food.get(), 1));
    const uint32_t id = BE_Account_GetId(food.get());
    otherProgramSql(std::string(c.sql) + " WHERE oid=" + std::to_string(BE_Account_GetDbId(food.get())), c.column);
    // The user's edit starts from what the book holds now, or (for a real change) from the
    // version read before it.
    Account base = c.expected == 0 ? readAccount(id) : Account(BE_Account_dup(food.get()));
    ASSERT_TRUE(base);
    Account edited(BE_Account_dup(base.get()));
    BE_Account_SetCode(edited.get(), "4711");
    EXPECT_EQ(c.expected, BE_Book_ReplaceAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, edited.get(), base.get(), 1));
    Account stored = readAccount(id);
    ASSERT_TRUE(stored);
    EXPECT_STREQ(c.expected == 0 ? "4711" : nullptr, BE_Account_GetCode(stored.get()));
    if (c.expected == 0) EXPECT_EQ(BE_AccountType_Expense, BE_Account_GetType(stored.get()));
    EXPECT_EQ(0, checkFaults());
  }
}

// A book holding the unsigned form of a signed member (as restores of older dumps stored it)
// gets the writers' form when a program opens it for writing; the value reads the same.
TEST_F(StoredForms, OpeningForWritingGivesEveryNumberItsOneForm) {
  Account food(BE_Account_new());
  BE_Account_SetName(food.get(), "Food");
  BE_Account_SetType(food.get(), BE_AccountType_Expense);
  ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, food.get(), 1));
  const std::string where = " WHERE oid=" + std::to_string(BE_Account_GetDbId(food.get()));
  otherProgramSql("UPDATE {t} SET {c}=2147483648" + where, "type");
  sqlite3 *conn = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(home_.file("book/strovia.db").c_str(), &conn));
  auto storedType = [&] {
    const std::string table = std::to_string(BE_Book_GetTableId(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT));
    sqlite3_stmt *stmt = nullptr;
    const std::string sql = "SELECT c.pos FROM stv_columns c WHERE c.tab=" + table + " AND c.name='type'";
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(conn, sql.c_str(), -1, &stmt, nullptr));
    EXPECT_EQ(SQLITE_ROW, sqlite3_step(stmt));
    const std::string pos = std::to_string(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    const std::string read = "SELECT c" + pos + " FROM t" + table + where;
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(conn, read.c_str(), -1, &stmt, nullptr));
    EXPECT_EQ(SQLITE_ROW, sqlite3_step(stmt));
    const int64_t value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
  };
  EXPECT_EQ(2147483648LL, storedType());
  Book reader = newBook("dir://", "book");
  ASSERT_TRUE(reader);
  ASSERT_EQ(0, BE_Book_Open(reader.get(), BE_BOOK_FLAGS_READ));
  ASSERT_EQ(0, BE_Book_OpenTables(reader.get(), BE_BOOK_FLAGS_READ));
  EXPECT_EQ(2147483648LL, storedType());  // reading changes nothing
  BE_Book_Close(reader.get(), 0);
  Book writer = newBook("dir://", "book");
  ASSERT_TRUE(writer);
  ASSERT_EQ(0, BE_Book_Open(writer.get(), BE_BOOK_FLAGS_READWRITE));
  ASSERT_EQ(0, BE_Book_OpenTables(writer.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(-2147483648LL, storedType());
  BE_Book_Close(writer.get(), 0);
  sqlite3_close(conn);
  EXPECT_EQ(BE_AccountType_Expense, BE_Account_GetType(readAccount(BE_Account_GetId(food.get())).get()));
  EXPECT_EQ(0, checkFaults());
}
