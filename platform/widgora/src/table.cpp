// FXXTable: rows, columns, header, painting with descriptors on demand, selection,
// keyboard and mouse, and the in-place editor.
#include <widgora/table.h>

#include <algorithm>

#include <fxkeys.h>

#include <widgora/foldinglist.h>

#include "header_arrows.h"
#include "row_heights.h"

namespace {
// Padding left and right of a cell's content. Painting, the tip offset and the width measurement
// share it, so a content width of 60 asks for a column of 60 + 2 * 3 + 1 = 67 pixels, the last one
// for the grid line.
constexpr FXint kCellPadX = 3;
// The rows a table measures for the width it needs before it is shown.
constexpr int kMeasuredRows = 50;
constexpr FXint kCellPadY = 1;
// Rows kept beyond the view before their descriptors are released.
constexpr int kCacheMargin = 64;

// Gives -1 for a table without rows, which also keeps std::clamp from getting an upper bound below
// its lower one.
FXint clampRow(FXint row, FXint rows) { return rows <= 0 ? -1 : std::clamp(row, 0, rows - 1); }

// With Shift held, X11 usually reports the Tab key as ISO_Left_Tab, so that code counts as Tab
// too.
bool isTabKey(const FXEvent *ev) {
  return ev->code == KEY_Tab || ev->code == KEY_KP_Tab || ev->code == KEY_ISO_Left_Tab;
}
// Tells the direction only; callers check isTabKey first, since any key with Shift held passes
// this test.
bool isBackTab(const FXEvent *ev) { return ev->code == KEY_ISO_Left_Tab || (ev->state & SHIFTMASK); }

// The cell after (back: before) row and col, row after row.
void stepCell(int &row, int &col, bool back, int ncols) {
  // The column wraps, the row does not stop at the table's ends: with 3 columns, (4, 2) steps on
  // to (5, 0) and (4, 0) steps back to (3, 2), but (0, 0) steps back to (-1, 2). The caller has to
  // check or clamp the row. ncols must be above 0.
  col += back ? -1 : 1;
  if (col >= ncols) {
    col = 0;
    row++;
  } else if (col < 0) {
    col = ncols - 1;
    row--;
  }
}
}  // namespace

FXDEFMAP(FXXTable) FXXTableMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FXXTable::onPaint),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXXTable::onLeftBtnPress),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, 0, FXXTable::onLeftBtnRelease),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXXTable::onRightBtnPress),
    FXMAPFUNC(SEL_RIGHTBUTTONRELEASE, 0, FXXTable::onRightBtnRelease),
    FXMAPFUNC(SEL_KEYPRESS, 0, FXXTable::onKeyPress),
    FXMAPFUNC(SEL_FOCUSIN, 0, FXXTable::onFocusIn),
    FXMAPFUNC(SEL_FOCUSOUT, 0, FXXTable::onFocusOut),
    FXMAPFUNC(SEL_COMMAND, FXXTable::ID_HEADER, FXXTable::onHeaderClicked),
    FXMAPFUNC(SEL_CHANGED, FXXTable::ID_HEADER, FXXTable::onHeaderChanged),
    FXMAPFUNC(SEL_CHORE, FXXTable::ID_DELETE_EDITORS, FXXTable::onDeleteEditors),
    FXMAPFUNC(SEL_QUERY_TIP, 0, FXXTable::onQueryTip),
    FXMAPFUNC(SEL_MOTION, 0, FXXTable::onMotion),
};
FXIMPLEMENT(FXXTable, FXScrollArea, FXXTableMap, ARRAYNUMBER(FXXTableMap))

FXXTable::FXXTable() : heights(new widgora::RowHeights) { flags |= FLAG_ENABLED; }

// The four padding arguments are accepted but ignored. Target and message are set by hand because
// the scroll area's constructor does not take them.
FXXTable::FXXTable(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                   FXint, FXint, FXint, FXint)
    : FXScrollArea(p, opts, x, y, w, h), heights(new widgora::RowHeights) {
  flags |= FLAG_ENABLED;
  target = tgt;
  message = sel;
  init();
}

void FXXTable::init() {
  // The header is a child window whose target is the table: its clicks arrive in onHeaderClicked
  // and its size changes in onHeaderChanged, both under ID_HEADER.
  header =
      new FXHeader(this, this, ID_HEADER, HEADER_BUTTON | HEADER_TRACKING | HEADER_RESIZE | FRAME_RAISED | FRAME_THICK);
  font = getApp()->getNormalFont();
  fonts.reset(new widgora::MarkupFonts(getApp(), font));
  backColor = FXRGB(255, 255, 255);
  textColor = getApp()->getForeColor();
  selbackColor = getApp()->getSelbackColor();
  seltextColor = getApp()->getSelforeColor();
  gridColor = FXRGB(218, 218, 218);
  // Indexed by row parity, then column parity: odd rows get a light tint, and both column parities
  // start out equal.
  cellBack[0][0] = cellBack[0][1] = FXRGB(255, 255, 255);
  cellBack[1][0] = cellBack[1][1] = FXRGB(244, 246, 250);
  const FXColor marks[4] = {FXRGB(255, 234, 84), FXRGB(255, 209, 209), FXRGB(236, 229, 14), FXRGB(177, 242, 65)};
  for (int m = 0; m < 4; m++) setMarkColor(m, marks[m]);
}

FXXTable::~FXXTable() {
  // A chore left behind would call into a destroyed table.
  getApp()->removeChore(this, ID_DELETE_EDITORS);
  // In a destructor the call to releaseColumnInfo reaches this class's version, a plain delete,
  // even if a subclass replaces it.
  releaseAllRowInfos();
  // The header is deleted as a child by the base class and the font belongs to the application, so
  // neither is deleted here. The invalid pointers make a late use fail at once, a habit of the
  // toolkit.
  header = (FXHeader *)-1L;
  font = (FXFont *)-1L;
}

// The font has to exist before text is measured with it. Setting relayoutRows makes the next
// layout drop descriptors that were made earlier.
void FXXTable::create() {
  FXScrollArea::create();
  font->create();
  relayoutRows = true;
  recalc();
}

