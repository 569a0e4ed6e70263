#pragma once
// Edits one tax: name, code, description, the account its sums are booked to, its type (a
// percentage or a fixed amount), its value with a currency, and its tax group. Works on the
// caller's record; the caller stores it.
#include <strovia/holders.h>
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
class FF_AccountEdit;
class FF_AmountEdit;
class FF_GroupView;
typedef struct BE_TAX BE_TAX;

class FF_EditTax : public FF_Dialog {
  FXX_DECLARE(FF_EditTax)
public:
  enum { ID_CODE = FF_Dialog::ID_LAST, ID_NAME, ID_DESCRIPTION, ID_TAX_TYPE, ID_VALUE, ID_GROUP_VIEW, ID_LAST };
  // The entries of the type box, in the order of the tax types.
  enum { TYPE_PERCENTUAL = 0, TYPE_FIXED = 1 };

  FF_EditTax(FF_App *app, FXWindow *owner, const FXString &title);

  // toGui: Reloads the currencies, accounts and tax groups and shows the tax; its value with every
  // decimal it carries, its group selected → 0.
  // checkInput: In this order: a name, a value (the decimal-comma rule; above zero), an account picker
  // that is empty or names an account. Unless quiet the user is told and the field gets the
  // focus → 0, VELK_ERROR_NO_DATA, VELK_ERROR_BAD_DATA or VELK_ERROR_INVALID.
  // fromGui: The same checks, quietly, then every field into tax (the group: the first selected one,
  // else none) → 0, or the check's code with tax unchanged.
  FF_RECORD_DIALOG_IO(BE_TAX);

  // The type box: the value's caption follows the type ("Percentage" or "Amount").
  long onCmdTaxType(FXObject *, FXSelector, void *);

  // The kept size, and the group view's columns in the sub-group "groupView".
  void init() override;
  void fini() override;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on tax: true after Ok with tax written, false after Cancel with tax
  // untouched (tax groups changed in the dialog stay stored).
  static bool editTax(FF_App *app, FXWindow *owner, const FXString &title, BE_TAX *tax);

  FF_DIALOG_WIDGET(FXTextField, codeField, getCodeField);
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FXTextField, descriptionField, getDescriptionField);
  FF_DIALOG_WIDGET(FF_AccountEdit, account, getAccount);
  FF_DIALOG_WIDGET(FXListBox, typeBox, getTypeBox);
  FF_DIALOG_WIDGET(FXLabel, valueLabel, getValueLabel);
  FF_DIALOG_WIDGET(FF_AmountEdit, value, getValue);
  FF_DIALOG_WIDGET(FF_GroupView, groupView, getGroupView);

  int readInput(bool quiet, stv::ValuePtr &amount, uint32_t &accountId);

  FF_App *app = nullptr;
};
