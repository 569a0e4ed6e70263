/*
 * Implements a tree list whose rows hold all their columns in one tab-separated text, with an
 * optional check box in front. The row splits the text, works out each column's box from the
 * header and hands the piece to drawColumn; FXXHtmlTreeItem treats the pieces as markup instead of
 * plain text. Drawing, hit testing and width measuring each add up check box, icon and spacing on
 * their own, so a change to the layout has to be made in all three. The tree owns the markup fonts
 * its rows measure and draw with.
 */
#include <widgora/checktree.h>
#include <widgora/iconcell.h>

#include <algorithm>
#include <vector>

#include <widgora/markup.h>

#include "header_arrows.h"
#include "tree_spacing.h"

namespace {
// Side of the square check box in pixels. Drawing, row height, hit testing and column widths
// depend on it.
constexpr FXint kCheckSize = 13;
constexpr FXint kCheckSpace = 4;

// Segment col of a tab-separated text.
void segment(const FXString &text, FXint col, FXint &begin, FXint &len) {
  // For "a", "bc" and "d" joined by tabs, column 1 gives begin 2 and len 2. A column past the last
  // piece gives begin 6, the text's length, and len 0, so callers can still form a valid pointer
  // from it.
  begin = 0;
  for (FXint c = 0; c < col; c++) {
    FXint tab = text.find('\t', begin);
    if (tab < 0) {
      begin = text.length();
      len = 0;
      return;
    }
    begin = tab + 1;
  }
  FXint end = text.find('\t', begin);
  len = (end < 0 ? text.length() : end) - begin;
}
}  // namespace

FXIMPLEMENT(FXXCheckTreeItem, FXFoldingItem, nullptr, 0)

FXXCheckTreeItem::FXXCheckTreeItem(const FXString &text, FXIcon *oi, FXIcon *ci, void *ptr)
    : FXFoldingItem(text, oi, ci, ptr) {}

void FXXCheckTreeItem::columnBox(const FXFoldingList *list, FXint col, FXint itemX, FXint &x, FXint &w) {
  FXHeader *header = list->getHeader();
  // The header's offsets already hold the list's horizontal scroll position.
  FXint left = header->getItemOffset(col);
  FXint right = left + header->getItemSize(col);
  // In column 0 the box starts where the item's content does, if that is further right. The width
  // can turn negative: a column from 0 to 50 and itemX 70 give -20, which draw() skips.
  x = col == 0 ? std::max(itemX, left) : left;
  w = right - x;
}

FXColor FXXCheckTreeItem::cellTextColor(const FXFoldingList *list) const {
  // Selection comes before the item's own colours, in line with the background chosen in draw().
  if (isSelected()) return list->getSelTextColor();
  if (useColors) return textColor;
  return list->getTextColor();
}

FXint FXXCheckTreeItem::getHeight(const FXFoldingList *list) const {
  FXint h = list->getFont()->getFontHeight();
  // Both icons count, whichever is showing, so a row keeps its height when it is opened or closed.
  if (openIcon) h = std::max(h, openIcon->getHeight());
  if (closedIcon) h = std::max(h, closedIcon->getHeight());
  // A row is at least 13 + 4 = 17 high, so the check box fits even with a small font.
  return std::max(h, kCheckSize) + 4;
}

