/*
 * Picks, measures and paints the two status icons of a cell from four borrowed pointers. load has
 * to run first, then create; measuring and drawing skip a NULL pointer, so a missing icon takes no
 * room.
 */
#include "views/ff_bankstatusicons.h"

#include <widgora/app.h>
#include <widgora/iconcell.h>

namespace {
// Room between the two icons.
constexpr FXint kBankIconGap = 4;
}  // namespace

void FF_BankStatusIcons::load(FXApp *app) {
  auto *xapp = dynamic_cast<FXXApp *>(app);
  if (!xapp) return;
  paid = xapp->getIcon("paid_full");
  paidOff = xapp->getIcon("empty16x16");
  retrieve = xapp->getIcon("retrieve");
  retrieveOff = xapp->getIcon("empty16x16");
}

void FF_BankStatusIcons::create() {
  for (FXIcon *i : {paid, paidOff, retrieve, retrieveOff})
    if (i) i->create();
}

FXIcon *FF_BankStatusIcons::icon(int bit, bool on) const {
  if (bit == 0) return on ? paid : paidOff;
  return on ? retrieve : retrieveOff;
}

FXint FF_BankStatusIcons::height() const {
  FXint h = 0;
  for (FXIcon *i : {paid, paidOff, retrieve, retrieveOff})
    if (i) h = FXMAX(h, i->getHeight());
  return h;
}

// Counts the wider icon of each pair, so the width doesn't depend on a row's flags: 16-pixel icons
// give 16 + 4 + 16 = 36.
FXint FF_BankStatusIcons::width() const {
  FXint w = 0;
  for (int bit = 0; bit < 2; bit++) {
    FXint widest = 0;
    for (bool on : {false, true})
      if (FXIcon *i = icon(bit, on)) widest = FXMAX(widest, i->getWidth());
    if (widest > 0) w += (w > 0 ? kBankIconGap : 0) + widest;
  }
  return w;
}

void FF_BankStatusIcons::draw(FXDC &dc, FXint x, FXint y, FXint w, FXint h, int flags) const {
  const FXint right = x + w;
  for (int bit = 0; bit < 2; bit++) {
    FXIcon *i = icon(bit, (flags & (1 << bit)) != 0);
    if (!i) continue;
    // An icon that doesn't fit ends the drawing, so the second never appears in place of the
    // first.
    if (!widgora::drawIconWithin(dc, i, x, y, h, right)) return;
    x += i->getWidth() + kBankIconGap;
  }
}
