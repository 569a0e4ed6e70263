#pragma once
// The selection dialogs that the pickers' buttons open, each reached through one entry with
// the signature of the dialog's static entry. Until a dialog exists its entry is a stand-in
// that answers as a user who cancels; tests put their own answer in its place.
#include <cstdint>

#include <fx.h>

class FF_App;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_TAX BE_TAX;
typedef struct BE_ITEM BE_ITEM;

struct FF_PickerDialogs {
  // The account selection, created on the application without an owner window, *accountId
  // preselected (0: none) → true with the chosen id in *accountId; false on cancel.
  using SelectAccount = bool (*)(FXApp *app, const FXString &title, uint32_t *accountId);
  // The partner, tax and item-template selections → the chosen record with an added
  // reference that the caller releases; NULL on cancel or when nothing was chosen.
  using SelectPartner = BE_PARTNER *(*)(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);
  using SelectTax = BE_TAX *(*)(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);
  using SelectItem = BE_ITEM *(*)(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);

  static SelectAccount selectAccount;
  static SelectPartner selectPartner;
  static SelectTax selectTax;
  static SelectItem selectItem;
};