void FXXCheckTreeItem::draw(const FXFoldingList *list, FXDC &dc, FXint x, FXint y, FXint, FXint h) const {
  const auto *tree = static_cast<const FXXCheckTree *>(list);
  FXHeader *header = list->getHeader();
  // Without columns there is neither a row width nor a cell to draw.
  if (header->getNumItems() == 0) return;
  FXint rowLeft = list->getXPosition();
  FXint rowWidth = header->getTotalSize();
  if (isSelected() || useColors) {
    dc.setForeground(isSelected() ? list->getSelBackColor() : backColor);
    dc.fillRectangle(x, y, rowLeft + rowWidth - x, h);
  }
  FXint xx = x + 2;
  if (tree->hasCheckBoxes()) {
    FXint cy = y + (h - kCheckSize) / 2;
    dc.setForeground(FXRGB(255, 255, 255));
    dc.fillRectangle(xx, cy, kCheckSize, kCheckSize);
    dc.setForeground(FXRGB(120, 120, 120));
    // An outline covers one pixel more than the size given, so 12 matches the filled square of 13.
    dc.drawRectangle(xx, cy, kCheckSize - 1, kCheckSize - 1);
    if (checked) {
      dc.setForeground(FXRGB(30, 30, 30));
      // The tick is two strokes, each drawn again one pixel lower to make it thicker. The casts
      // are needed because FXSegment holds 16-bit values and braces don't allow narrowing.
      FXSegment tick[4] = {{FXshort(xx + 3), FXshort(cy + 6), FXshort(xx + 5), FXshort(cy + 9)},
                           {FXshort(xx + 5), FXshort(cy + 9), FXshort(xx + 9), FXshort(cy + 3)},
                           {FXshort(xx + 3), FXshort(cy + 7), FXshort(xx + 5), FXshort(cy + 10)},
                           {FXshort(xx + 5), FXshort(cy + 10), FXshort(xx + 9), FXshort(cy + 4)}};
      dc.drawLineSegments(tick, 4);
    }
    xx += kCheckSize + kCheckSpace;
  }
  FXIcon *icon = isOpened() ? openIcon : closedIcon;
  if (icon) {
    widgora::drawIconWithin(dc, icon, xx, y, h, header->getItemOffset(0) + header->getItemSize(0));
    xx += icon->getWidth() + kIconSpace;
  }
  // Kept in a local for the whole loop, because drawColumn gets pointers into its buffer.
  FXString text = getItemText(tree);
  for (FXint col = 0; col < header->getNumItems(); col++) {
    FXint cx, cw;
    // Column 0 begins after the check box and icon; for the other columns columnBox takes the
    // header's offset alone.
    columnBox(list, col, col == 0 ? xx : x, cx, cw);
    if (cw <= 2 * kCellPad) continue;
    FXint begin, len;
    segment(text, col, begin, len);
    dc.setClipRectangle(FXRectangle(cx, y, cw, h));
    drawColumn(tree, dc, col, cx + kCellPad, y, cw - 2 * kCellPad, h, text.text() + begin, len);
    dc.clearClipRectangle();
  }
  if (hasFocus()) {
    dc.setForeground(list->getTextColor());
    dc.drawFocusRectangle(x + 1, y + 1, rowLeft + rowWidth - x - 2, h - 2);
  }
}

void FXXCheckTreeItem::drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint, FXint x, FXint y, FXint w, FXint h,
                                  const FXchar *text, FXuint len) const {
  if (!len) return;
  FXFont *font = tree->getFont();
  // The piece isn't null-terminated, as the next column follows it in the same buffer, so its
  // length has to go along with the pointer.
  const std::string shown = widgora::fitText(font, std::string_view(text, len), w);
  dc.setFont(font);
  dc.setForeground(cellTextColor(tree));
  dc.drawText(x, y + (h - font->getFontHeight()) / 2 + font->getFontAscent(), shown.data(), FXuint(shown.size()));
}

void FXXCheckTreeItem::drawColumnRightJustified(const FXXCheckTree *tree, FXDC &dc, FXint, FXint x, FXint y, FXint w,
                                                FXint h, const FXchar *text, FXuint len) const {
  if (!len) return;
  FXFont *font = tree->getFont();
  const std::string shown = widgora::fitText(font, std::string_view(text, len), w);
  // Measured after fitting, so that what is really drawn ends at the right edge: x 100, w 60 and a
  // text 25 wide start at 135.
  FXint tw = font->getTextWidth(shown.data(), FXuint(shown.size()));
  dc.setFont(font);
  dc.setForeground(cellTextColor(tree));
  dc.drawText(x + w - tw, y + (h - font->getFontHeight()) / 2 + font->getFontAscent(), shown.data(),
              FXuint(shown.size()));
}

FXString FXXCheckTreeItem::getItemText(const FXXCheckTree *) const { return label; }

FXint FXXCheckTreeItem::getColumnContentWidth(const FXXCheckTree *tree, FXint, const FXchar *text, FXuint len) const {
  return len ? tree->getFont()->getTextWidth(text, len) : 0;
}

FXString FXXCheckTreeItem::getColumnTooltipText(FXint col) {
  FXint begin, len;
  // Reads the label itself and doesn't go through getItemText(), which draw() uses.
  segment(label, col, begin, len);
  return label.mid(begin, len);
}

