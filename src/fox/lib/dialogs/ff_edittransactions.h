#pragma once
// The check of the transactions proposed for newly imported statements before they are
// booked: one row per transaction with date, memo, amount, counter account, flags and
// import mark, coloured by how certain its accounts are (red: nothing assigned, yellow:
// rules of several accounts matched, green: one account). The user changes counter
// accounts in the table, lets the book's account rules assign them again ("Automatch"),
// edits a row's splits in the split editor, or makes a new account rule from a row's
// statement (context menu), which is stored at once. Ok passes only when every row can be
// booked (each split has an account, the splits of each currency balance, and each split is
// in the currency its account keeps); a refusal names the row and why. The caller books the
// rows. Cancel asks first.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_transaction.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_TransactionTable;
typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;

// Why t cannot be booked on the accounts (read with their stored balances): a split in
// another currency than its account keeps (that of its balance, else its primary or
// secondary currency), named with the account and both currencies; empty when none is.
FXString ffForeignCurrencyProblem(const BE_ACCOUNT_TREE *accounts, const BE_COMMODITY_LIST *commodities,
                                  const BE_TRANSACTION *t);

class FF_EditTransactions : public FF_Dialog {
  FXX_DECLARE(FF_EditTransactions)
public:
  enum {
    ID_TABLE = FF_Dialog::ID_LAST,
    ID_RULE_BY_PURPOSE,
    ID_RULE_BY_ACCOUNT,
    ID_RULE_BY_IBAN,
    ID_RULE_BY_NAME,
    ID_AUTOMATCH,
    ID_SPLIT_EDITOR,
    ID_LAST
  };

  FF_EditTransactions(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_EditTransactions() override;

  long onTableRightBtnRelease(FXObject *, FXSelector, void *);
  long onCmdCreateRule(FXObject *, FXSelector, void *);
  long onCmdAutomatch(FXObject *, FXSelector, void *);
  long onCmdSplitEditor(FXObject *, FXSelector, void *);

  // The table's caches from the book, a copy of every proposal as a row (list order), the
  // rows sorted by the sort column, then automatch → 0.
  int toGui(const BE_TRANSACTION_LIST *list);
  // Copies of the rows, in the table's order, appended to list → 0.
  int fromGui(BE_TRANSACTION_LIST *list);
  // Every row must be bookable (FF_App::checkSplits): else the first row that is not
  // becomes the current one, unless quiet the user is told why, and → VELK_ERROR_BAD_DATA.
  int checkInput(bool quiet) override;
  // Matches every row's statement against the book's account rules; a row whose counter
  // account the user chose keeps it.
  void automatch();
  // Cancel, Escape and the close box ask whether the import is to be discarded (with stored
  // statements: whether they are to stay unbooked).
  bool confirmCancel() override;
  void setStatementsStored(bool stored) { statementsStored = stored; }

  // The kept size, then the table's column widths and sort arrow; fini stores them.
  void init() override;
  void fini() override;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on copies of the proposals in list. On Ok list is emptied and refilled
  // with the rows as edited, in the table's order → true; on Cancel list is untouched → false.
  // statementsStored: the statements were in the book before this booking.
  static bool editTransactions(FF_App *app, FXWindow *owner, const FXString &title, BE_TRANSACTION_LIST *list,
                               bool statementsStored = false);

  FF_DIALOG_WIDGET(FF_TransactionTable, table, getTable);

  // The table re-reads accounts, currencies and partners and draws every row again.
  void refreshTable();

  FF_App *app = nullptr;
  bool statementsStored = false;
};
