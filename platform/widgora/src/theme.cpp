/*
 * Sets the application's colours and adapts FOX widgets to them. The message maps send selected
 * events to the handlers here, and events without an entry go on to the FOX base class.
 * ThemeButton paints itself completely, while the combo box steers its drop-down list through the
 * helpers of combo_list.h and combo_escape.h. In these handlers a result of 1 ends the event, and
 * 0 leaves it to the sender or to further handling.
 */
#include <widgora/app.h>
#include <widgora/theme.h>

#include "combo_escape.h"
#include "combo_list.h"

namespace {
// The button's face and border colours are fixed here and do not follow the palette set by
// init_theme. Its label still uses the widget's own textColor and shadowColor.
constexpr FXColor kButtonFace = FXRGB(246, 246, 245);
constexpr FXColor kButtonHover = FXRGB(232, 240, 250);
constexpr FXColor kButtonBorder = FXRGB(154, 160, 166);
constexpr FXColor kButtonDefault = FXRGB(74, 132, 200);
}  // namespace

// FOX widgets copy these colours when they are constructed, so this has to run before the first
// window is built. Widgets that already exist keep their old colours.
void init_theme(FXApp *app) {
  app->setBaseColor(FXRGB(239, 239, 236));
  app->setBackColor(FXRGB(255, 255, 255));
  app->setForeColor(FXRGB(30, 30, 30));
  app->setHiliteColor(FXRGB(255, 255, 255));
  app->setShadowColor(FXRGB(172, 172, 168));
  app->setBorderColor(FXRGB(110, 110, 108));
  app->setSelbackColor(FXRGB(62, 118, 190));
  app->setSelforeColor(FXRGB(255, 255, 255));
  app->setTipbackColor(FXRGB(255, 252, 224));
  app->setTipforeColor(FXRGB(30, 30, 30));
}

FXDEFMAP(ThemeButton) ThemeButtonMap[] = {FXMAPFUNC(SEL_PAINT, 0, ThemeButton::onPaint)};
FXIMPLEMENT(ThemeButton, FXButton, ThemeButtonMap, ARRAYNUMBER(ThemeButtonMap))

