#pragma once
// The business selection dialogs that the partner, tax and item pickers' buttons open, each
// reached through one entry with the signature of the dialog's static entry. Until a dialog
// exists its entry is a stand-in that logs "Dialog not available: <name>" and answers as a
// user who cancels; tests put their own answer in its place. (The account and currency
// pickers go through the program's table of dialog entries.)
#include <fx.h>

class FF_App;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_TAX BE_TAX;
typedef struct BE_ITEM BE_ITEM;

struct FF_PickerDialogs {
  // The partner, tax and item-template selections → the chosen record with an added
  // reference that the caller releases; NULL on cancel or when nothing was chosen.
  using SelectPartner = BE_PARTNER *(*)(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);
  using SelectTax = BE_TAX *(*)(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);
  using SelectItem = BE_ITEM *(*)(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);

  static SelectPartner selectPartner;
  static SelectTax selectTax;
  static SelectItem selectItem;
};
