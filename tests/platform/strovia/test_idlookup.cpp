// Lookups by id columns use an index: SQLite's plan for the translated query names it.
#include "stvtest.h"

#include "query/query_sql.h"
#include "sqlite/statement.h"

#include <sqlite3.h>

using namespace stvtest;

namespace {

struct PlanCase {
  const char *query;
  const char *expected;  // text the plan must hold
};

class IdLookups : public testing::TestWithParam<PlanCase> {};

// Each case translates a query into a WHERE clause, asks SQLite how it would run it, and looks for
// a piece of text in that plan. The clause is only planned, never run against rows, so the values
// in params stay unbound.
TEST_P(IdLookups, UseTheIndexOfTheColumn) {
  Book book;
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  std::vector<stv::SqlColumn> columns;
  // The translation gets the names and types in table order, so a column's place here decides the
  // cN it becomes: $id is first and turns into c0.
  for (const ColumnSpec &spec : RecordColumns())
    columns.push_back(stv::SqlColumn{spec.name, spec.type});
  std::string where;
  std::vector<stv::SqlParam> params;
  ASSERT_EQ(0, stv::queryToSql(GetParam().query, columns, where, params));

  sqlite3 *raw = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(book.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr));
  stv::Connection conn(raw);
  // SQLite resolves function names while preparing, so a clause that calls one of these functions
  // could not be prepared without this step.
  ASSERT_EQ(0, stv::registerSqlFunctions(raw));
  // As the query loop runs it: all matches, and the first one only.
  for (const char *limit : {"", " LIMIT 1"}) {
    std::string sql = "EXPLAIN QUERY PLAN SELECT oid FROM t" + std::to_string(book.table()) + " WHERE " + where +
                      " ORDER BY oid" + limit;
    sqlite3_stmt *stmt = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr)) << sqlite3_errmsg(raw);
    std::string plan;
    // Column 3 of an EXPLAIN QUERY PLAN row is its readable detail; the lines are joined so that
    // one search covers the whole plan.
    while (sqlite3_step(stmt) == SQLITE_ROW)
      plan += std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3))) + "\n";
    sqlite3_finalize(stmt);
    EXPECT_NE(std::string::npos, plan.find(GetParam().expected)) << sql << "\n" << plan;
  }
}

// The column name matches in either case, a quoted number still reaches the index, and a second
// condition does not lose it. The last case is the contrast: a condition on $name alone scans the
// table.
INSTANTIATE_TEST_SUITE_P(Queries, IdLookups,
                         testing::Values(PlanCase{"$id==5", "INDEX t1_c0"},
                                         PlanCase{"$ID==5", "INDEX t1_c0"},
                                         PlanCase{"$transactionId==5", "INDEX t1_c1"},
                                         PlanCase{"$transactionid==\"5\"", "INDEX t1_c1"},
                                         PlanCase{"$id==5 && $name==\"x\"", "INDEX t1_c0"},
                                         PlanCase{"$name==\"x\"", "SCAN"}));

}  // namespace
