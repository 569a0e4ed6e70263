/*
 * Draws a list entry as an icon with its label centred below it. Measuring and drawing share
 * iconSize and kGap, so the height reported to the list matches what draw uses.
 */
#include <views/ff_listitem.h>

namespace {
// Room between the icon and the label.
constexpr FXint kGap = 4;
// The content is drawn this far right of the cell's centre.
constexpr FXint kShift = 3;
}  // namespace

FXIMPLEMENT(FF_ListItem, FXListItem, nullptr, 0)

FF_ListItem::FF_ListItem(const FXString &text, FXIcon *icon, void *data) : FXListItem(text, icon, data) {}

FF_ListItem::~FF_ListItem() = default;

FXint FF_ListItem::iconSize() const { return icon ? FXMAX(icon->getHeight(), 0) : 0; }

FXint FF_ListItem::getWidth(const FXList *list) const {
  const FXint textWidth = label.empty() ? 0 : list->getFont()->getTextWidth(label);
  return FXMAX(iconSize(), textWidth);
}

// The gap counts only between an icon and a label: icon 32 and font height 14 give 32 + 4 + 14 =
// 50, the icon alone 32.
FXint FF_ListItem::getHeight(const FXList *list) const {
  const FXint is = iconSize();
  const FXint th = label.empty() ? 0 : list->getFont()->getFontHeight();
  if (is > 0 && th > 0) return is + kGap + th;
  return is + th;
}

void FF_ListItem::draw(const FXList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) {
  dc.setForeground(isSelected() ? list->getSelBackColor() : list->getBackColor());
  dc.fillRectangle(x, y, w, h);
  if (hasFocus()) dc.drawFocusRectangle(x + 1, y + 1, w - 2, h - 2);

  // Centres the content block vertically: a cell 60 high with content of 50 starts 5 below y.
  FXint top = y + (h - getHeight(list)) / 2;
  const FXint is = iconSize();
  if (is > 0) {
    dc.drawIcon(icon, x + (w - is) / 2 + kShift, top);
    top += is + kGap;
  }
  if (label.empty()) return;
  FXFont *font = list->getFont();
  dc.setFont(font);
  // Disabled is tested first, so a disabled entry keeps the shadow colour even when selected.
  if (!isEnabled())
    dc.setForeground(makeShadowColor(list->getBackColor()));
  else if (isSelected())
    dc.setForeground(list->getSelTextColor());
  else
    dc.setForeground(list->getTextColor());
  dc.drawText(x + (w - font->getTextWidth(label)) / 2 + kShift, top + font->getFontAscent(), label);
}
