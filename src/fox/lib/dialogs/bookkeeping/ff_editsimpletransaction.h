#pragma once
// Enters transactions of two splits, money moving from one account to another, and books
// each accepted entry at once; the follow-up buttons book the entry and start the next one
// with the same accounts, amount and texts, the dates moved.
#include <widgora/foxclass.h>

#include <cstdint>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_transaction.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_AccountEdit;
class FF_DateEdit;

// Constructor option: show the group of follow-up buttons.
#define EDITSIMPLETRANSACTION_CREATE_ANOTHER 0x04000000u

class FF_EditSimpleTransaction : public FF_Dialog {
  FXX_DECLARE(FF_EditSimpleTransaction)
public:
  enum {
    ID_BOOKINGDATE = FF_Dialog::ID_LAST + 1,
    ID_VALUTADATE,
    ID_FROM,
    ID_TO,
    ID_AMOUNT,
    ID_CHECKNUMBER,
    ID_MEMO,
    ID_SAMEDAY,
    ID_NEXTDAY,
    ID_NEXTWEEK,
    ID_NEXTMONTH,
    ID_LAST
  };

  FF_EditSimpleTransaction(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_EditSimpleTransaction() override;

  long onCmdFollowUp(FXObject *, FXSelector, void *);
  long onCmdBookingDate(FXObject *, FXSelector, void *);

  // Re-reads the book's currencies and accounts (an open book needed). → 0 or the book's
  // code, the old lists kept.
  int reload();
  // → 0, VELK_ERROR_INTERNAL without a book, or the amount formatting's code.
  int toGui(const BE_TRANSACTION *t);
  // Dates, check number, memo and two new splits ("from" first). → 0 or
  // VELK_ERROR_BAD_DATA; unless quiet the user is told why.
  int fromGui(BE_TRANSACTION *t, bool quiet);
  int checkInput(bool quiet) override;

  int getFollowUp() const { return followUp; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Books every accepted pass; tmpl (the caller's) fills the first. → true when the last
  // pass ended with Ok.
  static bool editTransactions(FF_App *app, FXWindow *owner, const FXString &title, const BE_TRANSACTION *tmpl);

  FF_DIALOG_WIDGET(FF_DateEdit, bookingDate, getBookingDateField);
  FF_DIALOG_WIDGET(FF_DateEdit, valutaDate, getValutaDateField);
  FF_DIALOG_WIDGET(FF_AccountEdit, fromAccount, getFromField);
  FF_DIALOG_WIDGET(FF_AccountEdit, toAccount, getToField);
  FF_DIALOG_WIDGET(FXTextField, amountField, getAmountField);

  // The account's primary currency; an account the tree lacks (made in a picker of this
  // dialog after the tree was read) is looked up in the tree read again.
  uint32_t primaryCurrencyOf(uint32_t accountId);
  int readAccounts();
  // Shows the memo of t, else the first memo of its first two splits; a pass without one
  // keeps the memo shown before.
  void showMemo(const BE_TRANSACTION *t);

  FF_App *app = nullptr;
  FXTextField *checkNumberField = nullptr;
  // Several lines; shownMemo is the memo shown, written back unless the user changed it.
  FF_DIALOG_WIDGET(FXText, memoField, getMemoField);
  FXString shownMemo;
  int followUp = 0;
  be::AccountTreePtr accounts;
  be::CommodityListPtr commodities;
};
