#pragma once
// The base of the editable record tables (statements, transactions, splits, item lines).
// FF_RecordTable: the in-place editors report to the table with ids from ID_EDITOR_FIRST to
// ID_EDITOR_LAST; their command accepts the input and their losing the selection cancels it,
// and for the editors the table names in passEditorKeys, Escape, Return and Tab do so too.
// The columns are typed, each type with its header key; the match colours switch is kept here.
// FF_RecordRowsTable: the rows, one holder each (FF_TableRows), and the list transfer modes by
// which records enter and leave the table. Each table names its records in its own words
// (addSplit, getSelectedStatements ...) and forwards to these.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>

#include <fx.h>
#include <widgora/foxclass.h>
#include <widgora/table.h>

#include <tables/ff_shownversions.h>
#include <tables/ff_tablecells.h>
#include <tables/ff_tablerows.h>

class FF_RecordTable : public FXXTable {
  FXX_DECLARE(FF_RecordTable)
public:
  enum { ID_EDITOR_FIRST = 79, ID_EDITOR_LAST = 83, ID_REFUSED_INPUT };

  ~FF_RecordTable() override;

  long onCmdEditor(FXObject *, FXSelector, void *);
  long onChoreRefusedInput(FXObject *, FXSelector, void *);
  long onDeselectedEditor(FXObject *, FXSelector, void *);
  long onEditorKey(FXObject *, FXSelector, void *);

  using FXXTable::addColumn;
  // Appends a column of a column type; a 32nd column or an unknown type adds nothing.
  void addColumn(int columnType, int width);
  int getColumnType(int col) const { return columnTypes.get(col); }

  // Colours rows by their records' match bits; rebuilds when the switch changes.
  void setMatchColors(bool on);
  bool getMatchColors() const { return matchColors; }

  // Removes every row (the columns and their arrows stay for the next sort).
  void clearItems() override;
  void releaseColumnInfo(ColumnInfo *info) override;

protected:
  // headerKeys holds the header key of each of the typeCount column types (NULL: a type the
  // table does not show).
  FF_RecordTable(FXComposite *p, const char *const *headerKeys, int typeCount, FXObject *tgt, FXSelector sel,
                 FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb);
  // The editors whose keys the table sees first: Escape cancels, Return, Enter and Tab accept
  // (FXXTable::onEditorKeyPress) and the releases of these keys stay with the table
  // (FXXTable::onEditorKeyRelease); the other editors handle every key themselves.
  void passEditorKeys(std::initializer_list<int> ids);

  // A typed text the table refused (setFromEditor said why): once the refused edit has ended,
  // the cell's editor opens again and fill puts the text back, so that the user mends it
  // instead of typing it anew; an edit the user began meanwhile goes first.
  void keepRefusedInput(int row, int col, const FXString &text, std::function<void(FXWindow *)> fill);
  // Whether text is the refused text the cell's editor came back with, left as it was: the
  // user was told once and moved on, so it is dropped without a second box. Asked once per
  // edit that ends.
  bool leftUnmended(int row, int col, const FXString &text);
  // An edit ended (its editor is released): a refused text that came back is no longer open.
  void forgetReopenedInput() { reopened = {}; }

  // The rows were ordered by column col, upwards or downwards.
  void noteRowOrder(int col, bool up) {
    orderedColumn = col;
    orderedUp = up;
  }
  // A click on the header of a column that cannot order the rows: that header shows no
  // arrow, and the column the rows keep their order by shows its arrow again.
  void keepRowOrder(int col);

  FF_TableColumnTypes columnTypes;
  bool matchColors = false;

private:
  int orderedColumn = -1;
  bool orderedUp = true;
  const char *const *headerKeys = nullptr;
  int typeCount = 0;
  // One bit per editor id from ID_EDITOR_FIRST.
  unsigned keyedEditors = 0;
  struct RefusedInput {
    int row = -1, col = -1;
    FXString text;
    std::function<void(FXWindow *)> fill;
  } refused, reopened;
};

// The typed names by which a table's owner reaches its rows, declared in the table's class by
// FF_RECORD_TABLE_NAMES(RECORD, LIST2, Name, Names), each forwarding to the rows' functions
// below: add<Name>(r) (appendRecord), add<Names>(list, mode) (appendRecords), get<Name>(row)
// (recordAt), getCurrent<Name>() (the record of the current row), getSelected<Names>(list,
// mode) (selectedRecords) and remove<Name>(row) (removeRecord).
#define FF_RECORD_TABLE_NAMES(RECORD, LIST2, Name, Names)                               \
  void add##Name(RECORD *r) { appendRecord(r); }                                        \
  void add##Names(LIST2 *list, int mode) { appendRecords(list, mode); }                 \
  RECORD *get##Name(int row) const { return recordAt(row); }                            \
  RECORD *getCurrent##Name() const { return recordAt(getCurrentRow()); }                \
  void getSelected##Names(LIST2 *list, int mode) const { selectedRecords(list, mode); } \
  void remove##Name(int row) { removeRecord(row); }

