#include <editors/ff_pickerdialogs.h>

#include <velkano/logger.h>

#include <app/ff_logdomain.h>

namespace {

// The stand-in of a selection dialog not built yet: says so in the log, chooses nothing.
template <class Record>
Record *notAvailable(const char *name) {
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Dialog not available: %s", name);
  return nullptr;
}

BE_PARTNER *noPartner(FF_App *, FXWindow *, const FXString &, FXuint) {
  return notAvailable<BE_PARTNER>("FF_SelectPartner");
}
BE_TAX *noTax(FF_App *, FXWindow *, const FXString &, FXuint) { return notAvailable<BE_TAX>("FF_SelectTax"); }
BE_ITEM *noItem(FF_App *, FXWindow *, const FXString &, FXuint) { return notAvailable<BE_ITEM>("FF_SelectItem"); }

}  // namespace

FF_PickerDialogs::SelectPartner FF_PickerDialogs::selectPartner = noPartner;
FF_PickerDialogs::SelectTax FF_PickerDialogs::selectTax = noTax;
FF_PickerDialogs::SelectItem FF_PickerDialogs::selectItem = noItem;