// x and y are relative to the item; the check box comes first.
FXint FXXCheckTreeItem::hitItem(const FXFoldingList *list, FXint x, FXint y) const {
  const auto *tree = static_cast<const FXXCheckTree *>(list);
  FXint h = getHeight(list);
  if (y < 0 || y >= h) return 0;
  // Starts at 2 as draw() does. With check boxes the box covers 2 to 14 and the icon or text
  // begins at 2 + 13 + 4 = 19.
  FXint xx = 2;
  if (tree->hasCheckBoxes()) {
    if (x >= xx && x < xx + kCheckSize) return HIT_CHECKBOX;
    xx += kCheckSize + kCheckSpace;
  }
  FXIcon *icon = isOpened() ? openIcon : closedIcon;
  if (icon) {
    if (x >= xx && x < xx + icon->getWidth()) return 1;
    xx += icon->getWidth() + kIconSpace;
  }
  // The result is 1 for the icon, 2 for anything from the text's start on, and 0 for the gaps:
  // without an icon, x 16 lies between box and text and gives 0.
  return x >= xx ? 2 : 0;
}

FXIMPLEMENT(FXXHtmlTreeItem, FXXCheckTreeItem, nullptr, 0)

FXString FXXHtmlTreeItem::getColumnTooltipText(FXint col) {
  FXString cell = FXXCheckTreeItem::getColumnTooltipText(col);
  // An empty cell must stay empty: with the prefix, onQueryTip would take it for a tip worth
  // showing.
  return cell.empty() ? cell : "<html>" + cell;
}

FXint FXXHtmlTreeItem::getColumnContentWidth(const FXXCheckTree *tree, FXint, const FXchar *text, FXuint len) const {
  if (!len) return 0;
  // Parses with the same second argument as getHeight and drawColumn, so that what is measured
  // matches what is drawn.
  return widgora::measureMarkup(widgora::parseMarkup(std::string_view(text, len), 8), tree->getMarkupFonts()).w;
}

FXXHtmlTreeItem::FXXHtmlTreeItem(const FXString &text, FXIcon *oi, FXIcon *ci, void *ptr)
    : FXXCheckTreeItem(text, oi, ci, ptr) {}

FXint FXXHtmlTreeItem::getHeight(const FXFoldingList *list) const {
  const auto *tree = static_cast<const FXXCheckTree *>(list);
  FXString text = getItemText(tree);
  FXint h = FXXCheckTreeItem::getHeight(list);
  FXint begin = 0;
  // With no header columns yet, the first piece still counts towards the height.
  for (FXint col = 0; col < std::max(1, list->getHeader()->getNumItems()); col++) {
    FXint b, len;
    segment(text, col, b, len);
    (void)begin;
    auto m = widgora::parseMarkup(std::string_view(text.text() + b, len), 8);
    // The tallest cell decides, with the same 4 pixels added as for a plain row; the plain height
    // is the minimum.
    h = std::max(h, widgora::measureMarkup(m, tree->getMarkupFonts()).h + 4);
  }
  return h;
}

void FXXHtmlTreeItem::drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint, FXint x, FXint y, FXint w, FXint h,
                                 const FXchar *text, FXuint len) const {
  auto m = widgora::parseMarkup(std::string_view(text, len), 8);
  FXSize size = widgora::measureMarkup(m, tree->getMarkupFonts());
  // Markup lower than the row is centred: h 30 and size 20 move it down by 5. Taller markup would
  // get a negative offset, so it starts at the top and loses its lower end instead.
  widgora::drawMarkup(dc, m, tree->getMarkupFonts(), x, y + std::max(0, (h - size.h) / 2), w, h, cellTextColor(tree));
}

FXDEFMAP(FXXCheckTree) FXXCheckTreeMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXFoldingList::ID_HEADER_CHANGE, FXXCheckTree::onHeaderClicked),
    FXMAPFUNC(SEL_QUERY_TIP, 0, FXXCheckTree::onQueryTip),
};
FXIMPLEMENT(FXXCheckTree, FXXFoldingList, FXXCheckTreeMap, ARRAYNUMBER(FXXCheckTreeMap))

FXXCheckTree::FXXCheckTree() = default;

FXXCheckTree::FXXCheckTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h)
    : FXXFoldingList(p, tgt, sel, opts, x, y, w, h), fonts(new widgora::MarkupFonts(getApp(), font)) {
  header->setHeaderStyle(HEADER_BUTTON | HEADER_RESIZE | HEADER_TRACKING);
}

