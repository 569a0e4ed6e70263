/*
 * Implements a tree list whose rows are made of typed cells that draw and compare themselves. A
 * row owns its cells and draws them into the boxes given by the header's offsets and sizes.
 * Clicking a header changes its arrow, and sorting then reads column and direction back from the
 * arrows, so the header is the only place where the sort setting is kept. The comparison function
 * gets both through file-level variables, which have to be set before the toolkit's sort starts.
 */
#include <widgora/basetree.h>

#include <algorithm>

#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <widgora/iconcell.h>

#include "header_arrows.h"
#include "tree_spacing.h"

namespace {

// Column and direction of the running sort (the toolkit's sort function takes no context;
// the GUI has one thread).
FXint sortColumn = 0;
bool sortUp = true;

// Rows of another item class compare as equal. A row lacking the sort cell comes before one that
// has it: with sortColumn 2, a row of one cell against a row of three gives -1, turned into 1 when
// sorting downwards.
FXint compareItems(const FXFoldingItem *a, const FXFoldingItem *b) {
  auto *ia = dynamic_cast<const FXXBaseTreeItem *>(a);
  auto *ib = dynamic_cast<const FXXBaseTreeItem *>(b);
  if (!ia || !ib) return 0;
  FXXBaseTreeColumn *ca = ia->getColumn(sortColumn), *cb = ib->getColumn(sortColumn);
  int r = 0;
  if (ca && cb)
    r = ca->compareTo(cb);
  else if (ca || cb)
    r = ca ? 1 : -1;
  return sortUp ? r : -r;
}
}  // namespace

FXIMPLEMENT(FXXFoldingItem, FXFoldingItem, nullptr, 0)

FXXBaseTreeColumn::~FXXBaseTreeColumn() = default;

void FXXBaseTreeColumn::layoutForWidth(const FXXBaseTree *, FXint) {}

void FXXBaseTreeColumn::draw(const FXXBaseTree *, const FXXBaseTreeItem *, FXDC &, FXint, FXint, FXint, FXint) {}

// A cell class that doesn't bring its own comparison leaves its rows equal, so sorting by that
// column sets no order between them.
int FXXBaseTreeColumn::compareTo(const FXXBaseTreeColumn *) const { return 0; }

void FXXBaseTreeColumn::drawText(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y,
                                 FXint w, FXint h, const FXString &text) const {
  if (text.empty()) return;
  FXFont *font = tree->getFont();
  FXint tw = font->getTextWidth(text);
  // Numbers end at the right edge: with x 10, w 50 and a text 20 wide they start at 40. A text
  // wider than the cell starts left of x, and the clip rectangle set by the row's draw() cuts it
  // off.
  FXint tx = (opts & FXXBASETREECOLUMN_NUMBER) ? x + w - tw : x;
  // Centres the line and then goes down to the baseline: y 0, h 20, font height 14 and ascent 11
  // give 3 + 11 = 14.
  FXint ty = y + (h - font->getFontHeight()) / 2 + font->getFontAscent();
  // Selection outranks the cell's own colour, so that the text stays readable on the selection
  // background.
  FXColor color = item->isSelected()                     ? tree->getSelTextColor()
                  : (opts & FXXBASETREECOLUMN_OWN_COLOR) ? textColor
                                                         : tree->getTextColor();
  dc.setFont(font);
  dc.setForeground(color);
  dc.drawText(tx, ty, text);
  if (opts & FXXBASETREECOLUMN_BOLD) dc.drawText(tx + 1, ty, text);  // bold by a second pass
}

FXXTextColumn::FXXTextColumn(const char *t, FXuint o) : FXXBaseTreeColumn(o), text(t ? t : "") {}
FXXTextColumn::FXXTextColumn(const FXString &t, FXuint o) : FXXBaseTreeColumn(o), text(t) {}

void FXXTextColumn::draw(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w,
                         FXint h) {
  drawText(tree, item, dc, x, y, w, h, getText());
}

int FXXTextColumn::compareTo(const FXXBaseTreeColumn *other) const {
  auto *o = dynamic_cast<const FXXTextColumn *>(other);
  // The comparison ignores case; a cell of another class counts as equal.
  return o ? comparecase(getText(), o->getText()) : 0;
}

void FXXInt64Column::draw(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w,
                          FXint h) {
  FXString s;
  s.format("%lld", static_cast<long long>(value));
  drawText(tree, item, dc, x, y, w, h, s);
}

int FXXInt64Column::compareTo(const FXXBaseTreeColumn *other) const {
  auto *o = dynamic_cast<const FXXInt64Column *>(other);
  if (!o) return 0;
  // Compares instead of subtracting, since a 64-bit difference could overflow or lose its sign
  // when cut down to int.
  return value < o->value ? -1 : value > o->value ? 1 : 0;
}

