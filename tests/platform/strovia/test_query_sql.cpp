// SQL translation of queries, run against a real SQLite table in the stored layout
// (column i is "c<i>"), with the same cases as the in-memory evaluator.
// The translation is internal to the layer; its header lives with the sources.
#include "query/query_sql.h"
#include "sqlite/statement.h"
#include "test_query_cases.h"
#include "testsupport.h"

#include <strovia/query.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace {

using querycases::Record;

using Statement = stv::StatementPtr;

// The position in this vector becomes the column number in the SQL, so the order of kFields must
// agree with c0 to c6 in the table SetUp creates.
std::vector<stv::SqlColumn> fixtureColumns() {
  std::vector<stv::SqlColumn> columns;
  for (const auto &field : querycases::kFields)
    columns.push_back(stv::SqlColumn{field.name, field.type});
  return columns;
}

// The exact text a value column holds for a value text of the fixture.
std::string storedValueText(const std::string &text) {
  // Parsing and writing the text again gives the form the value writer produces, instead of
  // storing the fixture's spelling as it stands.
  stv::ValuePtr value(STV_Value_fromString(text.c_str()));
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  EXPECT_EQ(0, STV_Value_toString(value.get(), buf.get()));
  return VELK_Buffer_GetStart(buf.get());
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary such as the
// converted amount in insert may be destroyed before the statement runs.
void bindOptionalText(sqlite3_stmt *stmt, int slot, const std::optional<std::string> &text) {
  if (text)
    sqlite3_bind_text(stmt, slot, text->c_str(), -1, SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(stmt, slot);
}

class QuerySql : public ::testing::Test {
protected:
  void SetUp() override {
    sqlite3 *raw = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(":memory:", &raw));
    db_.reset(raw);
    // SQLite registers functions per connection, and translated conditions can call functions such
    // as stv_nonempty, so this must precede the first translated query.
    ASSERT_EQ(0, stv::registerSqlFunctions(db_.get()));
    exec("CREATE TABLE t1 (c0 INTEGER, c1 TEXT, c2 TEXT, c3 TEXT, c4 INTEGER, c5 INTEGER, c6 TEXT)");
    // The tests that inspect query plans look for this index by name.
    exec("CREATE INDEX t1_c0 ON t1 (c0)");
    for (const Record &r : querycases::kRecords)
      insert(r);
  }

  void exec(const char *sql) { ASSERT_EQ(SQLITE_OK, sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr)) << sql; }

  // Statement slots count from 1, so column c<i> is bound at slot i + 1. The amount goes through
  // storedValueText; the other fields are bound as they are.
  void insert(const Record &r) {
    Statement stmt = prepare("INSERT INTO t1 VALUES (?, ?, ?, ?, ?, ?, ?)");
    ASSERT_TRUE(stmt);
    sqlite3_bind_int64(stmt.get(), 1, r.id);
    bindOptionalText(stmt.get(), 2, r.name);
    bindOptionalText(stmt.get(), 3, r.date);
    bindOptionalText(stmt.get(), 4, r.amount ? std::optional(storedValueText(*r.amount)) : std::nullopt);
    sqlite3_bind_int64(stmt.get(), 5, r.flags);
    // A slot that is never bound is NULL in SQLite, so an absent group id needs no else branch.
    if (r.groupId)
      sqlite3_bind_int64(stmt.get(), 6, *r.groupId);
    bindOptionalText(stmt.get(), 7, r.note);
    ASSERT_EQ(SQLITE_DONE, sqlite3_step(stmt.get()));
  }

  // A failed prepare is reported but does not end the test; the holder returned is then empty,
  // which insert checks before it binds.
  Statement prepare(const std::string &sql) {
    sqlite3_stmt *raw = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr))
        << sql << ": " << sqlite3_errmsg(db_.get());
    return Statement(raw);
  }

  // Parameters are bound in vector order to slots 1, 2 and so on, so they must come in the order
  // of the placeholders in the condition, and the prefix must not hold placeholders of its own.
  Statement prepareQuery(const std::string &prefix, const std::string &where,
                         const std::vector<stv::SqlParam> &params) {
    Statement stmt = prepare(prefix + " WHERE " + where);
    int slot = 1;
    for (const stv::SqlParam &param : params) {
      // The kind decides the bound type. Texts are passed with their length, so binding does not
      // depend on a terminator.
      if (param.kind == stv::SqlParam::Int)
        sqlite3_bind_int64(stmt.get(), slot++, param.i);
      else
        sqlite3_bind_text(stmt.get(), slot++, param.s.data(), static_cast<int>(param.s.size()),
                          SQLITE_TRANSIENT);
    }
    return stmt;
  }

  // The ids the query selects, comma-separated in id order.
  std::string select(const std::string &where, const std::vector<stv::SqlParam> &params) {
    // The explicit order makes the result comparable with the id lists of the cases; without it an
    // index or a scan could deliver rows in another order.
    Statement stmt = prepareQuery("SELECT c0 FROM t1", where + " ORDER BY c0", params);
    std::string ids;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW)
      ids += (ids.empty() ? "" : ",") + std::to_string(sqlite3_column_int64(stmt.get(), 0));
    return ids;
  }

  int rowCount() {
    Statement stmt = prepare("SELECT count(*) FROM t1");
    EXPECT_EQ(SQLITE_ROW, sqlite3_step(stmt.get()));
    return sqlite3_column_int(stmt.get(), 0);
  }

  stv::Connection db_;
};

