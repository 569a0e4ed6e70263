/*
 * Lets the user edit a currency record in five text fields. toGui() fills the fields and remembers
 * the record's id, which the check for duplicate codes needs later. checkInput() and fromGui()
 * share readInput(), so the record is written under the same rules the user was held to. The
 * record itself changes only in fromGui(), and storing it in the book is left to the caller.
 */
#include <app/ff_dialog.h>
#include <dialogs/currency/ff_editcurrency.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_currencies.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_currencyrules.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>

// ID_CODE is the first id and ID_UNIT the last, four further on, so inserting or removing an id
// between them breaks the build here.
static_assert(FF_EditCurrency::ID_CODE == 62 && FF_EditCurrency::ID_UNIT == 66, "ids of the currency editor");

namespace {

// A NULL or empty text leaves the field alone, which in a newly built dialog means empty.
void setIfPresent(FXTextField *field, const char *text) {
  if (text && *text) field->setText(text);
}

}  // namespace

FXIMPLEMENT(FF_EditCurrency, FF_Dialog, nullptr, 0)

FF_EditCurrency::FF_EditCurrency(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  setAcceptStyle(FF_ACCEPT_CHECKING_AND_LOOPING);
  FXVerticalFrame *frame = ffDialogFrame(this);
  ffExplanation(frame, FF_Tr("Edit the currency."));
  auto *matrix = new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto field = [&](const char *label, int columns, FXSelector id, FXuint extra) {
    new FXLabel(matrix, FF_Tr(label));
    // With TEXTFIELD_ENTER_ONLY a field sends its command on Return and not when it merely loses
    // the focus.
    return new FXTextField(matrix, columns, this, id,
                           FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_COLUMN | extra);
  };
  nameField = field(FF_N_("Name"), 32, ID_NAME, LAYOUT_FILL_X);
  codeField = field(FF_N_("Code"), 4, ID_CODE, 0);
  symbolField = field(FF_N_("Symbol"), 4, ID_SYMBOL, 0);
  descriptionField = field(FF_N_("Description"), 32, ID_DESCRIPTION, LAYOUT_FILL_X);
  unitField = field(FF_N_("Smallest Unit"), 12, ID_UNIT, JUSTIFY_RIGHT);
  // The empty frame takes up the spare height and so keeps the buttons at the lower edge.
  new FXVerticalFrame(frame, LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  ffOkCancelRow(frame, this);
}

int FF_EditCurrency::toGui(const BE_COMMODITY *currency) {
  // Must be set before any check: with it a currency that keeps its own code is not reported as a
  // duplicate of itself.
  currencyId = BE_Commodity_GetId(currency);
  setIfPresent(nameField, BE_Commodity_GetName(currency));
  setIfPresent(codeField, BE_Commodity_GetCode(currency));
  setIfPresent(symbolField, BE_Commodity_GetSymbol(currency));
  setIfPresent(descriptionField, BE_Commodity_GetDescription(currency));
  unitField->setText(ffSmallestUnitText(BE_Commodity_GetSmallestUnit(currency)));
  return 0;
}

// The checks stop at the first failure, so the user sees one message at a time. *unit is filled
// only once name and code have passed.
int FF_EditCurrency::readInput(bool quiet, stv::ValuePtr *unit) {
  if (ffSimplifiedText(nameField).empty())
    return FF_RefuseInput(quiet, this, nameField, "Missing currency name", VELK_ERROR_NO_DATA);
  const FXString code = ffSimplifiedText(codeField);
  if (code.empty()) return FF_RefuseInput(quiet, this, codeField, "Missing currency code", VELK_ERROR_NO_DATA);
  // Codes can be compared only with an open book; without one this check is left out.
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    be::CommodityListPtr currencies(BE_Commodity_List_new());
    // VELK_ERROR_NOT_FOUND counts as an empty list. Other read errors are logged, and the checks
    // go on without comparing codes.
    if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
        rv < 0 && rv != VELK_ERROR_NOT_FOUND)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
    else if (BE_Commodity_List_FindOtherCode(currencies.get(), code.text(), currencyId) != 0)
      return FF_RefuseInput(quiet, this, codeField, "Another currency of the book already has this code",
                            VELK_ERROR_FOUND);
  }
  // The text must be read before the two range tests, as they work on the value in *unit.
  if (int rv = ffRefuseDecimalText(quiet, this, unitField, ffReadDecimalText(unitField->getText(), *unit))) return rv;
  if (!STV_Value_IsPositive(unit->get()))
    return FF_RefuseInput(quiet, this, unitField, "The smallest unit must be greater than zero.", VELK_ERROR_BAD_DATA);
  // Catches a unit entered as a count: for a currency with cents 0.01 passes, while 100 is
  // positive but above 1 and is refused.
  if (!BE_Commodity_IsValidSmallestUnit(unit->get()))
    return FF_RefuseInput(quiet, this, unitField,
                          "The smallest unit is an amount not above 1, such as 0.01 for cents, not their number.",
                          VELK_ERROR_BAD_DATA);
  return 0;
}

int FF_EditCurrency::checkInput(bool quiet) {
  stv::ValuePtr unit;
  return readInput(quiet, &unit);
}

int FF_EditCurrency::fromGui(BE_COMMODITY *currency) {
  stv::ValuePtr unit;
  // The checks run again, quietly, and before the first setter, so a refused input leaves the
  // currency unchanged.
  if (int rv = readInput(true, &unit); rv != 0) return rv;
  BE_Commodity_SetName(currency, ffSimplifiedText(nameField).text());
  BE_Commodity_SetCode(currency, ffSimplifiedText(codeField).text());
  // Name and code were just found not to be empty, but symbol and description may be; they are
  // then stored as NULL instead of an empty string.
  const FXString symbol = ffSimplifiedText(symbolField);
  const FXString description = ffSimplifiedText(descriptionField);
  BE_Commodity_SetSymbol(currency, symbol.empty() ? nullptr : symbol.text());
  BE_Commodity_SetDescription(currency, description.empty() ? nullptr : description.text());
  BE_Commodity_SetSmallestUnit(currency, unit.get());
  return 0;
}

bool FF_EditCurrency::editCurrency(FF_App *app, FXWindow *owner, const FXString &title, BE_COMMODITY *currency) {
  return ffEditRecord<FF_EditCurrency>(app, owner, title, currency);
}
