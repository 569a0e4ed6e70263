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

// One side of fmReadLinkedFields: a table type of the book, the index of its field that holds
// the linking id, and the fields to read.
struct FM_LinkedSide {
  int tableType;
  int linkField;
  const std::vector<int> &fields;
};

// Calls fn(part, parent, child) for the parents that the objects of selectType selected by
// query name in their field selectField, each parent with every child (child NULL for a parent
// without any), read into reused objects (STV_DB_QueryReadLinkedParts): a selection of at
// least twice minPerPart objects is cut by id into `parts` parts read at once by several
// threads, so fn must keep each part's results apart and touch nothing shared; part 0 holds
// the lowest ids. A non-zero result of fn ends the read. → 0, that result or the read's
// negative code.
template <typename Fn>
int fmReadLinkedFields(BE_BOOK *book, int selectType, const char *query, int selectField, const FM_LinkedSide &parent,
                       const FM_LinkedSide &child, uint32_t parts, uint32_t minPerPart, Fn fn) {
  auto side = [book](const FM_LinkedSide &s) {
    return STV_DB_LINKED_SIDE{BE_Book_GetTableId(book, s.tableType), s.linkField, s.fields.data(),
                              static_cast<uint32_t>(s.fields.size())};
  };
  const STV_DB_LINKED_SIDE parentSide = side(parent), childSide = side(child);
  auto step = [](uint32_t part, STV_OBJECT *p, STV_OBJECT *c, void *user) -> int {
    return (*static_cast<Fn *>(user))(part, p, c);
  };
  return STV_DB_QueryReadLinkedParts(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, selectType), query,
                                     selectField, &parentSide, &childSide, parts, minPerPart, step, &fn);
}
