#pragma once
// Asks the user which of the book's own bank accounts an account of an import is (the data
// of the import's account above a list of the own bank accounts), or, without such data,
// which bank account to assign.
#include <cstdint>

#include <fx.h>

typedef struct BE_BANKACCOUNT BE_BANKACCOUNT;
class FF_App;

class FF_SelectBankAccount : public FXDialogBox {
  FXDECLARE(FF_SelectBankAccount)
protected:
  FF_SelectBankAccount() = default;

public:
  enum { ID_LIST = FXDialogBox::ID_LAST, ID_LAST };

  // The list holds the own bank accounts (owner type 0) of the application's open book;
  // without a pattern the bank account preselectId (0: none) is selected.
  FF_SelectBankAccount(FF_App *app, FXWindow *owner, const FXString &title, const BE_BANKACCOUNT *pattern,
                       uint32_t preselectId = 0);
  ~FF_SelectBankAccount() override;

  long onCmdAccept(FXObject *, FXSelector, void *);

  FXList *getList() const { return list; }
  // The id of the selected bank account, 0 when none is selected.
  uint32_t getSelectedId() const;

  // Runs the dialog modally: true with id set when the user accepted a bank account. Without
  // a pattern *id is the bank account selected at first.
  static bool selectBankAccount(FF_App *app, FXWindow *owner, const FXString &title,
                                const BE_BANKACCOUNT *pattern, uint32_t *id);

private:
  FXList *list = nullptr;
};
