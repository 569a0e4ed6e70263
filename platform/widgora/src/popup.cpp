#include <widgora/popup.h>

#include <fxkeys.h>

#include <algorithm>

void FXXRunPopup(FXPopup *pane, FXint rootX, FXint rootY) {
  if (!pane->id()) pane->create();
  pane->popup(nullptr, rootX, rootY);
  // Without the keyboard the menu never sees Escape: the key goes to the window below,
  // which the modal loop ignores.
  pane->grabKeyboard();
  pane->getApp()->runModalWhileShown(pane);
  if (pane->grabbedKeyboard()) pane->ungrabKeyboard();
}

namespace {

// The first row (window coordinates) whose point at x the list places at item, scanning down
// from top: the toolkit keeps its rows' places to itself.
template <class Found>
bool rowOf(FXWindow *window, FXint top, Found found, FXint &y) {
  for (FXint py = top; py < window->getHeight(); py++)
    if (found(py)) {
      y = py;
      return true;
    }
  return false;
}

// The middle of the current item's row of a list of items (a folding list or a tree list)
// whose rows start below top → true, or false when it has no current item in view.
template <class List>
bool currentRowPoint(List *list, FXint top, FXPoint &at) {
  auto *item = list->getCurrentItem();
  if (item == nullptr) return false;
  list->makeItemVisible(item);
  list->layout();
  const FXint x = std::min(list->getWidth() / 2, 40);
  FXint y = 0;
  if (!rowOf(
          list, top, [&](FXint py) { return list->getItemAt(x, py) == item; }, y))
    return false;
  at = FXPoint(FXshort(x), FXshort(y + item->getHeight(list) / 2));
  return true;
}

// Where a right click on window's current item lands, in window coordinates.
FXPoint currentItemPoint(FXWindow *window) {
  FXPoint at(FXshort(window->getWidth() / 2), FXshort(window->getHeight() / 2));
  if (auto *list = dynamic_cast<FXFoldingList *>(window)) {
    currentRowPoint(list, list->getHeader()->getHeight(), at);
    return at;
  }
  if (auto *list = dynamic_cast<FXTreeList *>(window)) {
    currentRowPoint(list, 0, at);
    return at;
  }
  if (auto *table = dynamic_cast<FXTable *>(window)) {
    const FXint row = table->getCurrentRow(), column = table->getCurrentColumn();
    if (row < 0 || column < 0) return at;
    table->makePositionVisible(row, column);
    table->layout();
    FXint x = 0, y = 0;
    if (rowOf(
            table, 0, [&](FXint py) { return table->rowAtY(py) == row; }, y) &&
        rowOf(
            table, 0, [&](FXint px) { return px < table->getWidth() && table->colAtX(px) == column; }, x)) {
      const FXint last = std::min(table->getWidth(), x + table->getColumnWidth(column)) - 1;
      return FXPoint(FXshort(x + (last - x) / 2), FXshort(y + table->getRowHeight(row) / 2));
    }
    return at;
  }
  return at;
}

}  // namespace

bool FXXIsContextMenuKey(const FXEvent *event) {
  if (event == nullptr) return false;
  const FXuint mods = event->state & (SHIFTMASK | CONTROLMASK | ALTMASK | METAMASK);
  return (event->code == KEY_Menu && mods == 0) || (event->code == KEY_F10 && mods == SHIFTMASK);
}

void FXXOpenContextMenu(FXWindow *window) {
  const FXPoint at = currentItemPoint(window);
  FXEvent event{};
  event.win_x = event.click_x = event.last_x = at.x;
  event.win_y = event.click_y = event.last_y = at.y;
  window->translateCoordinatesTo(event.root_x, event.root_y, window->getRoot(), at.x, at.y);
  event.rootclick_x = event.root_x;
  event.rootclick_y = event.root_y;
  event.click_button = RIGHTBUTTON;
  event.click_count = 1;
  event.code = RIGHTBUTTON;
  event.moved = false;
  event.type = SEL_RIGHTBUTTONPRESS;
  event.state = 0;
  window->handle(window, FXSEL(SEL_RIGHTBUTTONPRESS, 0), &event);
  event.type = SEL_RIGHTBUTTONRELEASE;
  event.state = RIGHTBUTTONMASK;
  window->handle(window, FXSEL(SEL_RIGHTBUTTONRELEASE, 0), &event);
}

bool FXXContextMenuKey(FXComposite *composite, const FXEvent *event) {
  if (!FXXIsContextMenuKey(event)) return false;
  FXWindow *focus = composite;
  while (focus->getFocus()) focus = focus->getFocus();
  if (focus == composite) return false;
  FXXOpenContextMenu(focus);
  return true;
}
