#include <widgora/tabbook.h>

#include <vector>

namespace {
// Width of each scroll arrow's button at the strip's right end.
constexpr FXint kArrowWidth = 18;
// Size of the arrow's triangle.
constexpr FXint kArrowSize = 4;
// Tabs moved out of view: far left of the book, where nothing of them is seen.
constexpr FXint kOutOfView = -32000;
}  // namespace

FXDEFMAP(FXXTabBook) FXXTabBookMap[] = {
    FXMAPFUNC(SEL_PAINT, 0, FXXTabBook::onPaint),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, FXXTabBook::onLeftBtnPress),
};
FXIMPLEMENT(FXXTabBook, FXTabBook, FXXTabBookMap, ARRAYNUMBER(FXXTabBookMap))

FXXTabBook::FXXTabBook(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                       FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTabBook(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

FXint FXXTabBook::tabCount() const { return numChildren() / 2; }

FXint FXXTabBook::stripHeight() const {
  FXint h = 0;
  for (FXWindow *tab = getFirst(); tab && tab->getNext(); tab = tab->getNext()->getNext())
    if (tab->shown()) h = FXMAX(h, tab->getDefaultHeight());
  return h;
}

FXRectangle FXXTabBook::getScrollLeftArrow() const {
  if (!scrolling) return FXRectangle(0, 0, 0, 0);
  return FXRectangle(width - border - padright - 2 * kArrowWidth, border + padtop, kArrowWidth, stripHeight());
}

FXRectangle FXXTabBook::getScrollRightArrow() const {
  if (!scrolling) return FXRectangle(0, 0, 0, 0);
  return FXRectangle(width - border - padright - kArrowWidth, border + padtop, kArrowWidth, stripHeight());
}

void FXXTabBook::scrollTabs(FXint count) {
  // Not past the last tab: once it is in view, the right arrow does nothing.
  if (count > 0 && lastInView) return;
  const FXint first = FXCLAMP(0, firstShown + count, FXMAX(0, tabCount() - 1));
  if (first == firstShown) return;
  firstShown = first;
  followCurrent = false;
  layout();  // at once: the strip's places are its own, the panes stay
  update();
}

void FXXTabBook::layout() {
  FXTabBook::layout();
  const FXint count = tabCount();
  // A tab opened, closed or chosen (by a click or a key) brings the current one into view.
  if (count != lastCount || current != lastCurrent) followCurrent = true;
  lastCount = count;
  lastCurrent = current;
  // The shown tabs with their indices; the toolkit squeezes tabs that do not fit under each
  // other at the left, so the strip's places are made here from the tabs' widths.
  std::vector<FXWindow *> tabs;
  std::vector<FXint> indices;
  FXint index = 0, left = 0, total = 0;
  for (FXWindow *tab = getFirst(); tab && tab->getNext(); tab = tab->getNext()->getNext(), index++) {
    if (!tab->shown()) continue;
    left = tabs.empty() ? tab->getX() : FXMIN(left, tab->getX());
    total += tab->getWidth();
    tabs.push_back(tab);
    indices.push_back(index);
  }
  const FXint stripEnd = width - border - padright;
  scrolling = !tabs.empty() && !(options & (TABBOOK_SIDEWAYS | TABBOOK_BOTTOMTABS)) && left + total > stripEnd;
  if (!scrolling) {
    firstShown = 0;
    lastInView = true;
    return;
  }
  // From the first tab shown on, the tabs that fit whole left of the arrows are in view.
  const FXint room = stripEnd - 2 * kArrowWidth;
  const FXint n = static_cast<FXint>(tabs.size());
  auto xOf = [&](FXint first, FXint i) {
    FXint x = left;
    for (FXint j = first; j < i; j++) x += tabs[j]->getWidth();
    return x;
  };
  auto fits = [&](FXint first, FXint i) { return i >= first && xOf(first, i) + tabs[i]->getWidth() <= room; };
  firstShown = FXCLAMP(0, firstShown, n - 1);
  FXint shownCurrent = -1;
  for (FXint i = 0; i < n; i++)
    if (indices[i] == current) shownCurrent = i;
  if (followCurrent && shownCurrent >= 0) {
    if (shownCurrent < firstShown) firstShown = shownCurrent;
    while (firstShown < shownCurrent && !fits(firstShown, shownCurrent)) firstShown++;
  }
  for (FXint i = 0; i < n; i++)
    tabs[i]->move(fits(firstShown, i) || i == firstShown ? xOf(firstShown, i) : kOutOfView, tabs[i]->getY());
  lastInView = fits(firstShown, n - 1);
}

long FXXTabBook::onPaint(FXObject *sender, FXSelector sel, void *ptr) {
  const long handled = FXTabBook::onPaint(sender, sel, ptr);
  if (!scrolling) return handled;
  FXDCWindow dc(this, static_cast<FXEvent *>(ptr));
  for (const bool right : {false, true}) {
    const FXRectangle r = right ? getScrollRightArrow() : getScrollLeftArrow();
    const bool enabled = right ? !lastInView : firstShown > 0;
    dc.setForeground(backColor);
    dc.fillRectangle(r.x, r.y, r.w, r.h);
    dc.setForeground(enabled ? getApp()->getForeColor() : getApp()->getShadowColor());
    const FXint cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    FXPoint triangle[3];
    if (right) {
      triangle[0] = FXPoint(cx - kArrowSize / 2, cy - kArrowSize);
      triangle[1] = FXPoint(cx - kArrowSize / 2, cy + kArrowSize);
      triangle[2] = FXPoint(cx + kArrowSize / 2 + 1, cy);
    } else {
      triangle[0] = FXPoint(cx + kArrowSize / 2, cy - kArrowSize);
      triangle[1] = FXPoint(cx + kArrowSize / 2, cy + kArrowSize);
      triangle[2] = FXPoint(cx - kArrowSize / 2 - 1, cy);
    }
    dc.fillPolygon(triangle, 3);
  }
  return 1;
}

long FXXTabBook::onLeftBtnPress(FXObject *sender, FXSelector sel, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  if (scrolling && event) {
    if (getScrollLeftArrow().contains(event->win_x, event->win_y)) {
      scrollTabs(-1);
      return 1;
    }
    if (getScrollRightArrow().contains(event->win_x, event->win_y)) {
      scrollTabs(1);
      return 1;
    }
  }
  return FXTabBook::handle(sender, sel, ptr);  // the toolkit's own map, not this one
}
