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

  FF_EditSimpleTransaction(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0,
                           FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0,
                           FXint pb = 0, FXint hs = 0, FXint vs = 0);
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
  FF_DateEdit *getBookingDateField() const { return bookingDate; }
  FF_DateEdit *getValutaDateField() const { return valutaDate; }
  FF_AccountEdit *getFromField() const { return fromAccount; }
  FF_AccountEdit *getToField() const { return toAccount; }
  FXTextField *getAmountField() const { return amountField; }
  FXText *getMemoField() const { return memoField; }

  // Books every accepted pass; tmpl (the caller's) fills the first. → true when the last
  // pass ended with Ok.
  static bool editTransactions(FF_App *app, FXWindow *owner, const FXString &title, const BE_TRANSACTION *tmpl);

private:
  uint32_t primaryCurrencyOf(uint32_t accountId) const;
  // Shows the memo of t, else the first memo of its first two splits; a pass without one
  // keeps the memo shown before.
  void showMemo(const BE_TRANSACTION *t);

  FF_App *app = nullptr;
  FF_DateEdit *bookingDate = nullptr;
  FF_DateEdit *valutaDate = nullptr;
  FF_AccountEdit *fromAccount = nullptr;
  FF_AccountEdit *toAccount = nullptr;
  FXTextField *amountField = nullptr;
  FXTextField *checkNumberField = nullptr;
  // Several lines; shownMemo is the memo shown, written back unless the user changed it.
  FXText *memoField = nullptr;
  FXString shownMemo;
  int followUp = 0;
  be::AccountTreePtr accounts;
  be::CommodityListPtr commodities;
};
