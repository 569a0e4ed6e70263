#pragma once
// The dialog of one payment: its enter date and the amount paid with its currency. The
// amount sits on the sell price of the payment's item for an incoming payment and on the
// buy price for an outgoing one. Accepting replaces the job's items by one new item; the
// dialog never writes to the book.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_job.h>
#include <velkano/holders.h>

class FF_App;
class FF_DateEdit;
class FF_ValueEdit;

class FF_EditPayment : public FF_Dialog {
  FXX_DECLARE(FF_EditPayment)
public:
  enum { ID_AMOUNT = FF_Dialog::ID_LAST, ID_DATE, ID_LAST };

  FF_EditPayment(bool outgoing, FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog modally on the payment (direction an FF_PaymentDirection) → true when
  // the user accepted and the date and amount were stored in it; else it is left as it was.
  static bool editPayment(FF_App *app, FXWindow *owner, const FXString &title, BE_JOB *payment, int direction);

public:
  // toGui: Reads the book's currencies, shows the enter date and the first item's price with its
  // currency (selected). Always 0.
  // checkInput: 0 when the date parses and the amount is a number in a currency of the book (the
  // payment's when the text names none) and a whole multiple of that currency's smallest unit;
  // else VELK_ERROR_INVALID (an empty amount quietly so).
  // fromGui: Stores the date, then replaces the items by one item carrying the amount → 0, or
  // VELK_ERROR_INVALID for a bad date (nothing stored) or an empty or bad amount.
  FF_RECORD_DIALOG_IO(BE_JOB);
  // Frees the currency list and reads it again from the open book (empty without one).
  void readCommodities();

  // Enter in the amount field: logged only, it does not accept the dialog.
  long onCmdTextField(FXObject *, FXSelector, void *);

private:
  FF_DIALOG_WIDGET(FF_DateEdit, dateEdit, getDateEdit);
  FF_DIALOG_WIDGET(FF_ValueEdit, amountEdit, getAmountEdit);

  FF_App *app = nullptr;
  be::CommodityListPtr commodities;
  // The currency of an amount typed without one: the payment's, else its line's; 0 for none.
  uint32_t defaultCommodityId = 0;
  bool outgoing = false;
};