// ---- geometry ----

FXint FXXTable::lineHeight() const { return font->getFontHeight(); }

// Text lines, padding above and below, and one pixel for the grid line: with a 14 pixel font, one
// line gives 14 + 2 + 1 = 17 and three lines give 45.
FXint FXXTable::heightOfLines(int lines) const { return lines * lineHeight() + 2 * kCellPadY + 1; }

int FXXTable::getNumberOfColumns() const { return header ? header->getNumItems() : 0; }

FXint FXXTable::getContentWidth() { return header->getTotalSize(); }

// The scroll area asks for this to size its scroll bars, so pending row changes are applied first.
// The header's height counts as content because the header covers the top of the viewport.
FXint FXXTable::getContentHeight() {
  applyRowLayout();
  return header->getDefaultHeight() + heights->total();
}

FXint FXXTable::getDefaultWidth() { return std::max<FXint>(header->getTotalSize(), 100) + vertical->getDefaultWidth(); }

FXint FXXTable::getDefaultHeight() { return header->getDefaultHeight() + 8 * heightOfLines(1); }

// Window coordinate of the row's top edge; pos_y is zero or negative. With a header of 20, pos_y
// -50 and 85 pixels of rows before it, a row starts at 55. A result below the header's height
// means the row is partly or wholly hidden under the header.
FXint FXXTable::rowY(int row) const { return pos_y + header->getDefaultHeight() + heights->top(row); }

FXint FXXTable::rowHeight(int row) const { return heights->get(row); }

// The inverse of rowY: with a header of 20 and pos_y -50, y = 30 looks up position 60. A point on
// the header gives -1 even where a scrolled row lies beneath it, and so does a point below the
// last row.
int FXXTable::rowAtY(FXint y) const {
  FXint cy = y - pos_y - header->getDefaultHeight();
  if (y < header->getDefaultHeight()) return -1;
  return heights->rowAt(cy);
}

int FXXTable::colAtX(FXint x) const {
  if (getNumberOfColumns() == 0) return -1;
  FXint c = header->getItemAt(x);  // the header takes its scroll position off
  return c < 0 || c >= getNumberOfColumns() ? -1 : c;
}

FXString FXXTable::getCellTip(int, int, FXint) { return FXString(); }

// The hook gets the pointer's distance from where the cell's content starts, not from the cell's
// edge; over the left padding it is negative.
FXString FXXTable::tipAt(FXint cx, FXint cy) {
  const int row = rowAtY(cy), col = colAtX(cx);
  if (row < 0 || row >= numRows || col < 0) return FXString();
  FXint x, y, w, h;
  cellRect(row, col, x, y, w, h);
  return getCellTip(row, col, cx - x - kCellPadX);
}

long FXXTable::onQueryTip(FXObject *sender, FXSelector sel, void *ptr) {
  if (!isEnabled()) return 0;
  FXint cx, cy;
  FXuint buttons;
  getCursorPosition(cx, cy, buttons);
  FXString tip = tipAt(cx, cy);
  if (tip.empty()) return FXScrollArea::onQueryTip(sender, sel, ptr);
  // The sender is the tooltip: it takes the text through this message, and returning 1 says there
  // is one to show.
  sender->handle(this, FXSEL(SEL_COMMAND, ID_SETSTRINGVALUE), &tip);
  return 1;
}

// Reports the motion as handled when the tip's text differs from the last one, such as on moving
// to another cell. FOX follows a handled event with a GUI update, in which the tooltip asks for
// its text again.
long FXXTable::onMotion(FXObject *sender, FXSelector sel, void *ptr) {
  const long handled = FXScrollArea::onMotion(sender, sel, ptr);
  const auto *event = static_cast<const FXEvent *>(ptr);
  const FXString tip = tipAt(event->win_x, event->win_y);
  if (tip == tipUnderPointer) return handled;
  tipUnderPointer = tip;
  return 1;
}

// The result is in window coordinates with scrolling already applied, and it includes the grid
// line at the right and bottom edge.
void FXXTable::cellRect(int row, int col, FXint &x, FXint &y, FXint &w, FXint &h) const {
  x = header->getItemOffset(col);  // the header's offsets hold the scroll position
  w = header->getItemSize(col);
  y = rowY(row);
  h = rowHeight(row);
}

// Does the row work that others only mark with relayoutRows. Descriptors go first, then the
// affected rows return to one line until rowInfo finds their real line count. Callers that read
// positions after a change need this to have run.
void FXXTable::applyRowLayout() {
  if (!relayoutRows) return;
  releaseAllRowInfos();
  FXint h = heightOfLines(1);
  // A first row of 0 asks for a full reset, as does a row count that no longer matches; otherwise
  // rows before layoutFirstRow keep their heights.
  if (layoutFirstRow <= 0 || heights->size() != numRows) {
    heights->reset(numRows, h);
  } else {
    for (int r = layoutFirstRow; r < numRows; r++) heights->set(r, h);
  }
  layoutFirstRow = numRows;
  relayoutRows = false;
}

// The header item's data holds the column's base width, so a stretched column can shrink again.
// With the other columns at 380 and a base of 100, a viewport of 500 gives 120 and a viewport of
// 400 gives 100, not 20.
void FXXTable::stretchLastColumn() {
  int n = getNumberOfColumns();
  if (!autoResize || n == 0) return;
  FXint others = header->getTotalSize() - header->getItemSize(n - 1);
  FXint base = static_cast<FXint>(reinterpret_cast<FXival>(header->getItemData(n - 1)));
  FXint want = std::max(base, viewport_w - others);
  if (want != header->getItemSize(n - 1)) header->setItemSize(n - 1, want);
}

