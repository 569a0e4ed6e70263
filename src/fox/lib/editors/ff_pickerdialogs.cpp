#include <editors/ff_pickerdialogs.h>

#include <velkano/logger.h>

#include <app/ff_logdomain.h>

namespace {

// Stand-ins for the selection dialogs not built yet: the user learns nothing was chosen.
void notAvailable(const FXString &title) {
  VELK_LOG_WARN(FF_LOG_DOMAIN, "Selection dialog not available: %s", title.text());
}

bool noAccount(FXApp *, const FXString &title, uint32_t *) {
  notAvailable(title);
  return false;
}

template <class Record>
Record *noRecord(FF_App *, FXWindow *, const FXString &title, FXuint) {
  notAvailable(title);
  return nullptr;
}

}  // namespace

FF_PickerDialogs::SelectAccount FF_PickerDialogs::selectAccount = noAccount;
FF_PickerDialogs::SelectPartner FF_PickerDialogs::selectPartner = noRecord<BE_PARTNER>;
FF_PickerDialogs::SelectTax FF_PickerDialogs::selectTax = noRecord<BE_TAX>;
FF_PickerDialogs::SelectItem FF_PickerDialogs::selectItem = noRecord<BE_ITEM>;
