#pragma once
// Edits one transaction with all of its splits: booking date, receipt, memo (which may hold
// several lines) and a table of splits (memo, account, debit and credit amount). The table
// always ends with the new-split row, which is not part of the transaction: it starts with
// the amount that would balance it, and editing it makes it a split and appends a fresh
// row. Ok needs every split with an account and a currency and the splits of each currency
// adding up to zero. The caller's transaction is rewritten only after Ok; the book is never
// written here.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_transaction.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
class FF_DateEdit;
class FF_SplitTable;

class FF_EditTransaction : public FF_Dialog {
  FXX_DECLARE(FF_EditTransaction)
public:
  enum { ID_TEXTFIELD = FF_Dialog::ID_LAST + 2, ID_SPLITTABLE, ID_DATE, ID_DELETE_SPLIT, ID_LAST };

  FF_EditTransaction(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_EditTransaction() override;

  long onCmdTextField(FXObject *, FXSelector, void *);
  long onSplitReplaced(FXObject *, FXSelector, void *);
  long onSplitRightBtnRelease(FXObject *, FXSelector, void *);
  long onCmdDeleteSplit(FXObject *, FXSelector, void *);

  // toGui: Fills the fields and the table (copies of the splits, then the new-split row) → 0.
  // checkInput: → 0, VELK_ERROR_INVALID (unreadable date) or VELK_ERROR_BAD_DATA (a split without
  // account or currency, or splits that do not balance per currency).
  // fromGui: Date, receipt, memo and copies of the splits of every row but the last; the transaction
  // is marked modified → 0, or VELK_ERROR_INVALID with t untouched when the date is bad.
  FF_RECORD_DIALOG_IO(BE_TRANSACTION);

  // The kept size, then the table's column widths and sort arrow ("splitsColumns",
  // "splitsSortByColumn", "sortUp"); fini stores them.
  void init() override;
  void fini() override;
  // Wide enough for the splits' memos and accounts (a partner's account path) where the
  // screen has room: the toolkit's width grown by what the split table needs beyond its own.
  FXint getDefaultWidth() override;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  static bool editTransaction(FF_App *app, FXWindow *owner, const FXString &title, BE_TRANSACTION *t);

  FF_DIALOG_WIDGET(FF_DateEdit, dateField, getDateField);
  FF_DIALOG_WIDGET(FXTextField, receiptField, getReceiptField);
  FF_DIALOG_WIDGET(FF_SplitTable, splitTable, getSplitTable);

  FF_App *app = nullptr;
  // Several lines; shownMemo is the memo shown, written back unless the user changed it.
  FF_DIALOG_WIDGET(FXText, memoField, getMemoField);
  FXString shownMemo;
};