// The rows measured are the visible ones, whose descriptors the table makes for painting
// anyway: a table of thousands of rows asks for no more than it shows.
void FXXTable::neededWidths(int first, int last, std::vector<FXint> &caption, std::vector<FXint> &need) {
  // Fills both lists with one entry per column; last is exclusive, and the range is cut to the
  // rows that exist. The caption is the least a column needs. Reading a row here builds its
  // descriptor, which may also change the row's height.
  const int n = getNumberOfColumns();
  caption.assign(n, 0);
  need.assign(n, 0);
  for (int c = 0; c < n; c++) need[c] = caption[c] = widgora::captionWidth(header, c);
  std::vector<bool> filled(n, false);
  for (int r = std::max(0, first); r < std::min(last, numRows); r++) {
    RowInfo *ri = rowInfo(r);
    for (int c = 0; c < n; c++)
      if (ColumnInfo *ci = ri->cells[c]; ci && ci->getWidth() > 0) {
        need[c] = std::max(need[c], ci->getWidth() + 2 * kCellPadX + 1);
        filled[c] = true;
      }
  }
  // A column with nothing in it yet keeps the width it was given: room to type into.
  for (int c = 0; c < n; c++)
    if (!filled[c]) need[c] = std::max(need[c], static_cast<FXint>(reinterpret_cast<FXival>(header->getItemData(c))));
}

// Adds up the columns' needs over the first rows, each cut to maxColumn, plus the vertical scroll
// bar. Needs of 80 and 300 with a limit of 200 give 280 and the bar. A negative limit counts as 0.
FXint FXXTable::getNeededWidth(FXint maxColumn) {
  // Cells are measured with the fonts of a created table only.
  if (!id()) return getDefaultWidth();
  std::vector<FXint> caption, need;
  neededWidths(0, kMeasuredRows, caption, need);
  FXint total = 0;
  for (FXint w : need) total += std::min(w, std::max(maxColumn, 0));
  return total + vertical->getDefaultWidth();
}

void FXXTable::fitColumns() {
  const int n = getNumberOfColumns();
  // Cleared up front: one fit answers the request, and later layouts leave the widths alone until
  // rows or columns change again.
  fitPending = false;
  std::vector<FXint> caption, need;
  const FXint hh = header->getDefaultHeight();
  // The visible rows, whose descriptors painting needs anyway.
  int last = std::max(0, rowAtY(hh));
  while (last < numRows && rowY(last) < viewport_h) last++;
  // In an empty table rowAtY gives -1 and last is 0, so no row is measured and the widths come
  // from the captions and the widths given before.
  neededWidths(rowAtY(hh), last, caption, need);
  const std::vector<FXint> widths = FXXFoldingList::fitWidths(need, caption, viewport_w, 200);  // names stay whole
  for (int c = 0; c < n; c++) {
    header->setItemSize(c, widths[c]);
    // The fitted width also becomes the column's base width, which stretchLastColumn and
    // neededWidths read back.
    header->setItemData(c, reinterpret_cast<void *>(static_cast<FXival>(widths[c])));
  }
  relayoutColumns = true;
}

// The order matters. Row heights come first because the scroll area needs the content height; its
// layout then sets the viewport that the column fit and the stretching work with. The header, the
// editor and the visible rows are placed last, from the final widths and scroll position.
void FXXTable::layout() {
  applyRowLayout();
  FXScrollArea::layout();
  // Waits for a created table with a real viewport, since text cannot be measured and widths
  // cannot be shared out before that. Once the user has sized a column, the fit no longer runs.
  if (fitPending && !columnsKept && viewport_w > 1 && id()) {
    fitColumns();
    FXScrollArea::layout();  // the scroll bars for the new total width
  }
  if (autoResize && relayoutColumns) stretchLastColumn();
  // With automatic sizing on, the flag stays set, so the last column follows each new viewport
  // width.
  relayoutColumns = autoResize;
  FXint hh = header->getDefaultHeight();
  header->position(0, 0, viewport_w, hh);
  header->setPosition(pos_x);
  vertical->setLine(lineHeight());
  horizontal->setLine(8);
  placeEditor();
  updateVisibleRows();
  update();
  // Cleared at the end because resizing header items above can mark the table dirty again.
  flags &= ~FLAG_DIRTY;
}

// Moves the pixels below the header and lets the header scroll its own. The distances are taken
// before pos_x and pos_y change: going from pos_y -40 to -60 gives dy = -20, a move up. The new
// position must be stored before the editor and the visible rows are worked out from it.
void FXXTable::moveContents(FXint x, FXint y) {
  FXint dx = x - pos_x, dy = y - pos_y;
  FXint hh = header->getDefaultHeight();
  pos_x = x;
  pos_y = y;
  header->setPosition(x);
  scroll(0, hh, viewport_w, viewport_h - hh, dx, dy);
  placeEditor();
  updateVisibleRows();
}

// Keeps the range of rows in view and tells the target only when it changes. If the rows end above
// the view's bottom, the last row stands in: 5 rows in a tall view give 0 to 4. Without rows both
// ends are -1.
void FXXTable::updateVisibleRows() {
  int first = -1, last = -1;
  if (numRows > 0) {
    FXint hh = header->getDefaultHeight();
    first = rowAtY(hh);
    last = rowAtY(std::max(hh, viewport_h - 1));
    if (last < 0) last = numRows - 1;
    if (first < 0) first = last;
  }
  if (first == firstVisible && last == lastVisible) return;
  firstVisible = first;
  lastVisible = last;
  if (target) target->tryHandle(this, FXSEL(SEL_VISIBLE_ROWS_CHANGED, message), nullptr);
}

// Scrolls by the least that shows the row. With 200 pixels below the header and pos_y 0, a row at
// 300 of height 17 sets pos_y to 200 - 300 - 17 = -117; a row at 34 with pos_y -100 sets it to
// -34. A row already in view leaves the position as it is.
void FXXTable::makeRowVisible(int row) {
  if (row < 0 || row >= numRows || !xid) return;
  applyRowLayout();
  FXint top = heights->top(row), h = heights->get(row);
  FXint view = viewport_h - header->getDefaultHeight();
  FXint py = pos_y;
  if (top + py < 0)
    py = -top;
  else if (top + h + py > view)
    py = view - top - h;
  if (py != pos_y) setPosition(pos_x, py);
}

// ---- descriptors ----

