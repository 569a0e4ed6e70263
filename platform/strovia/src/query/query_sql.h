// Translation of query texts into SQL WHERE clauses over stored tables.
#ifndef STROVIA_QUERY_SQL_H
#define STROVIA_QUERY_SQL_H

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace stv {

// The table's columns in order; the SQL name of column i is "c<i>".
struct SqlColumn {
  std::string name;
  int type;
};

// A literal bound to the "?" placeholder at the same position.
struct SqlParam {
  enum Kind { Int, Text } kind;
  int64_t i;
  std::string s;
};

// Translates `text` into `where` (an SQL expression) and its bound `params`.
// Returns 0, or VELK_ERROR_BAD_DATA on a text that does not parse or names an unknown column (logged).
int queryToSql(const char *text, const std::vector<SqlColumn> &columns, std::string &where,
               std::vector<SqlParam> &params);

// Registers the SQL functions the translated expressions call.
int registerSqlFunctions(sqlite3 *db);

}  // namespace stv

#endif
