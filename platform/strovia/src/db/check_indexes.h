// The indexes of a database against the rows they index, found by scanning each index and
// each table once (SQLite's full integrity check looks every row up in every index instead,
// which at millions of rows costs several times a scan).
#ifndef STROVIA_DB_CHECK_INDEXES_H
#define STROVIA_DB_CHECK_INDEXES_H

#include <sqlite3.h>

#include <string>
#include <vector>

namespace stv {

// Compares every index of the connection's main database with its table: as many entries as
// rows, the same values with the same row ids (sums of a 64-bit hash of each entry), entries
// in the index's order, and in a unique index no value twice. An index that is not of plain
// columns in their stored ascending order (an expression, a collation other than the bytes'
// order, a descending column, a partial index, a table without row ids) is checked by SQLite's integrity check of its
// table. → one text per fault found, naming index and table, or with rc negative when the
// schema or a table cannot be read.
std::vector<std::string> indexFaults(sqlite3 *conn, int &rc);

}  // namespace stv

#endif