FXXTable::RowInfo *FXXTable::rowInfo(int row) {
  // Builds the row's descriptor on first use and keeps it; row must be between 0 and numRows - 1.
  // The cache owns the result, which lasts until the row is released, so callers should not hold
  // it across a release.
  if (rowInfos[row]) return rowInfos[row];
  auto *ri = new RowInfo;
  int n = getNumberOfColumns();
  ri->cells.resize(n, nullptr);
  for (int c = 0; c < n; c++) {
    ri->cells[c] = getColumnInfo(row, c);
    if (ri->cells[c]) ri->lines = std::max(ri->lines, ri->cells[c]->getLines());
  }
  // The tallest cell sets the row's line count within the limit: a cell of 3 lines under a limit
  // of 2 gives a row of two lines.
  ri->lines = std::clamp(ri->lines, 1, maxLines);
  rowInfos[row] = ri;
  // cachedRows lists the filled entries of rowInfos, so releasing and trimming need not walk all
  // rows.
  cachedRows.push_back(row);
  // A height that changes here moves the rows below, so positions read before this call may be out
  // of date.
  heights->set(row, heightOfLines(ri->lines));
  return ri;
}

// Hands the cells back through releaseColumnInfo, the counterpart of getColumnInfo. The row's
// height stays as measured, so nothing moves when a descriptor is dropped; a row without one is
// left alone.
void FXXTable::releaseRow(int row) {
  RowInfo *ri = rowInfos[row];
  if (!ri) return;
  rowInfos[row] = nullptr;
  for (ColumnInfo *ci : ri->cells)
    if (ci) releaseColumnInfo(ci);
  delete ri;
  auto it = std::find(cachedRows.begin(), cachedRows.end(), row);
  if (it != cachedRows.end()) cachedRows.erase(it);
}

void FXXTable::releaseAllRowInfos() {
  std::vector<int> rows;
  // With the list taken out first, the search in releaseRow runs over an empty list, so the work
  // grows with the number of cached rows and not with its square.
  rows.swap(cachedRows);
  for (int r : rows) {
    cachedRows.clear();
    if (r < static_cast<int>(rowInfos.size())) releaseRow(r);
  }
  cachedRows.clear();
}

// Trims only when the cache is well above what it keeps, so that not each paint pays for it. With
// 30 visible rows nothing happens up to 60 + 128 = 188 entries; beyond that, rows within 64 of the
// view stay, at most 158.
void FXXTable::trimCache() {
  int visible = std::max(0, lastVisible - firstVisible + 1);
  if (static_cast<int>(cachedRows.size()) <= 2 * visible + 2 * kCacheMargin) return;
  std::vector<int> keep;
  std::vector<int> drop;
  for (int r : cachedRows)
    (r >= firstVisible - kCacheMargin && r <= lastVisible + kCacheMargin ? keep : drop).push_back(r);
  // The rows to drop are collected beforehand because releaseRow erases from cachedRows, which
  // must not happen while looping over it.
  for (int r : drop) releaseRow(r);
}

// Drops the descriptor so that the next use asks getColumnInfo again. It does not request a
// repaint; updateRow does that.
void FXXTable::modifiedRowInfo(int row) {
  if (row >= 0 && row < numRows) releaseRow(row);
}

void FXXTable::updateRow(int row) {
  // Rows outside the table are ignored, so callers can pass a current row of -1.
  if (row < 0 || row >= numRows || !xid) return;
  update(0, rowY(row), width, rowHeight(row));
}

// Forces a full reset of the row heights and a new column fit, both done in the next layout and
// not here.
void FXXTable::rebuild() {
  layoutFirstRow = 0;
  relayoutRows = true;
  relayoutColumns = true;
  fitPending = true;
  recalc();
  update();
}

// ---- the subclass's hooks (defaults) ----

void FXXTable::setNumberOfRows(int rows) {
  // The edit is dropped first, while its row still exists.
  if (editor) cancelInput(false);
  releaseAllRowInfos();
  numRows = std::max(0, rows);
  // Every entry is empty after the release; rows that stay keep their heights, so a table
  // filled one row at a time costs only the rows added.
  rowInfos.resize(numRows, nullptr);
  heights->resize(numRows, heightOfLines(1));
  // The heights are right already, so a layout still pending has no rows to reset.
  layoutFirstRow = numRows;
  fitPending = true;
  selection.clip(numRows);
  // Shrinking moves the current row up to the new last one, or to -1 when no rows are left,
  // without a message to the target. An anchor that is gone is forgotten, so the next Shift+click
  // starts a new selection.
  if (currentRow >= numRows) currentRow = numRows - 1;
  if (anchorRow >= numRows) anchorRow = -1;
  recalc();
  update();
}

// Descriptors hold one cell per column, so the existing ones no longer match and are released. The
// width is stored in the item's data as well, as the column's base width; MAYBE shows no arrow.
void FXXTable::addColumn(const FXString &headerText, int width) {
  releaseAllRowInfos();
  header->appendItem(headerText, nullptr, width, reinterpret_cast<void *>(static_cast<FXival>(width)));
  header->setArrowDir(header->getNumItems() - 1, MAYBE);
  relayoutColumns = true;
  fitPending = true;
  recalc();
}

void FXXTable::sortByColumn(int, bool) {}

void FXXTable::clearItems() {
  if (editor) cancelInput(false);
  releaseAllRowInfos();
  numRows = 0;
  rowInfos.clear();
  heights->reset(0, heightOfLines(1));
  header->clearItems();
  selection.clear();
  currentRow = currentCol = anchorRow = -1;
  recalc();
  update();
}

// A null descriptor stands for an empty cell: it is painted as background and grid only and takes
// no part in measuring.
FXXTable::ColumnInfo *FXXTable::getColumnInfo(int, int) { return nullptr; }

void FXXTable::releaseColumnInfo(ColumnInfo *info) { delete info; }

// Null means the cell cannot be edited; startInput then returns false.
FXWindow *FXXTable::getEditor(int, int) { return nullptr; }

void FXXTable::setFromEditor(ColumnInfo *, FXWindow *) {}

