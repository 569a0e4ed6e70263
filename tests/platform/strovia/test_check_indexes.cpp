// The indexes compared with their tables by scans: sound indexes of every form give no fault,
// damaged ones are named.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "db/check_indexes.h"
#include "sqlite/statement.h"

namespace {

// A database in memory with a table of mixed values (numbers, texts, NULLs, a value twice).
stv::Connection tableWithRows() {
  sqlite3 *raw = nullptr;
  EXPECT_EQ(SQLITE_OK, sqlite3_open(":memory:", &raw));
  stv::Connection conn(raw);
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(raw,
                                    "CREATE TABLE t(oid INTEGER PRIMARY KEY, a INTEGER, b TEXT, c REAL);"
                                    "INSERT INTO t VALUES(1, 5, 'x', 1.5), (2, 5, 'y', 2), (3, NULL, 'Z', NULL),"
                                    "(4, -7, NULL, 0.25), (5, 12, 'x', 1e300), (7, 3, '', 2);",
                                    nullptr, nullptr, nullptr));
  return conn;
}

std::vector<std::string> faultsOf(sqlite3 *conn) {
  int rc = 0;
  std::vector<std::string> faults = stv::indexFaults(conn, rc);
  EXPECT_EQ(0, rc);
  return faults;
}

TEST(CheckIndexes, SoundIndexesOfEveryFormGiveNoFault) {
  for (const char *index :
       {"CREATE INDEX i ON t(a)", "CREATE INDEX i ON t(b)", "CREATE INDEX i ON t(c)", "CREATE INDEX i ON t(a, b)",
        "CREATE INDEX i ON t(b DESC)", "CREATE INDEX i ON t(b COLLATE NOCASE)", "CREATE INDEX i ON t(a) WHERE a > 4",
        "CREATE INDEX i ON t(a + 1)", "CREATE UNIQUE INDEX i ON t(oid, b)", "CREATE UNIQUE INDEX i ON t(c, a)"}) {
    SCOPED_TRACE(index);
    stv::Connection conn = tableWithRows();
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(conn.get(), index, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::vector<std::string>{}, faultsOf(conn.get()));
  }
}

// A second check on a connection while one of its reads is under way (a journal's batches)
// finds the index as the first.
TEST(CheckIndexes, ASecondCheckBesideAReadUnderWay) {
  stv::Connection conn = tableWithRows();
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(conn.get(), "CREATE INDEX i ON t(a)", nullptr, nullptr, nullptr));
  EXPECT_EQ(std::vector<std::string>{}, faultsOf(conn.get()));
  stv::Statement reading = stv::prepare(conn.get(), "SELECT * FROM t");
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(reading.get()));
  EXPECT_EQ(std::vector<std::string>{}, faultsOf(conn.get()));
}

// The index's stored definition changed behind SQLite's back, as a damaged file shows it: its
// entries are those of another column, or its values are no longer unique.
TEST(CheckIndexes, EntriesThatDifferFromTheRowsAreNamed) {
  const struct {
    const char *index;
    const char *storedAs;
    const char *fault;
  } kCases[] = {
      {"CREATE INDEX i ON t(a)", "CREATE INDEX i ON t(b)", "index i of table t: entries that differ from the rows they index"},
      {"CREATE INDEX i ON t(a)", "CREATE UNIQUE INDEX i ON t(a)", "index i of table t: 1 value held twice in a unique index"},
      {"CREATE INDEX i ON t(a)", "CREATE INDEX i ON t(a DESC)", "i"},  // left to SQLite's check of the table
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.storedAs);
    const std::string file = ::testing::TempDir() + "check_indexes.db";
    std::remove(file.c_str());
    sqlite3 *raw = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &raw));
    {
      stv::Connection conn(raw);
      ASSERT_EQ(SQLITE_OK, sqlite3_exec(raw,
                                        "CREATE TABLE t(oid INTEGER PRIMARY KEY, a INTEGER, b TEXT, c REAL);"
                                        "INSERT INTO t VALUES(1, 5, 'x', 1.5), (2, 5, 'y', 2), (3, NULL, 'Z', NULL);",
                                        nullptr, nullptr, nullptr));
      ASSERT_EQ(SQLITE_OK, sqlite3_exec(raw, c.index, nullptr, nullptr, nullptr));
      const std::string damage =
          std::string("PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='") + c.storedAs + "' WHERE name='i'";
      ASSERT_EQ(SQLITE_OK, sqlite3_exec(raw, damage.c_str(), nullptr, nullptr, nullptr));
    }
    ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &raw));
    stv::Connection damaged(raw);
    const std::vector<std::string> faults = faultsOf(damaged.get());
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(std::string::npos, faults[0].find(c.fault)) << faults[0];
    std::remove(file.c_str());
  }
}

}  // namespace
