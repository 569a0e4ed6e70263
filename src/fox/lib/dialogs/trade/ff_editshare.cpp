/*
 * Edits the three texts of a share in a small form. editShare leaves the run of the dialog to the
 * shared record helper, while toGui copies the share's texts into the fields and fromGui copies
 * them back. checkInput holds the rule on required fields, and fromGui applies it again before its
 * first store.
 */
#include <dialogs/trade/ff_editshare.h>

#include <velkano/error.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>
#include <dialogs/vehicles/ff_fieldgrid.h>

namespace {

// Adds two cells to the grid, the label and its field, so the calls must come in the order of the
// rows. The label is passed untranslated and translated here.
FXTextField *shareRow(FXMatrix *grid, const char *label, FXObject *target, FXSelector id) {
  new FXLabel(grid, FF_Tr(label), nullptr, LABEL_NORMAL);
  return new FXTextField(grid, 32, target, id,
                         FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

}  // namespace

FXIMPLEMENT(FF_EditShare, FF_Dialog, nullptr, 0)

FF_EditShare::FF_EditShare(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  setAcceptStyle(FF_ACCEPT_CHECKING_AND_LOOPING);
  FXVerticalFrame *frame = ffDialogFrame(this);
  FXMatrix *grid = ffFieldGrid(frame);
  nameField = shareRow(grid, FF_N_("Name"), this, ID_NAME);
  isinField = shareRow(grid, FF_N_("ISIN"), this, ID_ISIN);
  noteField = shareRow(grid, FF_N_("Note"), this, ID_NOTE);
  // This empty frame takes up the spare height and so keeps the button row at the bottom.
  new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  ffOkCancelRow(frame, this);
}

bool FF_EditShare::editShare(FF_App *app, FXWindow *owner, const FXString &title, BE_SHARE *share) {
  return ffEditRecord<FF_EditShare>(app, owner, title, share);
}

int FF_EditShare::toGui(const BE_SHARE *share) {
  ffShowText(nameField, BE_Share_GetName(share));
  ffShowText(isinField, BE_Share_GetIsin(share));
  ffShowText(noteField, BE_Share_GetNote(share));
  return 0;
}

int FF_EditShare::checkInput(bool quiet) {
  const struct {
    FXTextField *field;
    const char *message;
  } needed[] = {{nameField, FF_N_("Missing name")}, {isinField, FF_N_("Missing ISIN code")}};
  // The first empty field ends the test: when both are empty, the user is told about the name
  // alone.
  for (const auto &n : needed) {
    if (!ffSimplifiedText(n.field).empty()) continue;
    if (!quiet) FF_ShowInputError(this, n.field, n.message);
    return VELK_ERROR_NO_DATA;
  }
  return 0;
}

int FF_EditShare::fromGui(BE_SHARE *share) {
  // Both needed texts are looked at before anything is stored: no half-written share.
  if (checkInput(true) != 0) return VELK_ERROR_NO_DATA;
  ffStoreText(nameField, share, BE_Share_SetName);
  ffStoreText(isinField, share, BE_Share_SetIsin);
  // The note was not part of the check and may be empty.
  ffStoreText(noteField, share, BE_Share_SetNote);
  return 0;
}
