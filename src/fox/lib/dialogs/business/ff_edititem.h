#pragma once
// Edits one item (an article or service, or an item template): code, name, quantity with
// unit, buy and sell side (tax, price, account), cost-of-sales account and memo. Works on
// the caller's record; the caller stores it.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_commodity.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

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

  // toGui: Needs an open book (else VELK_ERROR_INTERNAL): reloads the pickers and the book's
  // currencies, then shows the item; quantity and prices with every decimal they carry,
  // prices in the item's currency → 0.
  // checkInput: In this order: a code, a readable quantity, the cost-of-sales account, buy tax, buy
  // account and buy price, the same of the sell side (an empty picker or price passes; a
  // price must name a currency of the book), and both prices in one currency. Unless quiet
  // the user is told and the field gets the focus → 0 or VELK_ERROR_INVALID.
  // fromGui: The same checks, quietly; then the fields into item (an empty text clears its value; the
  // item's currency becomes that of its prices; the memo keeps its line breaks) → 0 or the check's
  // code with item unchanged.
  FF_RECORD_DIALOG_IO(BE_ITEM);

  // Enter in the code and name fields: consumed, so that it does not accept the dialog.
  long onCmdTextField(FXObject *, FXSelector, void *);
  // Keys of the dialog: Enter in the code or name field stays the field's (above); every
  // other key as in every dialog.
  long onKeyPress(FXObject *, FXSelector, void *);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on item (tableType: items or item templates, both edited alike): true
  // after Ok with item written, false after Cancel or without an open book, item untouched.
  static bool editItem(FF_App *app, FXWindow *owner, const FXString &title, int tableType, BE_ITEM *item);

  FF_DIALOG_WIDGET(FXTextField, codeField, getCodeField);
  FF_DIALOG_WIDGET(FXTextField, nameField, getNameField);
  FF_DIALOG_WIDGET(FF_ValueEdit, amountField, getAmountField);
  FF_DIALOG_WIDGET(FF_AccountEdit, costOfSalesAccount, getCostOfSalesAccount);
  FF_DIALOG_WIDGET(FF_TaxEdit, buyTax, getBuyTax);
  FF_DIALOG_WIDGET(FF_ValueEdit, buyPrice, getBuyPrice);
  FF_DIALOG_WIDGET(FF_AccountEdit, buyAccount, getBuyAccount);
  FF_DIALOG_WIDGET(FF_TaxEdit, sellTax, getSellTax);
  FF_DIALOG_WIDGET(FF_ValueEdit, sellPrice, getSellPrice);
  FF_DIALOG_WIDGET(FF_AccountEdit, sellAccount, getSellAccount);
  FF_DIALOG_WIDGET(FXText, memo, getMemo);

  struct Input;
  // The checks of checkInput; on success input holds what fromGui writes.
  int readInput(bool quiet, Input &input);
  void readBookData();

  FF_App *app = nullptr;
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  // The item's currency as read: a price typed without one is in it; 0 for none.
  uint32_t itemCommodityId = 0;
};