// The editor may still be in its own handler (its SEL_COMMAND led here), so it is hidden
// now and deleted once the event is over.
void FXXTable::releaseEditor(int, int, FXWindow *w) {
  if (!w) return;
  w->hide();
  // The list is emptied by the chore, the next paint or the next startInput, whichever comes
  // first.
  pendingEditors.push_back(w);
  getApp()->addChore(this, ID_DELETE_EDITORS);
}

// ---- state ----

void FXXTable::setCurrentItem(int row, int col, bool notify) {
  // Out-of-range values are clamped and not refused: row 99 of 10 becomes 9. An unchanged cell
  // returns early, without scrolling or a message.
  row = clampRow(row, numRows);
  col = getNumberOfColumns() ? std::clamp(col, 0, getNumberOfColumns() - 1) : -1;
  if (row == currentRow && col == currentCol) return;
  int old = currentRow;
  currentRow = row;
  currentCol = col;
  // Both rows are repainted because the focus rectangle leaves one and enters the other.
  updateRow(old);
  updateRow(row);
  makeRowVisible(row);
  if (notify && target)
    target->tryHandle(this, FXSEL(SEL_CHANGED, message), reinterpret_cast<void *>(static_cast<FXival>(row)));
}

// Adds to the selection and does not replace it. The ends may come in either order: 7 and 3 in a
// table of 6 rows select 3 to 5, and the message carries the first end after clamping, 5.
void FXXTable::selectRows(int first, int last, bool notify) {
  if (numRows == 0) return;
  first = clampRow(first, numRows);
  last = clampRow(last, numRows);
  selection.addRows(std::min(first, last), std::max(first, last));
  update();
  if (notify && target)
    target->tryHandle(this, FXSEL(SEL_SELECTED, message), reinterpret_cast<void *>(static_cast<FXival>(first)));
}

void FXXTable::deselectAll(bool notify) {
  if (selection.isEmpty()) return;
  selection.clear();
  update();
  if (notify && target) target->tryHandle(this, FXSEL(SEL_DESELECTED, message), nullptr);
}

FXColor FXXTable::getCellBackColor(int row, int col) const { return cellBack[row & 1][col & 1]; }

void FXXTable::setCellBackColor(int rowParity, int colParity, FXColor color) {
  cellBack[rowParity & 1][colParity & 1] = color;
  update();
}

void FXXTable::setMarkColor(int mark, FXColor color) {
  for (int p = 0; p < 2; p++)
    for (int s = 0; s < 2; s++) setMarkColor(mark, color, p, s);
}

// Marks run from 0 to 3 and others are ignored; for the two parities just the lowest bit counts.
void FXXTable::setMarkColor(int mark, FXColor color, int rowParity, int state) {
  if (mark < 0 || mark > 3) return;
  markColors[mark][rowParity & 1][state & 1] = color;
}

FXColor FXXTable::getMarkColor(int mark, int rowParity, int state) const {
  if (mark < 0 || mark > 3) return 0;
  return markColors[mark][rowParity & 1][state & 1];
}

// Sets the most text lines a row may take. The minimum of 1 keeps the bounds in rowInfo in order,
// and the rebuild is needed because existing heights were made under the old limit.
void FXXTable::setIntOption(int lines) {
  maxLines = std::max(1, lines);
  rebuild();
}

void FXXTable::setAutoResize(bool on) {
  autoResize = on;
  relayoutColumns = true;
  recalc();
}

// ---- header ----

int FXXTable::getNumHeaders() const { return getNumberOfColumns(); }

int FXXTable::getHeaderSize(int col) const {
  return col >= 0 && col < getNumberOfColumns() ? header->getItemSize(col) : 0;
}

void FXXTable::setHeaderSize(int col, int size) {
  if (col < 0 || col >= getNumberOfColumns()) return;
  header->setItemSize(col, size);
  // Stored as the base width too; otherwise the next stretch or fit would go back to the old one.
  header->setItemData(col, reinterpret_cast<void *>(static_cast<FXival>(size)));
  relayoutColumns = true;
  recalc();
  update();
}

int FXXTable::getHeaderArrowDir(int col) const { return widgora::headerArrowDir(header, col); }

void FXXTable::setHeaderArrowDir(int col, int dir) { widgora::setHeaderArrowDir(header, col, dir); }

// Sorts again by the column whose arrow is set, for instance after new data; without such a column
// nothing happens.
void FXXTable::sort() {
  FXint dir;
  FXint col = widgora::sortedColumn(header, dir);
  if (col >= 0) sortByColumn(col, dir == 1);
}

// A click on a header cycles its arrow, clears the others and sorts.
long FXXTable::onHeaderClicked(FXObject *, FXSelector, void *ptr) {
  int col = static_cast<int>(reinterpret_cast<FXival>(ptr));
  if (col < 0 || col >= getNumberOfColumns()) return 1;
  // The edit is stored before sorting because it is tied to a row index, which may stand for other
  // data afterwards.
  if (editor) acceptInput(true);
  sortByColumn(col, widgora::cycleHeaderArrow(header, col) == 1);
  update();
  return 1;
}

// Takes the dragged width over as the column's base width, so that stretching does not undo it.
long FXXTable::onHeaderChanged(FXObject *, FXSelector, void *ptr) {
  int col = static_cast<int>(reinterpret_cast<FXival>(ptr));
  if (col >= 0 && col < getNumberOfColumns())
    header->setItemData(col, reinterpret_cast<void *>(static_cast<FXival>(header->getItemSize(col))));
  columnsKept = true;  // the user sized a column
  recalc();
  update();
  return 1;
}

// ---- painting ----

