#pragma once
// The bank statements of one bank account, one per row, with the memo and the partner
// editable in place. The table owns its statements, marks the ones it changed with
// BE_STATEMENT_RTFLAGS_MODIFIED and reports each accepted edit to its target with
// SEL_REPLACED and the cell's descriptor; the owner stores them. It reads the book only for
// its partner cache and the ids of the statements the book has booked. A statement's date
// comes from the bank and is never edited here.
#include <cstdint>
#include <unordered_set>

#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_statement.h>
#include <tables/ff_recordtable.h>

using FF_StatementRows =
    FF_RecordRowsTable<be::StatementPtr, FF_RecordListFns<BE_STATEMENT, BE_STATEMENT_LIST2, BE_Statement_dup,
                                                          BE_Statement_Attach, BE_Statement_List2_GetSize,
                                                          BE_Statement_List2_ForEach, BE_Statement_List2_PushBack>>;

class FF_StatementTable : public FF_StatementRows {
  FXX_DECLARE(FF_StatementTable)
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
  enum { ID_PARTNER = ID_EDITOR_FIRST, ID_MEMO = ID_EDITOR_FIRST + 2 };
  static_assert(static_cast<int>(ID_MEMO) <= static_cast<int>(ID_EDITOR_LAST), "the editor ids of the base");

  FF_StatementTable(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                    FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN,
                    FXint pt = DEFAULT_MARGIN, FXint pb = DEFAULT_MARGIN);
  ~FF_StatementTable() override;

  void create() override;

  // The rows' statements: addStatement, addStatements, getStatement, getCurrentStatement,
  // getSelectedStatements and removeStatement (tables/ff_recordtable.h).
  FF_RECORD_TABLE_NAMES(BE_STATEMENT, BE_STATEMENT_LIST2, Statement, Statements)

  // Reloads the partner cache and the booked statements from the open book; a failed read
  // keeps the old cache.
  void readBookData();
  // Whether the book has booked the statement: a transaction was made from it (its id is the
  // transaction's statementId), or the statement names its transaction.
  bool isBooked(const BE_STATEMENT *st) const;
  const BE_PARTNER_LIST *getPartners() const { return partners.get(); }

  // Statements with a greater id are drawn as new (0: none); takes effect at the next redraw.
  void setLastSeenId(uint32_t id) { lastSeenId = id; }
  uint32_t getLastSeenId() const { return lastSeenId; }

  // sortByColumn, getColumnInfo, getEditor, setFromEditor and releaseEditor
  // (tables/ff_recordtable.h).
  FF_RECORD_TABLE_CELLS();

private:
  FXString cellText(const BE_STATEMENT *st, int type) const;
  FXColor rowColor(const BE_STATEMENT *st, int row, int col) const;

  be::PartnerListPtr partners;
  std::unordered_set<uint32_t> bookedIds;
  uint32_t lastSeenId = 0;
  FXIcon *bookedIcon = nullptr;
  FXIcon *unbookedIcon = nullptr;
};
