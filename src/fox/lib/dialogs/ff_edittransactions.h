#pragma once
// Shows the transactions made from newly imported statements before they are booked: one
// row per transaction with its date, amount and text; "Ok" books them, "Cancel" leaves the
// statements unbooked. The transactions are not changed here.
#include <fx.h>

typedef struct BE_TRANSACTION_LIST BE_TRANSACTION_LIST;
class FF_App;

class FF_EditTransactions : public FXDialogBox {
  FXDECLARE(FF_EditTransactions)
protected:
  FF_EditTransactions() = default;

public:
  FF_EditTransactions(FF_App *app, FXWindow *owner, const FXString &title, const BE_TRANSACTION_LIST *transactions);
  ~FF_EditTransactions() override;

  FXIconList *getList() const { return list; }

  // Runs the dialog modally: true when the user accepted the transactions.
  static bool editTransactions(FF_App *app, FXWindow *owner, const FXString &title,
                               BE_TRANSACTION_LIST *transactions);

private:
  FXIconList *list = nullptr;
};
