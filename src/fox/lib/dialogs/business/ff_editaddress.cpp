/*
 * Carries an address between its record and a form by means of one table. Each entry of kRows
 * joins a caption to a getter and a setter, and the constructor, toGui and fromGui walk the table
 * with the same index they use for fields. The two usage flags are handled apart from it, in a
 * pair of check buttons.
 */
#include <dialogs/business/ff_editaddress.h>

#include <iterator>

#include <engine/lib/book/be_address.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>

// The class has no message map of its own, so commands of the text fields go straight to
// FF_Dialog.
FXIMPLEMENT(FF_EditAddress, FF_Dialog, nullptr, 0)

namespace {

// One row of the dialog: its caption, the id the user's Enter reports with, the width and
// the address value it shows.
struct AddressRow {
  const char *label;
  FXSelector id;
  FXint columns;
  const char *(*get)(const BE_ADDRESS *);
  void (*set)(BE_ADDRESS *, const char *);
};

// The rows must stand in the order of enum Field, because getField uses its values as indexes into
// fields. The assertion below compares only the counts; two swapped rows would still compile, and
// getField would return the wrong widget. The ids are written out and do not follow the row order.
const AddressRow kRows[] = {
    {FF_N_("Name"), 62, 40, BE_Address_GetName, BE_Address_SetName},
    {FF_N_("Department"), 73, 40, BE_Address_GetDepartment, BE_Address_SetDepartment},
    {FF_N_("Street/Nr"), 63, 40, BE_Address_GetStreetNum, BE_Address_SetStreetNum},
    {FF_N_("Zipcode"), 64, 16, BE_Address_GetZipCode, BE_Address_SetZipCode},
    {FF_N_("City"), 65, 40, BE_Address_GetCity, BE_Address_SetCity},
    {FF_N_("State"), 66, 40, BE_Address_GetState, BE_Address_SetState},
    {FF_N_("Region"), 67, 40, BE_Address_GetRegion, BE_Address_SetRegion},
    {FF_N_("Country"), 68, 40, BE_Address_GetCountry, BE_Address_SetCountry},
    {FF_N_("Private Phone"), 69, 40, BE_Address_GetPrivatePhone, BE_Address_SetPrivatePhone},
    {FF_N_("Private Mobile Phone"), 70, 40, BE_Address_GetPrivateMobilePhone, BE_Address_SetPrivateMobilePhone},
    {FF_N_("Office Phone"), 71, 40, BE_Address_GetOfficePhone, BE_Address_SetOfficePhone},
    {FF_N_("Office Mobile Phone"), 72, 40, BE_Address_GetOfficeMobilePhone, BE_Address_SetOfficeMobilePhone},
    {FF_N_("Faxnumber"), 74, 40, BE_Address_GetFaxNumber, BE_Address_SetFaxNumber},
    {FF_N_("Email"), 75, 40, BE_Address_GetEmail, BE_Address_SetEmail},
};
static_assert(std::size(kRows) == FF_EditAddress::FIELD_COUNT, "one row per field");

}  // namespace

FF_EditAddress::FF_EditAddress(FF_App *, FXWindow *owner, const FXString &title) : FF_Dialog(owner, title) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *matrix = new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 2);
  for (int i = 0; i < FIELD_COUNT; i++) {
    new FXLabel(matrix, FF_Tr(kRows[i].label));
    // Fields of 40 characters stretch with the dialog; the zip code, with 16, keeps its width.
    fields[i] = new FXTextField(matrix, kRows[i].columns, this, kRows[i].id,
                                FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_COLUMN |
                                    (kRows[i].columns == 40 ? FXuint(LAYOUT_FILL_X) : 0u));
  }
  billingCheck = new FXCheckButton(frame, FF_Tr("Use for billing"));
  deliveryCheck = new FXCheckButton(frame, FF_Tr("Use for delivery"));
  // An empty frame that takes the spare height and so keeps the button row at the bottom.
  new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  ffOkCancelRow(frame, this);
}

int FF_EditAddress::toGui(const BE_ADDRESS *address) {
  for (int i = 0; i < FIELD_COUNT; i++) {
    const char *value = kRows[i].get(address);
    // NULL is shown as an empty field, and fromGui turns an empty field into NULL, so an absent
    // value stays absent.
    fields[i]->setText(value ? value : "");
  }
  const uint32_t flags = BE_Address_GetFlags(address);
  billingCheck->setCheck((flags & BE_ADDRESS_FLAGS_BILLING) != 0);
  // The comparison reduces the masked bit to 0 or 1. The delivery bit itself is 2, which a check
  // button takes for its undecided state.
  deliveryCheck->setCheck((flags & BE_ADDRESS_FLAGS_DELIVERY) != 0);
  return 0;
}

int FF_EditAddress::checkInput(bool quiet) {
  // One field with text is enough; a ticked check button alone is not.
  for (FXTextField *field : fields)
    if (!ffSimplifiedText(field).empty()) return 0;
  if (!quiet) FF_ShowInputError(this, nullptr, "Please fillout at least a single field.");
  return VELK_ERROR_NO_DATA;
}

int FF_EditAddress::fromGui(BE_ADDRESS *address) {
  for (int i = 0; i < FIELD_COUNT; i++) {
    const FXString text = ffSimplifiedText(fields[i]);
    kRows[i].set(address, text.empty() ? nullptr : text.text());
  }
  // Starts from 0 and not from the record's flags, so other bits set there are dropped. Both boxes
  // ticked give 1 | 2 = 3.
  uint32_t flags = 0;
  if (billingCheck->getCheck()) flags |= BE_ADDRESS_FLAGS_BILLING;
  if (deliveryCheck->getCheck()) flags |= BE_ADDRESS_FLAGS_DELIVERY;
  BE_Address_SetFlags(address, flags);
  return 0;
}

bool FF_EditAddress::editAddress(FF_App *app, FXWindow *owner, const FXString &title, BE_ADDRESS *address) {
  return ffRecordGiven(address, "No address") && ffEditRecord<FF_EditAddress>(app, owner, title, address);
}
