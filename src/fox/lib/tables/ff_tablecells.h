#pragma once
// What the editable tables share besides their rows: typed columns, the mark-up of value,
// date and path cells, the setup of in-place editors, the refresh after sorting and the
// reading of their caches from the open book. Record values enter a cell only through
// ffMarkupEscape (views/ff_treecells.h), so that a text from a bank can never add tags.
#include <cstddef>
#include <cstdint>
#include <utility>

#include <fx.h>
#include <widgora/table.h>

typedef struct BE_ACCOUNT BE_ACCOUNT;
typedef struct BE_BOOK BE_BOOK;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_TAX BE_TAX;
typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_DATE VELK_DATE;

// Row colours: new rows (even and odd rows) and the account assignment of a split
// (BE_SPLIT_RTFLAGS_ASSIGN_MASK: none, one of several candidates, certain or the user's).
inline constexpr FXColor kFF_NewEvenRowColor = FXRGB(255, 234, 84);
inline constexpr FXColor kFF_NewOddRowColor = FXRGB(255, 244, 164);
inline constexpr FXColor kFF_UnassignedColor = FXRGB(255, 209, 209);
inline constexpr FXColor kFF_CandidatesColor = FXRGB(236, 229, 14);
inline constexpr FXColor kFF_AssignedColor = FXRGB(177, 242, 65);

// The colour of a new row.
inline FXColor ffNewRowColor(int row) { return (row & 1) ? kFF_NewOddRowColor : kFF_NewEvenRowColor; }
// The colour of assignment bits (the split's runtime flags masked with 0xC0000000).
FXColor ffAssignColor(uint32_t assignBits);
// Mark 0: the new-row colours by row parity, for both states.
void ffSetNewRowMarks(FXXTable *table);
// Marks 1 to 3: the assignment colours (none, candidates, certain).
void ffSetAssignMarks(FXXTable *table);
// The application's colour that the transaction and split tables take as mark 0.
FXColor ffSplitMarkColor(const FXWindow *table);

// The column type of each column of a table (at most 31 columns).
class FF_TableColumnTypes {
public:
  static constexpr int kMaxColumns = 31;
  // Records type at the table's next column and appends the translated header with width →
  // true; nothing (false) when the table has 31 columns or headerKey is NULL (a type the
  // table does not know).
  bool add(FXXTable *table, int type, const char *headerKey, int width);
  // The type of column col; 0 for a column without type or an index outside 0 to 31.
  int get(int col) const { return col >= 0 && col <= kMaxColumns ? types[col] : 0; }

private:
  int types[kMaxColumns + 1] = {};
};

// "<right>" + text + "</right>".
FXString ffRightCell(const FXString &text);
// "<right>", text in red when red, "</right>".
FXString ffAmountCell(const FXString &text, bool red);
// Display paths as the path functions write them (not escaped), partners and taxes without
// the id the engine appends (ffWithoutIdSuffix).
FXString ffAccountPath(const BE_ACCOUNT *account);
FXString ffPartnerPath(const BE_PARTNER *partner);
FXString ffTaxPath(const BE_TAX *tax);

// The open book of the application the window belongs to; NULL without one.
BE_BOOK *ffOpenBook(const FXWindow *w);

// After the rows were reordered: the cached descriptors go and every row is laid out anew.
void ffRefreshRows(FXXTable *table);

// An in-place editor made by getEditor: created on the display when the table is, and given
// the table's font, the cell's background and the table's text and selection colours.
template <class Editor>
Editor *ffPrepareEditor(FXXTable *table, Editor *editor, int row, int col) {
  if (table->id()) editor->create();
  editor->setFont(table->getFont());
  editor->setBackColor(table->getCellBackColor(row, col));
  editor->setTextColor(table->getTextColor());
  editor->setSelBackColor(table->getSelBackColor());
  editor->setSelTextColor(table->getSelTextColor());
  return editor;
}

// The editor of a memo cell: a one-line field reporting to the table with id, showing memo
// (NULL: empty) with its line breaks as signs, all of it selected. What the user left in it
// is read back with ffMemoFromCell.
FXTextField *ffMemoCellEditor(FXXTable *table, FXSelector id, int row, int col, const char *memo);
// The memo to store from the memo cell's editor that showed original: original itself when
// untouched, else the field's text with its signs as line breaks; an empty text as an
// empty FXString.
FXString ffMemoFromCell(const FXTextField *field, const char *original);

// The records of one table of the book read into a fresh container (make, then read) → 0
// with cache replaced by it, or the engine's negative code with cache as it was.
template <class Holder, class Container>
int ffReadCache(BE_BOOK *book, int tableType, Container *(*make)(), int (*read)(BE_BOOK *, int, Container *),
                Holder &cache) {
  Holder fresh(make());
  if (int rv = read(book, tableType, fresh.get()); rv < 0) return rv;
  cache = std::move(fresh);
  return 0;
}
