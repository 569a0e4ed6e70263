#pragma once
// The question of an import whose statements are in currencies the book lacks: it names the
// currencies and how many statements they hold, and offers to add the currencies, to book
// the other statements now and keep these without booking, or to cancel the import.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;

// The user's answer.
enum FF_UnknownCurrencyChoice {
  FF_UNKNOWN_CURRENCY_CANCEL = 0,
  FF_UNKNOWN_CURRENCY_ADD,
  FF_UNKNOWN_CURRENCY_BOOK_OTHERS,
};

class FF_UnknownCurrencies : public FF_Dialog {
  FXX_DECLARE(FF_UnknownCurrencies)
public:
  enum { ID_BOOK_OTHERS = FF_Dialog::ID_LAST, ID_LAST };

  // currencies: the codes as shown ("DEM, PLN"), count of them; unbookable: the statements in
  // them; others: the statements that can be booked (without any, "Book Others" is disabled);
  // stored: the statements were in the book before (cancelling leaves them unbooked).
  FF_UnknownCurrencies(FXWindow *owner, const FXString &title, const FXString &currencies, int count, int unbookable,
                       int others, bool stored);
  ~FF_UnknownCurrencies() override;

  long onCmdBookOthers(FXObject *, FXSelector, void *);

  FF_UnknownCurrencyChoice getChoice() const { return choice; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the question → the answer (Cancel, Escape and the close box: FF_UNKNOWN_CURRENCY_CANCEL).
  static int askUnknownCurrencies(FF_App *app, FXWindow *owner, const FXString &currencies, int count, int unbookable,
                                  int others, bool stored);

  FF_DIALOG_WIDGET(FXButton, addButton, getAddButton);
  FF_DIALOG_WIDGET(FXButton, othersButton, getOthersButton);

  FF_UnknownCurrencyChoice choice = FF_UNKNOWN_CURRENCY_ADD;
};
