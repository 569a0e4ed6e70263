#pragma once
// Edits one item (an article or service, or an item template): code, name, quantity with
// unit, buy and sell side (tax, price, account), cost-of-sales account and memo. Works on
// the caller's record; the caller stores it.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_commodity.h>

#include <app/ff_dialog.h>

class FF_App;
class FF_AccountEdit;
class FF_TaxEdit;
class FF_ValueEdit;
typedef struct BE_ITEM BE_ITEM;

class FF_EditItem : public FF_Dialog {
  FXX_DECLARE(FF_EditItem)
public:
  enum { ID_TEXTFIELD = FF_Dialog::ID_LAST + 1, ID_LAST };

  FF_EditItem(FF_App *app, FXWindow *owner, const FXString &title);

  // Needs an open book (else VELK_ERROR_INTERNAL): reloads the pickers and the book's
  // currencies, then shows the item; quantity and prices with every decimal they carry,
  // prices in the item's currency → 0.
  int toGui(const BE_ITEM *item);
  // In this order: a code, a readable quantity, the cost-of-sales account, buy tax, buy
  // account and buy price, the same of the sell side (an empty picker or price passes; a
  // price must name a currency of the book), and both prices in one currency. Unless quiet
  // the user is told and the field gets the focus → 0 or VELK_ERROR_INVALID.
  int checkInput(bool quiet) override;
  // The same checks, quietly; then the fields into item (an empty text clears its value; the
  // item's currency becomes that of its prices; the memo is one line) → 0 or the check's
  // code with item unchanged.
  int fromGui(BE_ITEM *item);

  // Enter in the code and name fields: consumed, so that it does not accept the dialog.
  long onCmdTextField(FXObject *, FXSelector, void *);

  FXTextField *getCodeField() const { return codeField; }
  FXTextField *getNameField() const { return nameField; }
  FF_ValueEdit *getAmountField() const { return amountField; }
  FF_TaxEdit *getBuyTax() const { return buyTax; }
  FF_ValueEdit *getBuyPrice() const { return buyPrice; }
  FF_AccountEdit *getBuyAccount() const { return buyAccount; }
  FF_TaxEdit *getSellTax() const { return sellTax; }
  FF_ValueEdit *getSellPrice() const { return sellPrice; }
  FF_AccountEdit *getSellAccount() const { return sellAccount; }
  FF_AccountEdit *getCostOfSalesAccount() const { return costOfSalesAccount; }
  FXText *getMemo() const { return memo; }

  // Runs the dialog on item (tableType: items or item templates, both edited alike): true
  // after Ok with item written, false after Cancel or without an open book, item untouched.
  static bool editItem(FF_App *app, FXWindow *owner, const FXString &title, int tableType, BE_ITEM *item);

private:
  struct Input;
  // The checks of checkInput; on success input holds what fromGui writes.
  int readInput(bool quiet, Input &input);
  void readBookData();

  FF_App *app = nullptr;
  FXTextField *codeField = nullptr;
  FXTextField *nameField = nullptr;
  FF_ValueEdit *amountField = nullptr;
  FF_AccountEdit *costOfSalesAccount = nullptr;
  FF_TaxEdit *buyTax = nullptr;
  FF_ValueEdit *buyPrice = nullptr;
  FF_AccountEdit *buyAccount = nullptr;
  FF_TaxEdit *sellTax = nullptr;
  FF_ValueEdit *sellPrice = nullptr;
  FF_AccountEdit *sellAccount = nullptr;
  FXText *memo = nullptr;
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
};
