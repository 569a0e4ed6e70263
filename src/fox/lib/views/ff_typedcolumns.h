#pragma once
// What the group trees whose owner appends the columns by type share beside their column
// table (FF_ColumnTypes): the row text, sorting by the type of a header position, headers of
// the caller's own, the records of a pointer list, and the texts of their amount cells.
#include <cstddef>
#include <source_location>

#include <fx.h>
#include <velkano/init.h>

#include "views/ff_columnsorts.h"
#include "views/ff_grouptree.h"

typedef struct STV_VALUE STV_VALUE;

// The row text: cellText(type) of each column in header order, each followed by a TAB.
template <int Limit, class CellText>
FXString ffTypedRowText(const FF_ColumnTypes<Limit> &columns, CellText cellText) {
  FXString row;
  for (int i = 0; i < columns.count; i++) row.append(cellText(columns.types[i])).append('\t');
  return row;
}

// The row text of an item of a tree of class Tree (with getColumns()): cellText(tree, type) of
// each column as ffTypedRowText; empty in a tree of another class.
template <class Tree, class CellText>
FXString ffTypedItemText(const FXXCheckTree *tree, CellText cellText) {
  auto *t = dynamic_cast<const Tree *>(tree);
  if (!t) return FXString();
  return ffTypedRowText(t->getColumns(), [&](int type) { return cellText(t, type); });
}

// Sorts tree by the compare of the type at header position col (ColumnSorts indexed by type);
// a position beyond the columns does nothing, a type without compare logs from the caller's
// source position and keeps the order.
template <class ColumnSorts, int Limit>
void ffSortByColumnType(FXFoldingList *tree, const FF_ColumnTypes<Limit> &columns, FXint col, FXbool up,
                        std::source_location where = std::source_location::current()) {
  if (col < 0 || col >= columns.count) return;
  FF_GroupTree::sortWith(tree, ColumnSorts::get(columns.typeAt(col), up), col, up, nullptr, where);
}

// Appends a column of type with the caller's header text, used as it is, when there is room
// and headers names the type; else nothing.
template <int Limit, size_t N>
bool ffAddNamedColumn(FXFoldingList *tree, FF_ColumnTypes<Limit> &columns, const char *header, int type, int width,
                      const char *const (&headers)[N]) {
  if (columns.count >= Limit || type < 0 || static_cast<size_t>(type) >= N || !headers[type]) return false;
  tree->appendHeader(header, nullptr, 1);
  tree->setHeaderSize(tree->getNumHeaders() - 1, width);
  columns.types[columns.count++] = type;
  return true;
}

// visit(record) for each record of a generated pointer list, in list order; the list is only
// read.
template <class Record, class List, class Visit>
void ffForEachListed(const List *list, Record *(*forEach)(List *, Record *(*)(Record *, void *), void *), Visit visit) {
  forEach(
      const_cast<List *>(list),
      [](Record *r, void *v) -> Record * {
        (*static_cast<Visit *>(v))(r);
        return nullptr;
      },
      &visit);
}

// The typed-column family of such a tree, declared in its class by FF_TYPED_COLUMNS(Limit):
// the type Columns (FF_ColumnTypes<Limit>); addColumn(type, width), a column of a type with its
// header (another type or a column beyond Limit: nothing); getColumns(); the override
// sortByColumn(col, up), by the compare of the type at header position col (a position
// beyond the columns does nothing, a type without compare logs and keeps the order); and the
// private member columns. FF_TYPED_NAMED_COLUMNS(Limit) adds addColumn(colName, type, width),
// the same with the caller's header text, used as it is (colName must be given). The source
// defines them with FF_TYPED_COLUMNS_DEFINE or FF_TYPED_NAMED_COLUMNS_DEFINE(Class, headers,
// ColumnSorts): headers the header keys by type (index 0 names no type), ColumnSorts the
// FF_ColumnSorts of the compares by type.
#define FF_TYPED_COLUMNS(Limit)                         \
  using Columns = FF_ColumnTypes<Limit>;                \
  void addColumn(int type, int width);                  \
  const Columns &getColumns() const { return columns; } \
  void sortByColumn(FXint col, FXbool up) override;     \
                                                        \
private:                                                \
  Columns columns;                                      \
                                                        \
public:
#define FF_TYPED_NAMED_COLUMNS(Limit) \
  FF_TYPED_COLUMNS(Limit)             \
  void addColumn(const char *colName, int type, int width);

#define FF_TYPED_COLUMNS_DEFINE(Class, headers, ColumnSorts)                              \
  void Class::addColumn(int type, int width) { columns.add(this, type, width, headers); } \
  void Class::sortByColumn(FXint col, FXbool up) { ffSortByColumnType<ColumnSorts>(this, columns, col, up); }
#define FF_TYPED_NAMED_COLUMNS_DEFINE(Class, headers, ColumnSorts)                       \
  FF_TYPED_COLUMNS_DEFINE(Class, headers, ColumnSorts)                                   \
  void Class::addColumn(const char *colName, int type, int width) {                      \
    if (!colName) VELK_AssertFailed("colName", __PRETTY_FUNCTION__, __FILE__, __LINE__); \
    ffAddNamedColumn(this, columns, colName, type, width, headers);                      \
  }

// "<right>" amount "</right>": the value with 2 decimals and its unit text (units 0: none), a
// missing value written as zero.
FXString ffRightAlignedUnits(const STV_VALUE *value, int units);
// "<right>" text "</right>".
FXString ffRightAligned(const FXString &text);