ThemeButton::ThemeButton(FXComposite *p, const FXString &text, FXIcon *ic, FXObject *tgt, FXSelector sel, FXuint opts,
                         FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXButton(p, text, ic, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

// A rounded, flat face; pressed buttons are shifted by one pixel.
long ThemeButton::onPaint(FXObject *, FXSelector, void *ptr) {
  FXDCWindow dc(this, static_cast<FXEvent *>(ptr));
  // The parent's colour goes down first because the border leaves out the outermost corner pixels,
  // such as (0,0), (1,0) and (0,1). They must look like the background for the corners to appear
  // rounded.
  dc.setForeground(getParent()->getBackColor());
  dc.fillRectangle(0, 0, width, height);
  bool pressed = state == STATE_DOWN || state == STATE_ENGAGED;
  bool hover = underCursor() && isEnabled();
  // Pressed and hovered buttons share one face colour, so with the pointer over the button only
  // the one pixel shift below tells them apart.
  dc.setForeground(pressed ? kButtonHover : hover ? kButtonHover : kButtonFace);
  dc.fillRectangle(1, 1, width - 2, height - 2);
  dc.setForeground(hasFocus() || (options & BUTTON_DEFAULT && isDefault()) ? kButtonDefault : kButtonBorder);
  dc.drawLine(2, 0, width - 3, 0);
  dc.drawLine(2, height - 1, width - 3, height - 1);
  dc.drawLine(0, 2, 0, height - 3);
  dc.drawLine(width - 1, 2, width - 1, height - 3);
  dc.drawPoint(1, 1);
  dc.drawPoint(width - 2, 1);
  dc.drawPoint(1, height - 2);
  dc.drawPoint(width - 2, height - 2);
  FXint tw = 0, th = 0, iw = 0, ih = 0, tx, ty, ix, iy;
  if (!label.empty()) {
    tw = labelWidth(label);
    th = labelHeight(label);
  }
  if (icon) {
    iw = icon->getWidth();
    ih = icon->getHeight();
  }
  // Text and icon are placed together, so both sizes must be known by now. A missing label or icon
  // keeps size 0.
  just_x(tx, ix, tw, iw);
  just_y(ty, iy, th, ih);
  if (pressed) {
    tx++;
    ty++;
    ix++;
    iy++;
  }
  if (icon) {
    if (isEnabled())
      dc.drawIcon(icon, ix, iy);
    else
      dc.drawIconSunken(icon, ix, iy);
  }
  if (!label.empty()) {
    dc.setFont(font);
    if (isEnabled()) {
      dc.setForeground(textColor);
      drawLabel(dc, label, hotoff, tx, ty, tw, th);
    } else {
      dc.setForeground(shadowColor);
      drawLabel(dc, label, hotoff, tx, ty, tw, th);
    }
  }
  if (hasFocus() && isEnabled())
    dc.drawFocusRectangle(border + 2, border + 2, width - 2 * border - 4, height - 2 * border - 4);
  return 1;
}

FXDEFMAP(ThemeComboBox) ThemeComboBoxMap[] = {
    FXMAPFUNC(SEL_KEYPRESS, 0, ThemeComboBox::onKeyPress),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, FXComboBox::ID_LIST, ThemeComboBox::onListButton),
    FXMAPFUNC(SEL_LEFTBUTTONRELEASE, FXComboBox::ID_LIST, ThemeComboBox::onListButton),
    FXMAPFUNC(SEL_KEYPRESS, FXComboBox::ID_LIST, ThemeComboBox::onListKeyPress),
    FXMAPFUNC(SEL_FOCUS_UP, 0, ThemeComboBox::onFocusArrow),
    FXMAPFUNC(SEL_FOCUS_DOWN, 0, ThemeComboBox::onFocusArrow),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, ThemeComboBox::ID_ARROW, ThemeComboBox::onArrowPress),
    FXMAPFUNC(SEL_FOCUS_NEXT, 0, ThemeComboBox::onFocusOn),
    FXMAPFUNC(SEL_FOCUS_PREV, 0, ThemeComboBox::onFocusOn),
};
FXIMPLEMENT(ThemeComboBox, FXComboBox, ThemeComboBoxMap, ARRAYNUMBER(ThemeComboBoxMap))
ThemeComboBox::ThemeComboBox(FXComposite *p, FXint cols, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                             FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXComboBox(p, cols, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  // The arrow tells the box before it drops the list down.
  button->setTarget(this);
  // The button offers its mouse press to this target first, which brings it to onArrowPress.
  button->setSelector(ID_ARROW);
}

// Finds the first entry equal to the shown text, ignoring case: with entries "Red" and "Blue", the
// text "blue" gives 1. Without a match, markEntry receives -1.
void ThemeComboBox::markShownEntry() {
  const FXString shown = getText();
  FXint index = -1;
  for (FXint i = 0; i < list->getNumItems() && index < 0; i++)
    if (comparecase(list->getItemText(i), shown) == 0) index = i;
  widgora::markEntry(list, index);
}

// Posting the pane by message does not pass through onArrowPress, so the entry has to be marked
// here first.
void ThemeComboBox::openList() {
  markShownEntry();
  button->handle(button, FXSEL(SEL_COMMAND, FXWindow::ID_POST), nullptr);
}

// Marks the entry only when this press is about to open the list. The 0 lets the button carry on
// and drop the list down itself.
long ThemeComboBox::onArrowPress(FXObject *, FXSelector, void *) {
  if (!pane->shown()) markShownEntry();
  return 0;
}

// Escape and Return are tried before the movement keys, and the first helper that takes the key
// ends the search.
long ThemeComboBox::onListKeyPress(FXObject *, FXSelector, void *ptr) {
  if (widgora::closeListOnEscape(button, ptr) || widgora::chooseMarkedOnReturn(this, button, list, ptr)) return 1;
  return widgora::moveMarkOnKey(list, getNumVisible(), ptr) ? 1 : 0;
}

// Up and down both open the list instead of moving the focus. With the list already open the
// request is still consumed, so the focus stays here; a disabled box leaves it unhandled.
long ThemeComboBox::onFocusArrow(FXObject *, FXSelector, void *) {
  if (!isEnabled()) return 0;
  if (!pane->shown()) openList();
  return 1;
}

// The inherited layout comes first, and the list is widened again each time the box is laid out.
void ThemeComboBox::layout() {
  FXComboBox::layout();
  widgora::widenList(this, pane, list);
}

long ThemeComboBox::onKeyPress(FXObject *sender, FXSelector sel, void *ptr) {
  if (widgora::closeListOnEscape(button, ptr) || widgora::chooseMarkedOnReturn(this, button, list, ptr)) return 1;
  // Movement keys reach the list only while it is open. Otherwise the inherited handler gets them.
  if (pane->shown() && widgora::moveMarkOnKey(list, getNumVisible(), ptr)) return 1;
  return FXComboBox::onKeyPress(sender, sel, ptr);
}

// Being in the map, this replaces the inherited handling of Tab and Shift-Tab, which would step
// through the box's own children. The 0 reports the request as not handled.
long ThemeComboBox::onFocusOn(FXObject *, FXSelector, void *) { return 0; }

// Serves both press and release on the list. The helper's result decides whether the list still
// handles the event itself.
long ThemeComboBox::onListButton(FXObject *, FXSelector, void *ptr) {
  return widgora::markEntryUnderPointer(list, ptr);
}

FXIMPLEMENT(ThemeListBox, FXListBox, nullptr, 0)
ThemeListBox::ThemeListBox(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXListBox(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

void ThemeListBox::layout() {
  FXListBox::layout();
  widgora::widenList(this, pane, list);
}

FXIMPLEMENT(ThemeLabel, FXLabel, nullptr, 0)
ThemeLabel::ThemeLabel(FXComposite *p, const FXString &text, FXIcon *ic, FXuint opts, FXint x, FXint y, FXint w,
                       FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, text, ic, opts, x, y, w, h, pl, pr, pt, pb) {}

FXIMPLEMENT(ThemeMenuButton, FXMenuButton, nullptr, 0)
ThemeMenuButton::ThemeMenuButton(FXComposite *p, const FXString &text, FXIcon *ic, FXPopup *pup, FXuint opts, FXint x,
                                 FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXMenuButton(p, text, ic, pup, opts, x, y, w, h, pl, pr, pt, pb) {}

FXDEFMAP(ThemeTabItem) ThemeTabItemMap[] = {
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, ThemeTabItem::onLeftBtnPress),
};
FXIMPLEMENT(ThemeTabItem, FXTabItem, ThemeTabItemMap, ARRAYNUMBER(ThemeTabItemMap))

ThemeTabItem::ThemeTabItem(FXTabBar *p, const FXString &text, FXIcon *ic, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTabItem(p, text, ic, (opts & ~FXuint(ICON_BEFORE_TEXT)) | FXuint(ICON_AFTER_TEXT), x, y, w, h, pl, pr, pt, pb) {
}

// The target sees the press before the tab does. If it answers nonzero, the inherited handling is
// skipped and the press does not select the tab.
long ThemeTabItem::onLeftBtnPress(FXObject *sender, FXSelector sel, void *ptr) {
  if (target && target->tryHandle(this, FXSEL(SEL_LEFTBUTTONPRESS, message), ptr)) return 1;
  return FXTabItem::onLeftBtnPress(sender, sel, ptr);
}

// The constructor forces the icon behind the text, so it is looked for at the right edge. With
// width 100, padright 4, border 2 and a 16 pixel icon, x from 76 to 95 counts as the icon.
bool ThemeTabItem::isOnIcon(FXint x) const {
  if (!icon) return false;
  return x >= width - padright - border - icon->getWidth() - 2 && x < width - padright;
}
