#pragma once
// The bank accounts of a business partner, edited in memory (the frame of
// views/ff_objectview.h without group buttons): the target, when one is set, gets
// SEL_INSERTED with a new account and SEL_REPLACED after an edit; "Delete Account" removes
// the row after a question. The owner reads the accounts back and stores them.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_bankaccount.h>

#include "views/ff_bankaccounttree.h"
#include "views/ff_objectview.h"

class FF_BankAccountView : public FF_ObjectView {
  FXX_DECLARE(FF_BankAccountView)
public:
  // View option: the bank account dialog shows its account-group chooser.
  static constexpr FXuint BANKACCOUNTVIEW_GROUP_CHOOSER = 0x80000000u;

  FF_BankAccountView(FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Adds a copy of every account of list, without balances (the tree is not cleared).
  void addBankAccounts(const BE_BANKACCOUNT_LIST *list);
  // The tree's accounts (the tree keeps them).
  BE_BANKACCOUNT *getCurrentBankAccount() const;
  BE_BANKACCOUNT *getFirstSelectedBankAccount() const;
  void getSelectedBankAccounts(BE_BANKACCOUNT_LIST2 *list) const;
  // getBankAccountTree and getBankAccounts (a copy of every account shown, depth first): views/ff_objectview.h.
  FF_OBJECTVIEW_RECORDS(FF_BankAccountTree, getBankAccountTree, BE_BANKACCOUNT_LIST, BankAccounts, BE_BankAccount)
  // The options the view hands the bank account dialog.
  FXuint getDialogOptions() const { return dialogOptions; }

  FF_OBJECTVIEW_HANDLERS(onCmdAddAccount, onCmdEditAccount, onCmdDeleteAccount)

private:
  FXuint dialogOptions = 0;
};
