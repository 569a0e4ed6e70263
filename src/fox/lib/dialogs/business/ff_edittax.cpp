/*
 * Carries one tax record into a form and back. toGui() fills the widgets, and fromGui() writes the
 * record only after readInput() has accepted them. checkInput() uses the same readInput(), so the
 * check and the write-back apply the same rules. The chosen type sets the caption of the value and
 * decides whether a missing currency is filled in. init() and fini() restore and store the
 * settings of the group list.
 */
#include <dialogs/business/ff_edittax.h>

#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_tax.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/business/ff_viewsettings.h>
#include <dialogs/ff_editrecord.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_amountedit.h>
#include <views/ff_groupview.h>

// The ids follow FF_Dialog::ID_LAST, so a change in the base class or within the enum shows up
// here at build time.
static_assert(FF_EditTax::ID_CODE == 62 && FF_EditTax::ID_NAME == 63 && FF_EditTax::ID_TAX_TYPE == 65 &&
                  FF_EditTax::ID_GROUP_VIEW == 67,
              "ids of the tax dialog");

// Only a change of type needs a reaction while the dialog is open; the other widgets are read on
// acceptance.
FXDEFMAP(FF_EditTax) FF_EditTaxMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditTax::ID_TAX_TYPE, FF_EditTax::onCmdTaxType),
};
FXIMPLEMENT(FF_EditTax, FF_Dialog, FF_EditTaxMap, ARRAYNUMBER(FF_EditTaxMap))

