/*
 * Draws an icon centred vertically in a cell, unless it would cross the right limit.
 */
#include <widgora/iconcell.h>

namespace widgora {

bool drawIconWithin(FXDC &dc, const FXIcon *icon, FXint x, FXint y, FXint h, FXint right) {
  if (icon == nullptr || x + icon->getWidth() > right) return false;
  dc.drawIcon(icon, x, y + FXMAX(0, (h - icon->getHeight()) / 2));
  return true;
}

}  // namespace widgora
