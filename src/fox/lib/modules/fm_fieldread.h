#pragma once
// Records read straight from their stored fields: the fields of every object a query selects
// read with one statement into one reused object, in object id order, instead of one read per
// object. For pages that list many records of a table.
#include <cstdint>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <strovia/column.h>
#include <strovia/db.h>

// The indexes of all stored fields of a record type, as its record reader reads them; takes
// and frees the column list.
std::vector<int> fmStoredFields(STV_COLUMN_LIST *columns);
// The index of the named stored field of a record type (-1 when it has none); takes and frees
// the column list.
int fmStoredFieldIndex(STV_COLUMN_LIST *columns, const char *name);

// Calls fn(object) for every object of the table type that query (NULL: all) selects, with the
// given fields read; the object is reused for the next one, fn keeps nothing of it. A non-zero
// result of fn ends the read. → 0, that result or the read's negative code.
template <typename Fn>
int fmReadQueryFields(BE_BOOK *book, int tableType, const char *query, const std::vector<int> &fields, Fn fn) {
  auto step = [](STV_OBJECT *object, void *user) -> int { return (*static_cast<Fn *>(user))(object); };
  return STV_DB_QueryReadFields(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, tableType), query, fields.data(),
                                static_cast<uint32_t>(fields.size()), step, &fn);
}
