#pragma once
// Edits one postal and contact address of a partner: name, department, street, zip code,
// city, state, region, country, four telephone numbers, fax, e-mail, and whether it serves
// for billing and for delivery. Works on the caller's record; the caller stores it.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
typedef struct BE_ADDRESS BE_ADDRESS;

class FF_EditAddress : public FF_Dialog {
  FXX_DECLARE(FF_EditAddress)
public:
  // The text fields in the order of the dialog's rows.
  enum Field {
    FIELD_NAME,
    FIELD_DEPARTMENT,
    FIELD_STREET,
    FIELD_ZIPCODE,
    FIELD_CITY,
    FIELD_STATE,
    FIELD_REGION,
    FIELD_COUNTRY,
    FIELD_PRIVATE_PHONE,
    FIELD_PRIVATE_MOBILE,
    FIELD_OFFICE_PHONE,
    FIELD_OFFICE_MOBILE,
    FIELD_FAX,
    FIELD_EMAIL,
    FIELD_COUNT
  };

  FF_EditAddress(FF_App *app, FXWindow *owner, const FXString &title);

  // toGui: Shows the address: each present value in its field, the two flags in the check
  // buttons → 0.
  // checkInput: At least one text field must hold text (blanks do not count); unless quiet the user is
  // told → 0 or VELK_ERROR_NO_DATA.
  // fromGui: The simplified fields into address (an empty one clears its value) and the flags
  // exactly as ticked (billing 1, delivery 2) → 0.
  FF_RECORD_DIALOG_IO(BE_ADDRESS);

  FXTextField *getField(Field f) const { return fields[f]; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on address: true after Ok with address written, false after Cancel with
  // address untouched (false without a window when address is NULL). Keeps no settings.
  static bool editAddress(FF_App *app, FXWindow *owner, const FXString &title, BE_ADDRESS *address);

  FF_DIALOG_WIDGET(FXCheckButton, billingCheck, getBillingCheck);
  FF_DIALOG_WIDGET(FXCheckButton, deliveryCheck, getDeliveryCheck);

  FXTextField *fields[FIELD_COUNT] = {};
};