long FXXTable::onPaint(FXObject *, FXSelector, void *ptr) {
  auto *ev = static_cast<FXEvent *>(ptr);
  if (!pendingEditors.empty()) onDeleteEditors(this, 0, nullptr);
  applyRowLayout();
  FXDCWindow dc(this, ev);
  const FXint hh = header->getDefaultHeight();
  const int ncols = getNumberOfColumns();
  FXint bottom = ev->rect.y + ev->rect.h;
  int first = rowAtY(std::max<FXint>(ev->rect.y, hh));
  // Remembered to notice at the end whether building descriptors changed the content height.
  FXint before = heights->total();
  if (first >= 0) {
    // Descriptors first: they may change row heights below the first row.
    for (int r = first; r < numRows && rowY(r) < bottom; r++) rowInfo(r);
    for (int r = first; r < numRows; r++) {
      FXint y = rowY(r), h = rowHeight(r);
      if (y >= bottom) break;
      RowInfo *ri = rowInfo(r);
      bool sel = selection.isRowSelected(r);
      for (int c = 0; c < ncols; c++) {
        FXint x = header->getItemOffset(c), w = header->getItemSize(c);
        if (x + w <= ev->rect.x || x >= ev->rect.x + ev->rect.w) continue;
        ColumnInfo *ci = ri->cells[c];
        // The selection colour wins, then the cell's own colour, then the colour by parity. 0
        // means the cell sets none; opaque black made with FXRGB is not 0, because its alpha is
        // set.
        FXColor bg = sel ? selbackColor : (ci && ci->getBackColor() ? ci->getBackColor() : getCellBackColor(r, c));
        dc.setForeground(bg);
        dc.fillRectangle(x, y, w, h);
        if (ci) {
          // The clip leaves out the last column and row of pixels, where the grid lines go.
          dc.setClipRectangle(FXRectangle(x, y, w - 1, h - 1));
          ci->draw(dc, x + kCellPadX, y + kCellPadY, w - 2 * kCellPadX, h - 2 * kCellPadY - 1,
                   sel ? seltextColor : textColor);
          dc.clearClipRectangle();
        }
        dc.setForeground(gridColor);
        dc.drawLine(x + w - 1, y, x + w - 1, y + h - 1);
        dc.drawLine(x, y + h - 1, x + w - 1, y + h - 1);
        if (r == currentRow && c == currentCol && hasFocus()) {
          dc.setForeground(textColor);
          dc.drawFocusRectangle(x + 1, y + 1, w - 3, h - 3);
        }
      }
    }
  }
  // The area right of the columns and below the last row.
  FXint right = pos_x + header->getTotalSize();
  // The end of the last row can lie under the header when the table is scrolled, hence the limits
  // to hh below.
  FXint end = numRows ? rowY(numRows - 1) + rowHeight(numRows - 1) : hh;
  dc.setForeground(backColor);
  if (right < width) dc.fillRectangle(right, hh, width - right, height - hh);
  if (end < height) dc.fillRectangle(0, std::max(end, hh), width, height - std::max(end, hh));
  // New heights change the scroll range. recalc only marks the layout as due, so this paint
  // finishes with the positions it has.
  if (heights->total() != before) recalc();
  // Comes after the drawing, which still uses the descriptors.
  trimCache();
  return 1;
}

// ---- mouse and keys ----

long FXXTable::onLeftBtnPress(FXObject *, FXSelector, void *ptr) {
  auto *ev = static_cast<FXEvent *>(ptr);
  flags &= ~FLAG_TIP;
  // The focus is taken before the target sees the click, so the table has it even if the target
  // handles the rest.
  handle(this, FXSEL(SEL_FOCUS_SELF, 0), ptr);
  if (!isEnabled()) return 0;
  if (target && target->tryHandle(this, FXSEL(SEL_LEFTBUTTONPRESS, message), ptr)) return 1;
  // Storing the edit can change rows through the target, so the clicked row is looked up
  // afterwards.
  if (editor) acceptInput(true);
  int row = rowAtY(ev->win_y), col = colAtX(ev->win_x);
  if (row < 0) return 1;
  // Shift selects from the anchor and leaves the anchor in place: with anchor 2, a click on 6
  // selects 2 to 6 and a following one on 1 selects 1 to 2. Control toggles one row and moves the
  // anchor there.
  if ((ev->state & SHIFTMASK) && anchorRow >= 0) {
    selection.clear();
    selection.addRows(std::min(anchorRow, row), std::max(anchorRow, row));
  } else if (ev->state & CONTROLMASK) {
    if (selection.isRowSelected(row))
      selection.removeRows(row, row);
    else
      selection.addRows(row, row);
    anchorRow = row;
  } else {
    selection.clear();
    selection.addRows(row, row);
    anchorRow = row;
  }
  update();
  // Comes after the selection change, so a target that handles SEL_CHANGED already sees the new
  // selection.
  setCurrentItem(row, col, true);
  if (target) target->tryHandle(this, FXSEL(SEL_SELECTED, message), reinterpret_cast<void *>(static_cast<FXival>(row)));
  if (ev->click_count == 2) {
    if (target)
      target->tryHandle(this, FXSEL(SEL_DOUBLECLICKED, message), reinterpret_cast<void *>(static_cast<FXival>(row)));
    startInput(row, col);
  }
  return 1;
}

long FXXTable::onLeftBtnRelease(FXObject *, FXSelector, void *ptr) {
  if (target && target->tryHandle(this, FXSEL(SEL_LEFTBUTTONRELEASE, message), ptr)) return 1;
  return 1;
}

long FXXTable::onRightBtnPress(FXObject *, FXSelector, void *ptr) {
  auto *ev = static_cast<FXEvent *>(ptr);
  handle(this, FXSEL(SEL_FOCUS_SELF, 0), ptr);
  if (target && target->tryHandle(this, FXSEL(SEL_RIGHTBUTTONPRESS, message), ptr)) return 1;
  int row = rowAtY(ev->win_y);
  // A click inside the selection keeps it, so that a context menu can act on all selected rows; a
  // click outside selects the row under the pointer instead.
  if (row >= 0 && !selection.isRowSelected(row)) {
    selection.clear();
    selection.addRows(row, row);
    anchorRow = row;
    setCurrentItem(row, colAtX(ev->win_x), true);
    update();
  }
  return 1;
}

// Forwarded to the target, which opens its context menu.
long FXXTable::onRightBtnRelease(FXObject *, FXSelector, void *ptr) {
  if (target) target->tryHandle(this, FXSEL(SEL_RIGHTBUTTONRELEASE, message), ptr);
  return 1;
}