FXXCheckTree::~FXXCheckTree() {
  clearItems();  // items draw with the fonts, which go next
  delete fonts;
}

void FXXCheckTree::create() {
  FXXFoldingList::create();
  // The list's font may have been replaced since the constructor handed it to the markup fonts, so
  // it is passed on again.
  fonts->setBase(font);
}

void FXXCheckTree::appendHeader(const FXString &text, FXIcon *icon, FXint size) {
  header->appendItem(text, icon, size);
  header->setArrowDir(header->getNumItems() - 1, MAYBE);
  recalc();
}

void FXXCheckTree::growColumnsToContents() {
  // Text can't be measured before the list and its font exist on the display, so an earlier call
  // changes nothing.
  if (!id() || !font->id()) return;
  const std::vector<FXint> need = contentWidths();
  for (FXint col = 0; col < header->getNumItems(); col++)
    if (header->getItemSize(col) < need[col]) header->setItemSize(col, need[col]);
  recalc();
}

void FXXCheckTree::cellWidths(const FXFoldingItem *item, FXint depth, std::vector<FXint> &widths) const {
  const auto *ci = dynamic_cast<const FXXCheckTreeItem *>(item);
  if (!ci) return FXXFoldingList::cellWidths(item, depth, widths);
  const FXString text = ci->getItemText(this);
  for (FXint col = 0; col < static_cast<FXint>(widths.size()); col++) {
    FXint begin, len;
    segment(text, col, begin, len);
    // The padding is added even for an empty piece, and each entry of widths is overwritten.
    FXint w = ci->getColumnContentWidth(this, col, text.text() + begin, len) + 2 * kCellPad;
    if (col == 0) {
      // Where the folding list starts the item, then the check box and the icon.
      w += leadWidth(item, depth);
      if (hasCheckBoxes()) w += kCheckSize + kCheckSpace;
      if (FXIcon *icon = ci->isOpened() ? ci->getOpenIcon() : ci->getClosedIcon()) w += icon->getWidth() + kIconSpace;
    }
    widths[col] = w;
  }
}

// Does nothing here, so without a version of its own a tree shows the arrows but keeps its order.
// Both sort() and a header click end up here, with true for upwards.
void FXXCheckTree::sortByColumn(FXint, FXbool) {}

void FXXCheckTree::sort() {
  FXint dir;
  FXint col = widgora::sortedColumn(header, dir);
  if (col >= 0) sortByColumn(col, dir == 1);
}

void FXXCheckTree::setHeaderArrowDir(FXint col, FXuchar dir) { widgora::setHeaderArrowDir(header, col, dir); }

FXuchar FXXCheckTree::getHeaderArrowDir(FXint col) const {
  return static_cast<FXuchar>(widgora::headerArrowDir(header, col));
}

// A click on a header cycles its arrow, clears the others and sorts.
long FXXCheckTree::onHeaderClicked(FXObject *, FXSelector, void *ptr) {
  FXint col = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  // The arrow is changed while the arguments are worked out, so the new direction is already in
  // force when sorting begins.
  if (col >= 0 && col < header->getNumItems()) sortByColumn(col, widgora::cycleHeaderArrow(header, col) == 1);
  return 1;
}

// The tip of the cell under the cursor.
long FXXCheckTree::onQueryTip(FXObject *sender, FXSelector sel, void *ptr) {
  if (!(flags & FLAG_TIP) || !isEnabled()) return 0;
  FXint cx, cy;
  FXuint buttons;
  getCursorPosition(cx, cy, buttons);
  auto *item = dynamic_cast<FXXCheckTreeItem *>(getItemAt(cx, cy));
  // Over an empty area or an item of another class, the folding list's own handling applies.
  if (!item) return FXFoldingList::onQueryTip(sender, sel, ptr);
  FXint col = header->getItemAt(cx);  // the header takes the scroll position off
  if (col < 0) return 0;
  FXString tip = item->getColumnTooltipText(col);
  // Returning 0 leaves the query unanswered, so no empty tip appears.
  if (tip.empty()) return 0;
  // The sender is the tool tip asking for its text; it takes the string during this call, while
  // the local tip still exists.
  sender->handle(this, FXSEL(SEL_COMMAND, ID_SETSTRINGVALUE), &tip);
  return 1;
}