FXXDateColumn::FXXDateColumn(const VELK_DATE *d, const char *tmpl, FXuint o) : FXXBaseTreeColumn(o) {
  if (!d) return;
  // The cell keeps its own copy for sorting and formats the text just once. If formatting fails
  // the text stays empty, but the date still takes part in sorting.
  date.reset(VELK_Date_dup(d));
  velk::BufferPtr buf = velk::newBuffer(32);
  if (VELK_Date_toStringWithTemplate(date.get(), tmpl ? tmpl : "YYYY/MM/DD", buf.get()) >= 0)
    text = FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

FXXDateColumn::~FXXDateColumn() = default;

void FXXDateColumn::draw(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w,
                         FXint h) {
  drawText(tree, item, dc, x, y, w, h, text);
}

// Cells without a date come first.
int FXXDateColumn::compareTo(const FXXBaseTreeColumn *other) const {
  auto *o = dynamic_cast<const FXXDateColumn *>(other);
  if (!o) return 0;
  // Handles a missing date before VELK_Date_Compare sees it: a date against none gives 1 - 0 = 1,
  // none against none gives 0.
  if (!date || !o->date) return (date ? 1 : 0) - (o->date ? 1 : 0);
  return VELK_Date_Compare(date.get(), o->date.get());
}

FXIMPLEMENT(FXXBaseTreeItem, FXXFoldingItem, nullptr, 0)

FXXBaseTreeItem::FXXBaseTreeItem(FXint t, FXint i, void *ptr, FXIcon *oi, FXIcon *ci)
    : FXXFoldingItem(FXString(), oi, ci, ptr), type(t), id(i) {}

FXXBaseTreeItem::~FXXBaseTreeItem() {
  for (auto *c : columns) delete c;
}

void FXXBaseTreeItem::appendColumn(FXXBaseTreeColumn *col) {
  // A null cell leaves no gap: the next cell appended takes its column. Cells in the vector can
  // therefore be used without a null check.
  if (col) columns.push_back(col);
}

FXXBaseTreeColumn *FXXBaseTreeItem::getColumn(FXint i) const {
  return i >= 0 && i < static_cast<FXint>(columns.size()) ? columns[i] : nullptr;
}

FXint FXXBaseTreeItem::getHeight(const FXFoldingList *list) const {
  FXint h = list->getFont()->getFontHeight();
  FXIcon *icon = isOpened() ? openIcon : closedIcon;
  if (icon) h = std::max(h, icon->getHeight());
  for (auto *c : columns) h = std::max(h, c->getHeight());
  return h + 4;
}

// Only for items of an FXXBaseTree, because the list is cast without a check.
void FXXBaseTreeItem::draw(const FXFoldingList *list, FXDC &dc, FXint x, FXint y, FXint, FXint h) const {
  auto *tree = static_cast<const FXXBaseTree *>(list);
  FXHeader *header = list->getHeader();
  FXint rowEnd = list->getXPosition() + header->getTotalSize();
  if (isSelected()) {
    dc.setForeground(list->getSelBackColor());
    // The fill starts at x, so the indentation with its lines and expander to the left keeps the
    // normal background.
    dc.fillRectangle(x, y, rowEnd - x, h);
  }
  FXint xx = x + 2;
  FXIcon *icon = isOpened() ? openIcon : closedIcon;
  if (icon) {
    widgora::drawIconWithin(dc, icon, xx, y, h, header->getItemOffset(0) + header->getItemSize(0));
    xx += icon->getWidth() + kIconSpace;
  }
  // With five header columns and a row of one cell, lastCell is 0 and that cell reaches to rowEnd.
  // With five cells the last one ends at its own column. A row without cells gives -1 and the loop
  // doesn't run.
  const FXint lastCell = getNumColumns() - 1;
  for (FXint col = 0; col < header->getNumItems() && col <= lastCell; col++) {
    FXint left = header->getItemOffset(col);  // the offset holds the scroll position
    // A row with fewer cells than columns (a group's name) lets its last cell take the rest.
    FXint right = col == lastCell && lastCell + 1 < header->getNumItems() ? rowEnd : left + header->getItemSize(col);
    // The first cell begins after the icon, but never left of its column.
    if (col == 0) left = std::max(left, xx);
    // Nothing would be left between the paddings, and a negative width must not reach the clip
    // rectangle.
    if (right - left <= 2 * kCellPad) continue;
    dc.setClipRectangle(FXRectangle(left, y, right - left, h));
    getColumn(col)->draw(tree, this, dc, left + kCellPad, y, right - left - 2 * kCellPad, h);
    dc.clearClipRectangle();
  }
  if (hasFocus()) {
    dc.setForeground(list->getTextColor());
    dc.drawFocusRectangle(x + 1, y + 1, rowEnd - x - 2, h - 2);
  }
}

FXDEFMAP(FXXBaseTree) FXXBaseTreeMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXFoldingList::ID_HEADER_CHANGE, FXXBaseTree::onHeaderClicked),
};
FXIMPLEMENT(FXXBaseTree, FXXFoldingList, FXXBaseTreeMap, ARRAYNUMBER(FXXBaseTreeMap))