// The order decides who gets a key: an open editor first, then the target, then Tab, and last the
// table's own keys. A result of 0 leaves the key to the toolkit, which is how Tab moves the focus
// out of the table.
long FXXTable::onKeyPress(FXObject *sender, FXSelector sel, void *ptr) {
  auto *ev = static_cast<FXEvent *>(ptr);
  flags &= ~FLAG_TIP;
  if (!isEnabled()) return 0;
  if (editor) return editorKey(sender, sel, ev);
  if (target && target->tryHandle(this, FXSEL(SEL_KEYPRESS, message), ptr)) return 1;
  if (isTabKey(ev) && !(ev->state & (CONTROLMASK | ALTMASK | METAMASK))) return tabToCell(isBackTab(ev)) ? 1 : 0;
  int row = currentRow;
  // One less than the rows in view, so a page keeps one row of context: 10 to 29 moves by 19.
  int page = std::max(1, lastVisible - firstVisible);
  switch (ev->code) {
  case KEY_Up:
  case KEY_KP_Up: row--; break;
  case KEY_Down:
  case KEY_KP_Down: row++; break;
  case KEY_Page_Up:
  case KEY_KP_Page_Up: row -= page; break;
  case KEY_Page_Down:
  case KEY_KP_Page_Down: row += page; break;
  case KEY_Home:
  case KEY_KP_Home: row = 0; break;
  case KEY_End:
  case KEY_KP_End: row = numRows - 1; break;
  case KEY_Left:
  case KEY_KP_Left:
  case KEY_Right:
  case KEY_KP_Right: {
    const int ncols = getNumberOfColumns();
    if (currentRow < 0 || ncols == 0) return 1;
    const bool right = ev->code == KEY_Right || ev->code == KEY_KP_Right;
    const int col = std::clamp(std::max(currentCol, 0) + (right ? 1 : -1), 0, ncols - 1);
    setCurrentItem(currentRow, col, true);
    makeColumnVisible(col);
    update();
    return 1;
  }
  case KEY_Return:
  case KEY_KP_Enter:
  case KEY_F2:
    if (currentRow >= 0) startInput(currentRow, std::max(currentCol, 0));
    return 1;
  default: return typeIntoCell(ev) ? 1 : 0;
  }
  // Also covers a table without a current row: Down goes from -1 to 0, and Up from -2 is clamped
  // to 0.
  row = clampRow(row, numRows);
  if (row < 0) return 1;
  if ((ev->state & SHIFTMASK) && anchorRow >= 0) {
    selection.clear();
    selection.addRows(std::min(anchorRow, row), std::max(anchorRow, row));
  } else {
    selection.clear();
    selection.addRows(row, row);
    anchorRow = row;
  }
  update();
  setCurrentItem(row, std::max(currentCol, 0), true);
  return 1;
}

// Keys while a cell is edited: the focused editor gets them first, as in the toolkit's own
// table; of those it leaves, Escape closes it, Return accepts it, and Tab accepts it and
// goes on to move the focus. Nothing else reaches the table's own keys or its target.
long FXXTable::editorKey(FXObject *sender, FXSelector sel, FXEvent *ev) {
  // Tab is the table's before the editor's: a composite editor would pass it to its own
  // parts (a picker's arrow), and the edit would end without its text.
  if (isTabKey(ev)) {
    tabFromEditor(isBackTab(ev));
    return 1;
  }
  if (FXWindow *focused = getFocus())
    if (focused->handle(sender, sel, ev)) return 1;
  if (!editor) return 1;  // the editor's own key ended the edit
  switch (ev->code) {
  case KEY_Escape:
  case KEY_Cancel: cancelInput(true); return 1;
  case KEY_Return:
  case KEY_KP_Enter: acceptInput(true); return 1;
  default: return 0;
  }
}

void FXXTable::tabFromEditor(bool back) {
  // Copied first because ending the edit resets editRow and editCol to -1. The column count is
  // read after it, since the target may change the table in between.
  int row = editRow, col = editCol;
  acceptInput(true);
  const int ncols = getNumberOfColumns();
  if (ncols == 0 || numRows == 0) return;
  stepCell(row, col, back, ncols);
  moveToCell(clampRow(row, numRows), col);
}

// Tab on a current cell without editor goes on to the next cell (Shift+Tab to the one
// before), row after row, as from an open editor; only from the last cell (the first) does
// it leave the table → whether it moved.
bool FXXTable::tabToCell(bool back) {
  const int ncols = getNumberOfColumns();
  if (ncols == 0 || numRows == 0 || currentRow < 0) return false;
  int row = currentRow, col = std::max(currentCol, 0);
  stepCell(row, col, back, ncols);
  if (row < 0 || row >= numRows) return false;
  moveToCell(row, col);
  return true;
}

void FXXTable::moveToCell(int row, int col) {
  // Within the same row the selection stays, so Tab does not collapse a selection of several rows.
  if (row != currentRow) {
    selection.clear();
    selection.addRows(row, row);
    anchorRow = row;
  }
  setCurrentItem(row, col, true);
  // setCurrentItem skips scrolling when the cell is unchanged, so the cell is brought into view
  // here as well.
  makeRowVisible(row);
  makeColumnVisible(col);
  update();
}

// A text field to type into: the focused one inside the editor, else its first one.
static FXTextField *typingField(FXWindow *w) {
  FXWindow *leaf = w;
  while (leaf->getFocus()) leaf = leaf->getFocus();
  if (auto *field = dynamic_cast<FXTextField *>(leaf)) return field;
  if (auto *field = dynamic_cast<FXTextField *>(w)) return field;
  for (FXWindow *c = w->getFirst(); c; c = c->getNext())
    if (FXTextField *field = typingField(c)) return field;
  return nullptr;
}

bool FXXTable::typeIntoCell(FXEvent *ev) {
  // Control characters and Delete do not start an edit. The cast keeps the bytes of non-ASCII
  // UTF-8 characters from being negative and so failing the test against 0x20.
  if (ev->text.empty() || static_cast<unsigned char>(ev->text[0]) < 0x20 || ev->text[0] == 0x7f) return false;
  if (ev->state & (CONTROLMASK | ALTMASK | METAMASK)) return false;
  if (currentRow < 0 || !startInput(currentRow, std::max(currentCol, 0))) return false;
  FXTextField *field = typingField(editor);
  // The editor is open by now, so the key counts as used even if there is nothing to type into.
  if (field == nullptr || !field->isEditable()) return true;
  // The typed character replaces what the cell showed.
  field->selectAll();
  field->handle(this, FXSEL(SEL_KEYPRESS, 0), ev);
  return true;
}

