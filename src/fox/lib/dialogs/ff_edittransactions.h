#pragma once
// Shows the transactions made from newly imported statements before they are booked: one
// row per transaction with its date, amount, counter account and text. A counter account
// that no category, account rule or partner gave is marked, so that nothing is booked on an
// account the user did not see. "Ok" books the transactions; "Cancel" asks and then
// discards the import. The transactions are not changed here.
#include <fx.h>

#include <dialogs/ff_dialog.h>

typedef struct BE_TRANSACTION_LIST BE_TRANSACTION_LIST;
class FF_App;

class FF_EditTransactions : public FF_Dialog {
  FXDECLARE(FF_EditTransactions)
protected:
  FF_EditTransactions() = default;

public:
  FF_EditTransactions(FF_App *app, FXWindow *owner, const FXString &title, const BE_TRANSACTION_LIST *transactions);
  ~FF_EditTransactions() override;

  // Cancel, Escape and the close box ask whether the import is to be discarded.
  bool confirmCancel() override;

  FXIconList *getList() const { return list; }

  // Runs the dialog modally: true when the user accepted the transactions.
  static bool editTransactions(FF_App *app, FXWindow *owner, const FXString &title,
                               BE_TRANSACTION_LIST *transactions);

private:
  FXIconList *list = nullptr;
};