FXXBaseTree::FXXBaseTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXXFoldingList(p, tgt, sel, opts, x, y, w, h) {
  header->setHeaderStyle(HEADER_BUTTON | HEADER_RESIZE | HEADER_TRACKING);
}

FXXBaseTree::~FXXBaseTree() = default;

void FXXBaseTree::create() { FXXFoldingList::create(); }

void FXXBaseTree::cellWidths(const FXFoldingItem *item, FXint depth, std::vector<FXint> &widths) const {
  const auto *bi = dynamic_cast<const FXXBaseTreeItem *>(item);
  if (!bi) return FXXFoldingList::cellWidths(item, depth, widths);
  // Only columns the row has a cell for are set; the others keep the value the caller put in.
  const FXint numCols = std::min(static_cast<FXint>(widths.size()), bi->getNumColumns());
  for (FXint col = 0; col < numCols; col++) {
    const FXXBaseTreeColumn *cell = bi->getColumn(col);
    FXString text;
    if (const auto *t = dynamic_cast<const FXXTextColumn *>(cell)) text = t->getText();
    if (const auto *d = dynamic_cast<const FXXDateColumn *>(cell)) text = d->getText();
    // Bold text is drawn twice, one pixel apart.
    const FXint bold = cell && (cell->getOpts() & FXXBASETREECOLUMN_BOLD) ? 1 : 0;
    // An empty text takes no padding either. A bold text 40 wide needs 41 plus the padding on both
    // sides.
    FXint w = text.empty() ? 0 : font->getTextWidth(text) + bold + 2 * kCellPad;
    if (col == 0) {
      w += leadWidth(item, depth);
      if (FXIcon *icon = bi->isOpened() ? bi->getOpenIcon() : bi->getClosedIcon()) w += icon->getWidth() + kIconSpace;
    }
    widths[col] = w;
  }
}

void FXXBaseTree::appendHeader(const char *text, FXIcon *icon, FXint size) {
  header->appendItem(text ? text : "", icon, size);
  // MAYBE stands for no arrow, so a new column doesn't count as the sorted one.
  header->setArrowDir(header->getNumItems() - 1, MAYBE);
  recalc();
}

FXXBaseTreeItem *FXXBaseTree::getItemByTypeAndId(FXint type, FXint id) const {
  // getBelow() also goes into collapsed branches, so hidden rows are found too. If several rows
  // share type and id, the topmost is returned.
  for (FXFoldingItem *it = getFirstItem(); it; it = it->getBelow()) {
    auto *bi = dynamic_cast<FXXBaseTreeItem *>(it);
    if (bi && bi->getType() == type && bi->getId() == id) return bi;
  }
  return nullptr;
}

FXXBaseTreeItem *FXXBaseTree::getCurrentBaseTreeItem() const {
  return dynamic_cast<FXXBaseTreeItem *>(getCurrentItem());
}

void FXXBaseTree::expandItems() {
  for (FXFoldingItem *it = getFirstItem(); it; it = it->getBelow()) {
    if (it->getFirst()) {
      // FALSE keeps the target from being notified about each row. Opening the item as well
      // switches it to its open icon.
      expandTree(it, FALSE);
      openItem(it, FALSE);
    }
  }
}

void FXXBaseTree::sortByGuiSettings() {
  FXint dir;
  FXint col = widgora::sortedColumn(header, dir);
  if (col < 0) return;
  sortColumn = col;
  sortUp = dir == 1;
  // The list's own sort function is put back afterwards, so compareItems is in force just for this
  // call.
  FXFoldingListSortFunc old = getSortFunc();
  setSortFunc(compareItems);
  sortItems();  // every level
  setSortFunc(old);
}

void FXXBaseTree::setHeaderArrowDir(FXint col, FXint dir) { widgora::setHeaderArrowDir(header, col, dir); }

FXint FXXBaseTree::getHeaderArrowDir(FXint col) const { return widgora::headerArrowDir(header, col); }

// A click on a header cycles its arrow, clears the others and sorts.
long FXXBaseTree::onHeaderClicked(FXObject *, FXSelector, void *ptr) {
  // The message carries the column number in the pointer value itself, not in memory it points to.
  FXint col = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  if (col < 0 || col >= header->getNumItems()) return 1;
  // Has to come before the sort, which reads column and direction from the arrows.
  widgora::cycleHeaderArrow(header, col);
  sortByGuiSettings();
  return 1;
}
