#pragma once
// Edits one currency of the book: name, code, symbol, description and smallest unit. The
// caller stores it.
#include <cstdint>

#include <strovia/holders.h>
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
typedef struct BE_COMMODITY BE_COMMODITY;

class FF_EditCurrency : public FF_Dialog {
  FXX_DECLARE(FF_EditCurrency)
public:
  enum { ID_CODE = FF_Dialog::ID_LAST, ID_NAME, ID_SYMBOL, ID_DESCRIPTION, ID_UNIT, ID_LAST };

  FF_EditCurrency(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

  // toGui: Shows the currency; the smallest unit exactly as stored (at least two decimals), "0.01"
  // when it has none → 0.
  // checkInput: In this order: a name (VELK_ERROR_NO_DATA), a code (VELK_ERROR_NO_DATA) that no other
  // currency of the book has (VELK_ERROR_FOUND), a smallest unit (VELK_ERROR_NO_DATA) read by
  // the decimal-comma rule and greater than zero (VELK_ERROR_BAD_DATA). Unless quiet the
  // user is told and the field gets the focus.
  // fromGui: The same checks without messages, then the fields into currency (an empty symbol or
  // description clears it) → 0 or their code.
  FF_RECORD_DIALOG_IO(BE_COMMODITY);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on currency until the input passes (true, currency written) or the user
  // cancels (false, currency untouched). Keeps no settings.
  static bool editCurrency(FF_App *app, FXWindow *owner, const FXString &title, BE_COMMODITY *currency);

  FF_DIALOG_WIDGET(FXTextField, codeField, getCodeField);
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FXTextField, symbolField, getSymbolField);
  FF_DIALOG_WIDGET(FXTextField, descriptionField, getDescriptionField);
  FF_DIALOG_WIDGET(FXTextField, unitField, getUnitField);

  // The checks of checkInput; on success *unit holds the smallest unit.
  int readInput(bool quiet, stv::ValuePtr *unit);

  FF_App *app = nullptr;
  uint32_t currencyId = 0;
};
