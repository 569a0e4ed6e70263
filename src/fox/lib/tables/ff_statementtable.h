#pragma once
// The bank statements of one bank account, one per row, with the memo and the partner
// editable in place. The table owns its statements, marks the ones it changed with
// BE_STATEMENT_RTFLAGS_MODIFIED and reports each accepted edit to its target with
// SEL_REPLACED and the cell's descriptor; the owner stores them. It reads the book only for
// its partner cache and the ids of the statements the book has booked. A statement's date
// comes from the bank and is never edited here.
#include <cstdint>
#include <unordered_set>

#include <fx.h>
#include <widgora/table.h>

#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_statement.h>
#include <tables/ff_tablecells.h>
#include <tables/ff_tablerows.h>

class FF_StatementTable : public FXXTable {
  FXDECLARE(FF_StatementTable)
protected:
  FF_StatementTable();

public:
  enum ColumnType {
    COLUMN_NONE = 0,
    COLUMN_DATE = 1,
    COLUMN_MEMO = 2,
    COLUMN_TYPE = 3,
    COLUMN_AMOUNT = 4,
    COLUMN_PARTNER = 5,
    COLUMN_FLAGS = 6,
    COLUMN_TYPE_COUNT
  };
  // Ids of the in-place editors (the table is their target).
  enum { ID_PARTNER = 79, ID_MEMO = 81 };

  FF_StatementTable(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                    FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN,
                    FXint pt = DEFAULT_MARGIN, FXint pb = DEFAULT_MARGIN);
  ~FF_StatementTable() override;

  long onCmdPartner(FXObject *, FXSelector, void *);
  long onDeselectedPartner(FXObject *, FXSelector, void *);
  long onCmdText(FXObject *, FXSelector, void *);
  long onDeselectedText(FXObject *, FXSelector, void *);

  void create() override;

  // Appends a column of a ColumnType; a 32nd column or an unknown type adds nothing.
  using FXXTable::addColumn;
  void addColumn(int columnType, int width);
  int getColumnType(int col) const { return columnTypes.get(col); }

  // Appends a row; the table takes st over.
  void addStatement(BE_STATEMENT *st);
  // Appends every statement of the list: mode 1 copies, 2 with an added reference, else the
  // pointers themselves, whose references pass to the table.
  void addStatements(BE_STATEMENT_LIST2 *list, int mode);
  // The row's statement, still the table's; NULL out of range or for an empty row.
  BE_STATEMENT *getStatement(int row) const { return rows.get(row); }
  BE_STATEMENT *getCurrentStatement() const { return rows.get(getCurrentRow()); }
  // The statements of the selected rows, range by range: mode 1 copies (the caller's), 2 with
  // an added reference (the caller drops it), else the table's own pointers.
  void getSelectedStatements(BE_STATEMENT_LIST2 *list, int mode) const;
  // Frees the row's statement and moves the following rows up; nothing out of range.
  void removeStatement(int row);
  int getRowCapacity() const { return rows.getCapacity(); }

  // Reloads the partner cache and the booked statements from the open book; a failed read
  // keeps the old cache.
  void readBookData();
  // Whether the book has booked the statement: a transaction was made from it (its id is the
  // transaction's statementId), or the statement names its transaction.
  bool isBooked(const BE_STATEMENT *st) const;
  const BE_PARTNER_LIST *getPartners() const { return partners.get(); }

  // Colours rows by their statement's match bits; rebuilds when the switch changes.
  void setMatchColors(bool on);
  bool getMatchColors() const { return matchColors; }
  // Statements with a greater id are drawn as new (0: none); takes effect at the next redraw.
  void setLastSeenId(uint32_t id) { lastSeenId = id; }
  uint32_t getLastSeenId() const { return lastSeenId; }

  void setNumberOfRows(int n) override;
  void sortByColumn(int col, bool up) override;
  // Removes every row (the columns and their arrows stay for the next sort).
  void clearItems() override;
  ColumnInfo *getColumnInfo(int row, int col) override;
  void releaseColumnInfo(ColumnInfo *info) override;
  FXWindow *getEditor(int row, int col) override;
  void setFromEditor(ColumnInfo *info, FXWindow *editor) override;
  void releaseEditor(int row, int col, FXWindow *editor) override;

private:
  FXString cellText(const BE_STATEMENT *st, int type) const;
  FXColor rowColor(const BE_STATEMENT *st, int row, int col) const;

  FF_TableRows<be::StatementPtr> rows;
  be::PartnerListPtr partners;
  std::unordered_set<uint32_t> bookedIds;
  uint32_t lastSeenId = 0;
  bool matchColors = false;
  FF_TableColumnTypes columnTypes;
  FXIcon *bookedIcon = nullptr;
  FXIcon *unbookedIcon = nullptr;
};
