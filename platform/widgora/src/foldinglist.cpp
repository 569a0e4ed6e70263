#include <widgora/foldinglist.h>

#include "header_arrows.h"

#include <algorithm>

namespace {
// Padding of a cell on both sides, as the trees draw it.
constexpr FXint kCellPads = 6;
// Room a fitted column leaves after its widest cell, so that the next column's text does not
// read as its continuation.
constexpr FXint kColumnGap = 10;
// A name column that gives way keeps this much (a name or an IBAN reads whole).
constexpr FXint kNameWidth = 200;
}  // namespace

FXDEFMAP(FXXFoldingList) FXXFoldingListMap[] = {
    FXMAPFUNC(SEL_KEYPRESS, 0, FXXFoldingList::onKeyPress),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXXFoldingList::onRightBtnPress),
};
FXIMPLEMENT(FXXFoldingList, FXFoldingList, FXXFoldingListMap, ARRAYNUMBER(FXXFoldingListMap))

long FXXFoldingList::onKeyPress(FXObject *sender, FXSelector sel, void *ptr) {
  FXFoldingItem *before = getCurrentItem();
  const long handled = FXFoldingList::onKeyPress(sender, sel, ptr);
  constexpr FXuint kSelectMode = FOLDINGLIST_SINGLESELECT | FOLDINGLIST_BROWSESELECT;
  FXFoldingItem *now = getCurrentItem();
  if ((options & kSelectMode) == FOLDINGLIST_SINGLESELECT && now != before && now && now->isEnabled() &&
      !now->isSelected()) {
    killSelection(TRUE);
    selectItem(now, TRUE);
  }
  return handled;
}

long FXXFoldingList::onRightBtnPress(FXObject *sender, FXSelector sel, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  if (isEnabled() && event) {
    FXFoldingItem *item = getItemAt(event->win_x, event->win_y);
    if (item && !item->isEnabled()) item = nullptr;
    if (!item || !item->isSelected()) killSelection(TRUE);
    setCurrentItem(item, TRUE);
    if (item && !item->isSelected()) selectItem(item, TRUE);
  }
  return FXFoldingList::onRightBtnPress(sender, sel, ptr);
}

void FXXFoldingList::recalc() {
  fitPending = true;
  FXFoldingList::recalc();
}

void FXXFoldingList::layout() {
  FXFoldingList::layout();
  // A second pass places the scroll bars for the new total width.
  if (fitPending && fitColumns()) FXFoldingList::layout();
}

// The list steps each level in by the indent and half the height of the parent item.
FXint FXXFoldingList::leadWidth(const FXFoldingItem *item, FXint) const {
  FXint lead = (options & FOLDINGLIST_ROOT_BOXES ? 4 + indent : 0) + 2;
  for (const FXFoldingItem *p = item->getParent(); p; p = p->getParent()) lead += indent + p->getHeight(this) / 2;
  return lead;
}

void FXXFoldingList::cellWidths(const FXFoldingItem *item, FXint depth, std::vector<FXint> &widths) const {
  const FXString &row = item->getText();
  for (FXint col = 0; col < static_cast<FXint>(widths.size()); col++) {
    const FXString text = row.section('\t', col);
    FXint w = text.empty() ? 0 : font->getTextWidth(text) + kCellPads;
    if (col == 0) {
      w += leadWidth(item, depth);
      if (const FXIcon *icon = item->isOpened() ? item->getOpenIcon() : item->getClosedIcon())
        w += icon->getWidth() + 4;
    }
    widths[col] = w;
  }
}

std::vector<FXint> FXXFoldingList::captionWidths() const {
  std::vector<FXint> widths(header->getNumItems());
  for (FXint col = 0; col < header->getNumItems(); col++) widths[col] = widgora::captionWidth(header, col);
  return widths;
}

std::vector<FXint> FXXFoldingList::contentWidths() const {
  std::vector<FXint> need = captionWidths();
  const FXint numCols = static_cast<FXint>(need.size());
  FXint depth = 0;
  std::vector<FXint> cells(numCols);
  const FXFoldingItem *item = getFirstItem();
  while (item) {
    std::fill(cells.begin(), cells.end(), 0);
    cellWidths(item, depth, cells);
    for (FXint col = 0; col < numCols; col++)
      if (cells[col] > 0) need[col] = std::max(need[col], cells[col] + kColumnGap);
    // Depth first over every item, open or not.
    if (item->getFirst()) {
      item = item->getFirst();
      depth++;
    } else {
      while (item && !item->getNext()) {
        item = item->getParent();
        depth--;
      }
      if (item) item = item->getNext();
    }
  }
  return need;
}

