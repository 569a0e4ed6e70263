#include "views/ff_bankstatusicons.h"

#include <widgora/app.h>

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

void FF_BankStatusIcons::draw(FXDC &dc, FXint x, FXint y, FXint h, int flags) const {
  for (int bit = 0; bit < 2; bit++) {
    FXIcon *i = icon(bit, (flags & (1 << bit)) != 0);
    if (!i) continue;
    dc.drawIcon(i, x, y + (h - i->getHeight()) / 2);
    x += i->getWidth() + 4;
  }
}
