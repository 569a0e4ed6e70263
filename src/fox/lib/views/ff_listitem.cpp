#include <views/ff_listitem.h>

namespace {
constexpr FXint kPad = 4;
}

FXIMPLEMENT(FF_ListItem, FXListItem, nullptr, 0)

FF_ListItem::FF_ListItem(const FXString &text, FXIcon *icon, void *data) : FXListItem(text, icon, data) {}

FXint FF_ListItem::getWidth(const FXList *list) const {
  FXint w = 0;
  if (icon) w = icon->getWidth();
  if (!label.empty()) w = FXMAX(w, list->getFont()->getTextWidth(label));
  return w + 2 * kPad;
}

FXint FF_ListItem::getHeight(const FXList *list) const {
  FXint h = 0;
  if (icon) h += icon->getHeight() + kPad;
  if (!label.empty()) h += list->getFont()->getFontHeight();
  return h + 2 * kPad;
}

void FF_ListItem::draw(const FXList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) {
  FXFont *font = list->getFont();
  if (isSelected())
    dc.setForeground(list->getSelBackColor());
  else
    dc.setForeground(list->getBackColor());
  dc.fillRectangle(x, y, w, h);
  FXint yy = y + kPad;
  if (icon) {
    dc.drawIcon(icon, x + (w - icon->getWidth()) / 2, yy);
    yy += icon->getHeight() + kPad;
  }
  if (!label.empty()) {
    dc.setFont(font);
    dc.setForeground(isSelected() ? list->getSelTextColor() : list->getTextColor());
    FXint tw = font->getTextWidth(label);
    dc.drawText(x + (w - tw) / 2, yy + font->getFontAscent(), label);
  }
  if (hasFocus()) {
    dc.drawFocusRectangle(x + 1, y + 1, w - 2, h - 2);
  }
}