// Joins the database fixture with the case parameter, so every case starts from a newly filled
// table.
class QuerySqlCases : public QuerySql, public ::testing::WithParamInterface<querycases::Case> {};

TEST_P(QuerySqlCases, SelectsTheSameRowsAsInMemory) {
  const querycases::Case &c = GetParam();
  // The marker shows that a refused query leaves the output condition alone.
  std::string where = "unchanged";
  std::vector<stv::SqlParam> params;
  int rc = stv::queryToSql(c.query, fixtureColumns(), where, params);
  if (c.ids == nullptr) {
    EXPECT_EQ(VELK_ERROR_BAD_DATA, rc) << c.query;
    EXPECT_EQ("unchanged", where);
    return;
  }
  ASSERT_EQ(0, rc) << c.query;
  // Only columns, operators, placeholders and the layer's functions reach the SQL text.
  static const char allowed[] = R"(^(c\d+|\?|stv_[a-z_]+|AND|OR|IN|IS|NOT|NULL|[()=<>&,!]+|\s+)*$)";
  // Quotes, semicolons and literal numbers are outside the pattern, so an operand copied into the
  // SQL instead of bound would fail here even if the selected rows were right.
  EXPECT_TRUE(testsupport::matchesPattern(where, allowed)) << where;
  EXPECT_EQ(c.ids, select(where, params)) << c.query << " → " << where;
  EXPECT_EQ(4, rowCount());
}

INSTANTIATE_TEST_SUITE_P(Cases, QuerySqlCases, ::testing::ValuesIn(querycases::kCases));

// Long flat chains answer as in memory: far beyond the nesting SQLite allows they select,
// beyond the documented limit of conditions both refuse them.
TEST_F(QuerySql, LongChainsWorkUpToTheLimitAndAreRefusedBeyond) {
  for (int conditions : {2500, 30001}) {
    SCOPED_TRACE(conditions);
    std::string chain = "$id==3";
    // Starting at 1 makes the total exactly the wanted number of conditions. Alternating between
    // id and name keeps the chain from becoming a single IN list, and neither operand matches a
    // record, so only record 3 is selected.
    for (int i = 1; i < conditions; i++)
      chain += i % 2 ? "||$id==999" : "||$name==\"x\"";
    std::string where;
    std::vector<stv::SqlParam> params;
    int rc = stv::queryToSql(chain.c_str(), fixtureColumns(), where, params);
    // Only the field hook is installed because this query is compiled and never evaluated.
    stv::QueryPtr query(STV_Query_new());
    STV_Query_SetMkFieldExprFn(query.get(), querycases::makeFieldExpr);
    int memoryRc = STV_Query_SetString(query.get(), chain.c_str());
    if (conditions > 30000) {
      EXPECT_EQ(VELK_ERROR_BAD_DATA, rc);
      EXPECT_EQ(VELK_ERROR_BAD_DATA, memoryRc);
      continue;
    }
    ASSERT_EQ(0, rc);
    EXPECT_EQ(0, memoryRc);
    EXPECT_EQ("3", select(where, params));
  }
}

