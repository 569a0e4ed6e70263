/*
 * Routes the messages of the in-place editors to the table's accept and key handling, and keeps
 * the state the editable tables share. A refused text passes through two slots: keepRefusedInput
 * parks it in refused, a chore opens the cell's editor again with it and moves it to reopened, and
 * leftUnmended compares the next input with that slot. Both slots are emptied as they are read, so
 * a text comes back once per refusal.
 */
#include <tables/ff_recordtable.h>

FXDEFMAP(FF_RecordTable) FF_RecordTableMap[] = {
    FXMAPFUNCS(SEL_COMMAND, FF_RecordTable::ID_EDITOR_FIRST, FF_RecordTable::ID_EDITOR_LAST,
               FF_RecordTable::onCmdEditor),
    FXMAPFUNCS(SEL_DESELECTED, FF_RecordTable::ID_EDITOR_FIRST, FF_RecordTable::ID_EDITOR_LAST,
               FF_RecordTable::onDeselectedEditor),
    FXMAPFUNCS(SEL_KEYPRESS, FF_RecordTable::ID_EDITOR_FIRST, FF_RecordTable::ID_EDITOR_LAST,
               FF_RecordTable::onEditorKey),
    FXMAPFUNCS(SEL_KEYRELEASE, FF_RecordTable::ID_EDITOR_FIRST, FF_RecordTable::ID_EDITOR_LAST,
               FF_RecordTable::onEditorKey),
    FXMAPFUNC(SEL_CHORE, FF_RecordTable::ID_REFUSED_INPUT, FF_RecordTable::onChoreRefusedInput),
};

FXIMPLEMENT(FF_RecordTable, FXXTable, FF_RecordTableMap, ARRAYNUMBER(FF_RecordTableMap))

static_assert(static_cast<int>(FF_RecordTable::ID_EDITOR_FIRST) >= static_cast<int>(FXXTable::ID_LAST));

FF_RecordTable::FF_RecordTable(FXComposite *p, const char *const *headerKeys, int typeCount, FXObject *tgt,
                               FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr,
                               FXint pt, FXint pb)
    : FXXTable(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb), headerKeys(headerKeys), typeCount(typeCount) {}

// A refused text waiting to come back goes with the table.
FF_RecordTable::~FF_RecordTable() { getApp()->removeChore(this, ID_REFUSED_INPUT); }

void FF_RecordTable::addColumn(int columnType, int width) {
  const bool known = headerKeys && columnType >= 0 && columnType < typeCount;
  columnTypes.add(this, columnType, known ? headerKeys[columnType] : nullptr, width);
}

void FF_RecordTable::setMatchColors(bool on) {
  if (on == matchColors) return;
  matchColors = on;
  rebuild();
}

void FF_RecordTable::passEditorKeys(std::initializer_list<int> ids) {
  // The bit is the id's distance from ID_EDITOR_FIRST: with 79 as the first id, 81 sets bit 2. The
  // ids must lie in the editor range.
  for (int id : ids) keyedEditors |= 1u << (id - ID_EDITOR_FIRST);
}

void FF_RecordTable::keepRowOrder(int col) {
  setHeaderArrowDir(col, MAYBE);
  // With the rows ordered upwards by column 2, a click on column 4 leaves 4 without an arrow and
  // sets that of column 2 to 1 again.
  if (orderedColumn >= 0 && orderedColumn != col) setHeaderArrowDir(orderedColumn, orderedUp ? 1 : 0);
}

void FF_RecordTable::clearItems() { setNumberOfRows(0); }

void FF_RecordTable::releaseColumnInfo(ColumnInfo *info) { delete info; }

long FF_RecordTable::onCmdEditor(FXObject *, FXSelector, void *) {
  acceptInput(true);
  return 1;
}

// The focus left the editor (a click elsewhere, another window): what was typed is kept.
// Only Escape drops it.
long FF_RecordTable::onDeselectedEditor(FXObject *, FXSelector, void *) {
  acceptInput(true);
  return 1;
}

long FF_RecordTable::onEditorKey(FXObject *sender, FXSelector sel, void *ptr) {
  // Returning 0 leaves the message unhandled, so an editor not named in passEditorKeys goes on to
  // treat the key itself.
  if (!(keyedEditors & (1u << (FXSELID(sel) - ID_EDITOR_FIRST)))) return 0;
  if (FXSELTYPE(sel) == SEL_KEYRELEASE) return onEditorKeyRelease(sender, sel, ptr);
  return onEditorKeyPress(sender, sel, ptr);
}

void FF_RecordTable::keepRefusedInput(int row, int col, const FXString &text, std::function<void(FXWindow *)> fill) {
  refused = {row, col, text, std::move(fill)};
  getApp()->addChore(this, ID_REFUSED_INPUT);
}

bool FF_RecordTable::leftUnmended(int row, int col, const FXString &text) {
  const RefusedInput was = std::move(reopened);
  reopened = {};
  // An empty slot has no fill, so it matches no cell.
  return was.fill && was.row == row && was.col == col && was.text == text;
}

long FF_RecordTable::onChoreRefusedInput(FXObject *, FXSelector, void *) {
  RefusedInput pending = std::move(refused);
  refused = {};
  // By the time the chore runs, another edit may be open or the row may be gone; the text is then
  // dropped, as refused is already empty.
  if (!pending.fill || isEditing() || pending.row >= getNumberOfRows()) return 1;
  if (!startInput(pending.row, pending.col)) return 1;
  pending.fill(getCurrentEditor());
  reopened = std::move(pending);
  return 1;
}