namespace {

constexpr const char *kEditTaxSettingsName = "FF_EditTax";
constexpr const char *kGroupViewConfig = "groupView";
constexpr FXint kEditTaxExtraHeight = 100;

FXTextField *textRow(FXMatrix *m, const char *label, FXObject *target, FXSelector id) {
  new FXLabel(m, FF_Tr(label));
  return new FXTextField(
      m, 32, target, id,
      FXuint(TEXTFIELD_ENTER_ONLY) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

}  // namespace

// app is kept beside the window owner because fromGui() asks it for the book's main currency.
FF_EditTax::FF_EditTax(FF_App *app, FXWindow *owner, const FXString &title)
    : FF_Dialog(owner, title, DECOR_ALL), app(app) {
  keepSettings(kEditTaxSettingsName, FF_FallbackSize(kEditTaxExtraHeight));
  FXVerticalFrame *frame = ffDialogFrame(this);
  ffExplanation(frame, FF_Tr("Edit the tax."));
  auto *m = new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  nameField = textRow(m, FF_N_("Name"), this, ID_NAME);
  codeField = textRow(m, FF_N_("Code"), this, ID_CODE);
  descriptionField = textRow(m, FF_N_("Description"), this, ID_DESCRIPTION);
  new FXLabel(m, FF_Tr("Account"));
  account = new FF_AccountEdit(m, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  new FXLabel(m, FF_Tr("Type"));
  typeBox =
      new ThemeListBox(m, this, ID_TAX_TYPE, FXuint(LISTBOX_NORMAL) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_COLUMN);
  // The list position doubles as the tax type, so these two items must stay in the order of
  // TYPE_PERCENTUAL and TYPE_FIXED.
  typeBox->appendItem(FF_Tr("Percentage of the Net Amount"));
  typeBox->appendItem(FF_Tr("Fixed Amount"));
  typeBox->setNumVisible(2);
  valueLabel = new FXLabel(m, FF_Tr("Value"));
  value = new FF_AmountEdit(m, this, ID_VALUE, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  groupView = new FF_GroupView(BE_BOOK_TABLE_TYPE_TAXGROUP, frame, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  groupView->setTarget(this);
  groupView->setSelector(ID_GROUP_VIEW);
  ffOkCancelRow(frame, this);
}

// Uses the same two names as fini(), otherwise the stored settings would not be found again.
void FF_EditTax::init() {
  FF_Dialog::init();
  ffRestoreViewSettings(getApp(), kEditTaxSettingsName, {ffViewSettings(groupView, kGroupViewConfig)});
}

void FF_EditTax::fini() {
  ffStoreViewSettings(this, kEditTaxSettingsName, {ffViewSettings(groupView, kGroupViewConfig)});
}

// Only the caption changes; a number already typed stays as it is.
long FF_EditTax::onCmdTaxType(FXObject *, FXSelector, void *) {
  valueLabel->setText(FF_Tr(typeBox->getCurrentItem() == TYPE_FIXED ? "Amount" : "Percentage"));
  return 1;
}

// The lists are loaded before an account, currency or group is chosen from them. A type other than
// fixed is shown as percentual.
int FF_EditTax::toGui(const BE_TAX *tax) {
  value->reloadList();
  account->reloadList();
  if (const char *name = BE_Tax_GetName(tax); name && *name) nameField->setText(name);
  if (const char *code = BE_Tax_GetCode(tax); code && *code) codeField->setText(code);
  if (const char *d = BE_Tax_GetDescription(tax); d && *d) descriptionField->setText(d);
  account->setAccountId(BE_Tax_GetAccountId(tax));
  // The currency is set only together with an amount, so a tax without one shows neither.
  if (const STV_VALUE *amount = BE_Tax_GetAmount(tax)) {
    value->getTextField()->setText(ffFullAmountText(amount));
    value->setCommodityId(BE_Tax_GetCommodityId(tax));
  }
  // Notifies only when the entry changes, so a percentual tax keeps the caption "Value".
  typeBox->setCurrentItem(BE_Tax_GetType(tax) == TYPE_FIXED ? TYPE_FIXED : TYPE_PERCENTUAL, TRUE);
  groupView->reloadGroups();
  // Group id 0 stands for no group, and fromGui() writes 0 when none is selected.
  if (const uint32_t gid = BE_Tax_GetGroupId(tax)) {
    groupView->selectGroup(static_cast<int>(gid), TRUE);
    groupView->makeGroupVisible(static_cast<int>(gid));
  }
  return 0;
}

// Returns the parsed amount and the account id through its parameters, which are complete only
// when the result is 0. Checks run in the order name, value, account, and the first failure ends
// them.
int FF_EditTax::readInput(bool quiet, stv::ValuePtr &amount, uint32_t &accountId) {
  if (ffSimplifiedText(nameField).empty())
    return FF_RefuseInput(quiet, this, nameField, "Missing tax name", VELK_ERROR_NO_DATA);
  // One reading of the value for the check and the write-back.
  if (int rv = ffRefuseDecimalText(quiet, this, value->getTextField(), ffReadDecimalText(value->getText(), amount)))
    return rv;
  // Refuses 0 as well as negative values such as -5.
  if (!STV_Value_IsPositive(amount.get()))
    return FF_RefuseInput(quiet, this, value->getTextField(), "The tax amount must be greater than zero.",
                          VELK_ERROR_BAD_DATA);
  accountId = account->getAccountId();
  // Id 0 with an empty text means that no account is wanted and is accepted. Id 0 with some text
  // means that the text names no account.
  if (accountId == 0 && !account->getText().simplify().empty())
    return FF_RefuseInput(quiet, this, account, kFF_AccountTextNamesNone, VELK_ERROR_INVALID);
  return 0;
}

int FF_EditTax::checkInput(bool quiet) {
  stv::ValuePtr amount;
  uint32_t accountId = 0;
  return readInput(quiet, amount, accountId);
}

// Reads quietly, and on a refusal returns before the first setter, so the record is left
// unchanged.
int FF_EditTax::fromGui(BE_TAX *tax) {
  stv::ValuePtr amount;
  uint32_t accountId = 0;
  if (int rv = readInput(true, amount, accountId); rv != 0) return rv;
  BE_Tax_SetName(tax, ffSimplifiedText(nameField).text());
  // Code and description are optional and become null when empty; the name needs no such case
  // because readInput() has refused an empty one.
  const FXString code = ffSimplifiedText(codeField), description = ffSimplifiedText(descriptionField);
  BE_Tax_SetCode(tax, code.empty() ? nullptr : code.text());
  BE_Tax_SetDescription(tax, description.empty() ? nullptr : description.text());
  BE_Tax_SetAccountId(tax, accountId);
  BE_Tax_SetType(tax, typeBox->getCurrentItem() == TYPE_FIXED ? TYPE_FIXED : TYPE_PERCENTUAL);
  BE_Tax_SetAmount(tax, amount.get());
  // A fixed amount without a currency chosen is in the book's currency: an amount without
  // one could not be put on an invoice.
  uint32_t commodityId = value->getCommodityId();
  // With nothing chosen and a main currency id of 3, a fixed amount gets 3, while a percentage
  // keeps 0.
  if (commodityId == 0 && typeBox->getCurrentItem() == TYPE_FIXED && app) commodityId = app->getMainCommodityId();
  BE_Tax_SetCommodityId(tax, commodityId);
  const BE_GROUP *group = groupView->getFirstSelectedGroup();
  BE_Tax_SetGroupId(tax, group ? BE_Group_GetId(group) : 0);
  return 0;
}

// The && stops at a null tax, so no dialog is opened for it.
bool FF_EditTax::editTax(FF_App *app, FXWindow *owner, const FXString &title, BE_TAX *tax) {
  return ffRecordGiven(tax, "No tax") && ffEditRecord<FF_EditTax>(app, owner, title, tax);
}