void FXXTable::makeColumnVisible(int col) {
  if (col < 0 || col >= getNumberOfColumns()) return;
  // The offset is a window coordinate. With a viewport of 300, a column at 250 of width 100
  // scrolls by min(250, 50) = 50. One at 100 of width 400 scrolls by 100, not 200, so a column
  // wider than the view shows its left edge.
  const FXint x = header->getItemOffset(col), w = header->getItemSize(col);
  if (x < 0)
    setPosition(pos_x - x, pos_y);
  else if (x + w > viewport_w)
    setPosition(pos_x - std::min(x, x + w - viewport_w), pos_y);
}

long FXXTable::onFocusIn(FXObject *sender, FXSelector sel, void *ptr) {
  FXScrollArea::onFocusIn(sender, sel, ptr);
  // The focus rectangle is drawn only while the table has the focus, so the current row is
  // repainted here and in onFocusOut.
  updateRow(currentRow);
  return 1;
}

long FXXTable::onFocusOut(FXObject *sender, FXSelector sel, void *ptr) {
  FXScrollArea::onFocusOut(sender, sel, ptr);
  updateRow(currentRow);
  return 1;
}

// ---- editing ----

void FXXTable::placeEditor() {
  // Run after each layout and scroll so that the editor follows its cell. It may be taller than
  // the row, as a field with a frame needs more than a line of text.
  if (!editor || editRow < 0 || editRow >= numRows) return;
  FXint x, y, w, h;
  cellRect(editRow, editCol, x, y, w, h);
  editor->position(x, y, w, std::max(h, editor->getDefaultHeight()));
}

bool FXXTable::startInput(int row, int col) {
  if (row < 0 || row >= numRows || col < 0 || col >= getNumberOfColumns()) return false;
  if (editor) acceptInput(true);
  if (!pendingEditors.empty()) onDeleteEditors(this, 0, nullptr);
  // Scrolled before the editor is requested and placed, so that it opens at the cell's final
  // position.
  makeRowVisible(row);
  FXWindow *w = getEditor(row, col);
  if (!w) return false;
  editor = w;
  editRow = row;
  editCol = col;
  // A table not yet created leaves the editor uncreated as well; it is created and gets the focus
  // only once the table has a window.
  if (xid) editor->create();
  placeEditor();
  editor->show();
  editor->raise();
  if (xid) editor->setFocus();
  return true;
}

void FXXTable::finishInput(bool accept, bool notify) {
  // Ending an edit calls hooks and the target and hides the editor, any of which may try to end it
  // again; the flag turns such a call into nothing.
  if (!editor || finishing) return;
  finishing = true;
  // The focus comes back to the table only from its own editor: an edit that ends because the
  // user works elsewhere (a filter field that reloads the rows) leaves the focus there.
  const bool hadFocus = focusInside();
  FXWindow *w = editor;
  int row = editRow, col = editCol;
  // Cleared before the hooks and the target run, so they see a table without an open edit; the
  // local copies carry on.
  editor = nullptr;
  editRow = editCol = -1;
  // A descriptor requested just for this edit, not the cached one: the editor's value goes into
  // it, the target sees it, and it is released last. When cancelled, or for a cell without a
  // descriptor, nothing is stored or reported.
  ColumnInfo *info = accept ? getColumnInfo(row, col) : nullptr;
  if (info) setFromEditor(info, w);
  releaseEditor(row, col, w);
  if (info && notify && target) target->tryHandle(this, FXSEL(SEL_REPLACED, message), info);
  if (info) releaseColumnInfo(info);
  finishing = false;
  if (xid && hadFocus) setFocus();
  update();
}

// Follows the chain of focused children down from the shell; the table is on it when it or a
// window inside it has the focus. finishInput must ask before the editor is hidden, as hiding can
// take the focus away.
bool FXXTable::focusInside() const {
  const FXWindow *shell = getShell();
  for (const FXWindow *f = shell ? shell->getFocus() : nullptr; f; f = f->getFocus())
    if (f == this) return true;
  return false;
}

void FXXTable::acceptInput(bool notify) { finishInput(true, notify); }

void FXXTable::cancelInput(bool notify) { finishInput(false, notify); }

// Here Tab just accepts the edit; moving on to the next cell is done by tabFromEditor.
long FXXTable::onEditorKeyPress(FXObject *sender, FXSelector, void *ptr) {
  auto *ev = static_cast<FXEvent *>(ptr);
  switch (ev->code) {
  case KEY_Escape: cancelInput(true); return 1;
  case KEY_Return:
  case KEY_KP_Enter:
  case KEY_Tab: acceptInput(true); return 1;
  default: return 0;  // the editor handles the key itself
  }
}

// The release of a key whose press ends an edit (Escape, Return, Enter, Tab) is the table's
// as well: neither the editor nor the windows around it (the table's target, a dialog) get
// half a key stroke, also when the press opened the editor. Other releases go to the editor.
long FXXTable::onEditorKeyRelease(FXObject *, FXSelector, void *ptr) {
  switch (static_cast<FXEvent *>(ptr)->code) {
  case KEY_Escape:
  case KEY_Return:
  case KEY_KP_Enter:
  case KEY_Tab: return 1;
  default: return 0;
  }
}

long FXXTable::onDeleteEditors(FXObject *, FXSelector, void *) {
  // onPaint and startInput also call this directly, so a chore that is still waiting is cancelled.
  getApp()->removeChore(this, ID_DELETE_EDITORS);
  std::vector<FXWindow *> done;
  // Emptied before the deletes, so a call that comes in while a window is destroyed finds nothing
  // to delete twice.
  done.swap(pendingEditors);
  for (FXWindow *w : done) delete w;
  return 1;
}