// The overrides by which a table with in-place editors shows, orders and edits its cells,
// declared in its class by FF_RECORD_TABLE_CELLS(): sortByColumn(col, up),
// getColumnInfo(row, col), getEditor(row, col), setFromEditor(info, editor) and
// releaseEditor(row, col, editor).
#define FF_RECORD_TABLE_CELLS()                                    \
  void sortByColumn(int col, bool up) override;                    \
  ColumnInfo *getColumnInfo(int row, int col) override;            \
  FXWindow *getEditor(int row, int col) override;                  \
  void setFromEditor(ColumnInfo *info, FXWindow *editor) override; \
  void releaseEditor(int row, int col, FXWindow *editor) override

// The generated functions of a record type by which a table takes a list of records in and
// hands records out.
template <class RecordT, class List2T, auto Dup, auto Attach, auto Size, auto ForEach, auto PushBack>
struct FF_RecordListFns {
  using Record = RecordT;
  using List2 = List2T;
  static constexpr auto forEach = ForEach;
  static Record *transfer(Record *r, int mode) { return ffTransferRecord<Dup, Attach>(r, mode); }
  static uint32_t size(const List2 *list) { return Size(list); }
  static void pushBack(List2 *list, Record *r) { PushBack(list, r); }
};

// The rows of a record table. Holder is the generated holder of the record type of Fns, or a
// std::unique_ptr of a row record around one, which gives its record with record() and makes
// a row of a record with the static hold(record).
template <class Holder, class Fns>
class FF_RecordRowsTable : public FF_RecordTable {
public:
  using Row = typename Holder::element_type;
  using Record = typename Fns::Record;
  using List2 = typename Fns::List2;
  using ListFns = Fns;

  int getRowCapacity() const { return rows.getCapacity(); }
  // Makes room for n rows and frees those cut off (rows added this way are empty). With the
  // last row the versions kept for unstored changes go.
  void setNumberOfRows(int n) override {
    if (n <= 0) shownVersions.clear();
    ffSetNumberOfRows(this, rows, n);
  }

  // The version r (a row's record) showed before its first in-place change that the owner has
  // not stored yet: the base to store the change against. NULL when r was not changed here.
  const Record *getShownVersion(const Record *r) const { return shownVersions.of(r); }
  // The owner stored r's change (or dropped it): a further change starts from r as it is then.
  void forgetShownVersion(const Record *r) { shownVersions.forget(r); }

protected:
  using FF_RecordTable::FF_RecordTable;

  // The record of a row, still the table's; NULL for an empty row or one out of range.
  Record *recordAt(int row) const { return recordOf(rows.get(row)); }
  // Appends a row; the table takes r over.
  void appendRecord(Record *r) { ffAppendRow(this, rows, hold(r)); }
  // Appends every record of the list: mode 1 copies, 2 with an added reference, else the
  // pointers themselves, whose references pass to the table.
  void appendRecords(List2 *list, int mode) {
    ffAppendList(this, rows, list, Fns::size(list), Fns::forEach,
                 [mode](Record *r) { return hold(Fns::transfer(r, mode)); });
  }
  // Appends the records visit hands to the function it gets (at most size of them) by
  // transfer mode as appendRecords, without a list in between.
  template <class Visit>
  void appendVisited(uint32_t size, int mode, Visit visit) {
    ffAppendEach(this, rows, size,
                 [&](auto append) { visit([&](Record *r) { append(hold(Fns::transfer(r, mode))); }); });
  }
  // The records get(row) gives for the selected rows, range by range (NULL ones skipped): mode
  // 1 copies (the caller's), 2 with an added reference (the caller drops it), else the
  // table's own pointers.
  template <class Get>
  void selectedRecords(List2 *list, int mode, Get get) const {
    ffForEachSelectedRow(this, rows.getCount(), [&](int row) {
      if (Record *r = get(row)) Fns::pushBack(list, Fns::transfer(r, mode));
    });
  }
  void selectedRecords(List2 *list, int mode) const {
    selectedRecords(list, mode, [this](int row) { return recordAt(row); });
  }
  // Puts r (taken over) in place of the row's record, which is freed; nothing out of range.
  void replaceRecord(int row, Record *r) { rows.replace(row, hold(r)); }
  // Frees the row's record and moves the following rows up; nothing out of range.
  void removeRecord(int row) { ffRemoveRow(this, rows, row); }
  // Whether the cell lies in a row of the store and a column a table can have.
  bool holdsCell(int row, int col) const {
    return row >= 0 && row < rows.getCount() && col <= FF_TableColumnTypes::kMaxColumns;
  }
  // The row of a cell to draw or edit: NULL for an empty row or a cell the table does not hold.
  Row *cellRow(int row, int col) const { return holdsCell(row, col) ? rows.get(row) : nullptr; }
  // setFromEditor calls it before it changes a row's record r: r as the row shows it is kept
  // (getShownVersion) until the owner stored the change.
  void keepShownVersion(Record *r) { shownVersions.keep(r); }

  FF_TableRows<Holder> rows;

private:
  static constexpr bool kRowIsRecord = std::is_same_v<Row, Record>;
  std::conditional_t<kRowIsRecord, FF_ShownVersions<Holder, Fns>, FF_NoShownVersions> shownVersions;
  static Holder hold(Record *r) {
    if constexpr (kRowIsRecord)
      return Holder(r);
    else
      return Row::hold(r);
  }
  static Record *recordOf(Row *row) {
    if constexpr (kRowIsRecord)
      return row;
    else
      return row ? row->record() : nullptr;
  }
};