FXint FXXFoldingList::getContentWidth(FXint maxColumn) const {
  if (columnsKept) return header->getTotalSize();
  const std::vector<FXint> need = contentWidths();
  FXint total = 0;
  for (FXint col = 0; col < static_cast<FXint>(need.size()); col++)
    total += std::min(std::max(need[col], header->getItemSize(col)), maxColumn);
  return total;
}

std::vector<FXint> FXXFoldingList::fitWidths(const std::vector<FXint> &need, const std::vector<FXint> &caption,
                                             FXint avail, FXint floor) {
  const size_t n = need.size();
  std::vector<FXint> low(n);
  for (size_t i = 0; i < n; i++) low[i] = std::min(need[i], std::max(caption[i], floor));
  auto widthsAt = [&](FXint cap) {
    std::vector<FXint> w(n);
    for (size_t i = 0; i < n; i++) w[i] = std::max(low[i], std::min(need[i], cap));
    return w;
  };
  auto total = [](const std::vector<FXint> &w) {
    FXint sum = 0;
    for (FXint x : w) sum += x;
    return sum;
  };
  FXint hi = 0;
  for (FXint x : need) hi = std::max(hi, x);
  if (total(need) <= avail) return need;
  // The largest cap under which the columns fit.
  FXint lo = 0;
  while (lo < hi) {
    const FXint mid = (lo + hi + 1) / 2;
    if (total(widthsAt(mid)) <= avail)
      lo = mid;
    else
      hi = mid - 1;
  }
  return widthsAt(lo);
}

bool FXXFoldingList::widthsChosen() const {
  if (columnsKept || fitted.size() != static_cast<size_t>(header->getNumItems())) return true;
  for (FXint col = 0; col < header->getNumItems(); col++)
    if (header->getItemSize(col) != fitted[col]) return true;
  return false;
}

std::vector<FXint> FXXFoldingList::growIntoRoom(const std::vector<FXint> &need, std::vector<FXint> widths,
                                                FXint avail) {
  FXint room = avail;
  for (FXint w : widths) room -= w;
  for (size_t col = 0; col < widths.size() && col < need.size() && room > 0; col++) {
    if (need[col] <= widths[col]) continue;
    const FXint grow = std::min(need[col] - widths[col], room);
    widths[col] += grow;
    room -= grow;
  }
  return widths;
}

bool FXXFoldingList::fitColumns() {
  if (sizedHere || !id() || viewport_w <= 1 || header->getNumItems() == 0) return false;
  fitPending = false;
  const FXint numCols = header->getNumItems();
  if (!fitted.empty()) {
    // A width that is no longer the one given was sized by someone: it stays.
    bool same = static_cast<FXint>(fitted.size()) == numCols;
    for (FXint col = 0; same && col < numCols; col++) same = header->getItemSize(col) == fitted[col];
    if (!same) {
      columnsKept = true;
      sizedHere = true;
      return false;
    }
  }
  std::vector<FXint> widths;
  if (columnsKept) {
    std::vector<FXint> kept(numCols);
    for (FXint col = 0; col < numCols; col++) kept[col] = header->getItemSize(col);
    widths = growIntoRoom(contentWidths(), kept, viewport_w);
  } else {
    // The first column names the rows: it keeps its names whole up to kNameWidth whatever
    // the floor of the others; where the columns do not fit, it gives up the gap after its
    // names first, so that a list of many columns is not scrolled sideways for a few pixels.
    const std::vector<FXint> need = contentWidths();
    std::vector<FXint> least = captionWidths();
    least[0] = std::min(std::max(least[0], kNameWidth), std::max(least[0], need[0] - kColumnGap));
    widths = fitWidths(need, least, viewport_w, columnFloor);
  }
  bool changed = false;
  for (FXint col = 0; col < numCols; col++) {
    if (header->getItemSize(col) == widths[col]) continue;
    header->setItemSize(col, widths[col]);
    changed = true;
  }
  fitted = widths;
  return changed;
}