TEST_F(QuerySql, IdLookupIsAPlainIndexedComparison) {
  std::string where;
  std::vector<stv::SqlParam> params;
  ASSERT_EQ(0, stv::queryToSql("$ID==5", fixtureColumns(), where, params));
  // The column stands bare on the left, since wrapping it in a function would keep SQLite from
  // using the index on c0. The 5 appears only among the parameters.
  EXPECT_EQ("c0 = ?", where);
  ASSERT_EQ(1u, params.size());
  EXPECT_EQ(stv::SqlParam::Int, params[0].kind);
  EXPECT_EQ(5, params[0].i);
  // Each row of EXPLAIN QUERY PLAN carries its readable description in column 3, which names the
  // index used.
  Statement plan = prepareQuery("EXPLAIN QUERY PLAN SELECT c0 FROM t1", where, params);
  std::string detail;
  while (sqlite3_step(plan.get()) == SQLITE_ROW)
    detail += reinterpret_cast<const char *>(sqlite3_column_text(plan.get(), 3));
  EXPECT_NE(std::string::npos, detail.find("INDEX t1_c0")) << detail;
}

// Equalities of one integer field joined by "||" become one IN list over the field's index;
// any other group stays a chain of comparisons.
TEST_F(QuerySql, EqualitiesOfOneIntegerFieldAreOneIndexedList) {
  const struct {
    const char *query;
    const char *where;
    const char *ids;
  } cases[] = {
      {"$id==1||$id==3||$id==4", "c0 IN (?, ?, ?)", "1,3,4"},
      {"($id==4)||($id==2)||$id==999", "c0 IN (?, ?, ?)", "2,4"},
      {"$id==1||$flags==0", "(c0 = ? OR c4 = ?)", nullptr},
      {"$id==1||$id>3", "(c0 = ? OR c0 > ?)", nullptr},
      {"$id==1&&$id==1", "(c0 = ? AND c0 = ?)", "1"},
  };
  for (const auto &c : cases) {
    std::string where;
    std::vector<stv::SqlParam> params;
    ASSERT_EQ(0, stv::queryToSql(c.query, fixtureColumns(), where, params)) << c.query;
    EXPECT_EQ(c.where, where) << c.query;
    // A null id list means that only the SQL text is checked.
    if (c.ids) {
      EXPECT_EQ(c.ids, select(where, params)) << c.query;
    }
  }
  std::string where;
  std::vector<stv::SqlParam> params;
  // Beyond a thousand operands the comparisons stay (a longer list would be planned as a scan).
  std::string chain = "$id==3";
  // Adds ids 1001 to 2000 to the first condition, 1001 operands in all and one more than a list
  // may take. None of the added ids exist, so the result is still record 3.
  for (int i = 1; i < 1001; i++) chain += "||$id==" + std::to_string(1000 + i);
  ASSERT_EQ(0, stv::queryToSql(chain.c_str(), fixtureColumns(), where, params));
  EXPECT_EQ(std::string::npos, where.find(" IN ("));
  EXPECT_EQ("3", select(where, params));
  // The same outputs are passed again and must be replaced, not extended: leftover parameters
  // would take the first slots of the next statement.
  ASSERT_EQ(0, stv::queryToSql("$id==1||$id==2||$id==3", fixtureColumns(), where, params));
  Statement plan = prepareQuery("EXPLAIN QUERY PLAN SELECT c0 FROM t1", where, params);
  std::string detail;
  while (sqlite3_step(plan.get()) == SQLITE_ROW)
    detail += reinterpret_cast<const char *>(sqlite3_column_text(plan.get(), 3));
  EXPECT_NE(std::string::npos, detail.find("INDEX t1_c0")) << detail;
}

