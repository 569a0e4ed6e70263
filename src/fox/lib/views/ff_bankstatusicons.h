#pragma once
// The two status icons of a bank-account row: "paid_full" while a payment waits in the
// outbox (bit 0), "retrieve" while a balance or statement request waits (bit 1), each with
// the blank "empty16x16" when its bit is clear. The application object owns the icons.
#include <fx.h>

class FF_BankStatusIcons {
public:
  enum { FLAG_PAID = 1, FLAG_RETRIEVE = 2 };

  // Fetches the icons from the application object (those it lacks stay NULL).
  void load(FXApp *app);
  void create();
  FXIcon *icon(int bit, bool on) const;
  // The larger height of the icons that exist, 0 without any.
  FXint height() const;
  // The room the two icons take side by side (the width their column fits to).
  FXint width() const;
  // The icon of bit 0 at x, the icon of bit 1 4 pixels right of it, both centred in h; each
  // only when it fits whole into the cell's width w.
  void draw(FXDC &dc, FXint x, FXint y, FXint w, FXint h, int flags) const;

private:
  FXIcon *paid = nullptr;
  FXIcon *paidOff = nullptr;
  FXIcon *retrieve = nullptr;
  FXIcon *retrieveOff = nullptr;
};