// Stores a row whose name is itself SQL, then looks it up through the whole path: quoted into
// query text, translated, bound. Finding exactly row 9 shows that the text arrives unaltered as a
// value.
TEST_F(QuerySql, InjectionAttemptsAreBoundLiterals) {
  const char *hostile = "x\"; DROP TABLE t1; --";
  Statement insertRow = prepare("INSERT INTO t1 (c0, c1) VALUES (9, ?)");
  sqlite3_bind_text(insertRow.get(), 1, hostile, -1, SQLITE_STATIC);
  ASSERT_EQ(SQLITE_DONE, sqlite3_step(insertRow.get()));
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  VELK_Buffer_AppendString(buf.get(), "$name==");
  ASSERT_EQ(0, STV_Query_QuoteText(hostile, buf.get()));
  std::string where;
  std::vector<stv::SqlParam> params;
  ASSERT_EQ(0, stv::queryToSql(VELK_Buffer_GetStart(buf.get()), fixtureColumns(), where, params));
  EXPECT_EQ(std::string::npos, where.find("DROP"));
  EXPECT_EQ("9", select(where, params));
  ASSERT_EQ(0, stv::queryToSql("$name==\"') OR 1=1; DELETE FROM t1; --\"", fixtureColumns(),
                               where, params));
  EXPECT_EQ("", select(where, params));
  // Four fixture rows plus the one inserted here: neither the DROP nor the DELETE text was
  // executed.
  EXPECT_EQ(5, rowCount());
}

TEST_F(QuerySql, UnparsableStoredValueCountsAsAbsent) {
  // 'junk' cannot be read as a value, so row 10 must act like one with no amount: it satisfies
  // "!=" but neither "==", "<" nor the bare truth test.
  exec("INSERT INTO t1 (c0, c3) VALUES (10, 'junk')");
  std::string where;
  std::vector<stv::SqlParam> params;
  ASSERT_EQ(0, stv::queryToSql("($amount!=\"1\") && ($id==10)", fixtureColumns(), where, params));
  EXPECT_EQ("10", select(where, params));
  ASSERT_EQ(0, stv::queryToSql("($amount==\"1\") || ($amount) || ($amount<0)", fixtureColumns(),
                               where, params));
  // Rows 1, 2 and 4 come from the bare $amount, being set and not zero; row 3 has no amount and
  // row 10 an unreadable one.
  EXPECT_EQ("1,2,4", select(where, params));
}

TEST_F(QuerySql, ColumnsWithoutNamesAndOtherTypes) {
  std::vector<stv::SqlColumn> columns = {{"id", 1}, {"", 2}, {"blob", 3}, {"stamp", 5}};
  std::string where;
  std::vector<stv::SqlParam> params;
  // An empty field name must not find the column that has no name.
  EXPECT_EQ(VELK_ERROR_BAD_DATA, stv::queryToSql("$==1", columns, where, params));
  ASSERT_EQ(0, stv::queryToSql("$blob && $stamp>=\"20240101\"", columns, where, params));
  // Numbers follow the position in the list, so the unnamed column still takes c1, and blob and
  // stamp become c2 and c3. The blob column accepts a truth test, while comparing it with a text
  // is refused below.
  EXPECT_EQ("(stv_nonempty(c2) AND c3 >= ?)", where);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, stv::queryToSql("$blob==\"x\"", columns, where, params));
  EXPECT_EQ(VELK_ERROR_BAD_DATA, stv::queryToSql("$stamp==\"2024-01-01\"", columns, where, params));
  EXPECT_EQ(VELK_ERROR_BAD_DATA, stv::queryToSql(nullptr, columns, where, params));
}

TEST(QuerySqlFunctions, RegisteringNeedsADatabase) {
  EXPECT_EQ(VELK_ERROR_INVALID, stv::registerSqlFunctions(nullptr));
}

}  // namespace
