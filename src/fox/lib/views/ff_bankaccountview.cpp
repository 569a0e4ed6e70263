/*
 * Plugs bank accounts into the shared object view with a table of texts and switches and a struct
 * of record operations, from which the macro at the end makes the three handlers. Accounts from a
 * list are copied, and the tree owns the copies. BANKACCOUNTVIEW_GROUP_CHOOSER is meant for the
 * dialog, so the constructor takes that bit out of the options for the frame and puts it into
 * dialogOptions instead.
 */
#include "views/ff_bankaccountview.h"

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct BankAccountViewRows
    : FF_OBJECTVIEW_ROWS(FF_BankAccountTree, BE_BANKACCOUNT_LIST, be::BankAccountPtr, BE_BankAccount) {
  // r is not const, so this picks the overload that takes the record over; the caller must not
  // free it afterwards.
  static void add(Tree *t, BE_BANKACCOUNT *r) { t->addBankAccount(r, nullptr, nullptr); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_BANKACCOUNT *r) {
    return ffDialogs().editBankAccount(v->ffApp(), v, title, static_cast<FF_BankAccountView *>(v)->getDialogOptions(),
                                       r);
  }
};

constexpr FF_ObjectViewKind kBankAccountKind = {
    .addObjectText = FF_N_("Add Account"),
    .editObjectText = FF_N_("Edit Account"),
    .deleteObjectText = FF_N_("Delete Account"),
    .modifiedLog = "Modified bank account",
    .addTitle = FF_N_("Add Bank Account"),
    .editTitle = FF_N_("Edit Bank Account"),
    .notes = FF_NOTE_INSERTED | FF_NOTE_REPLACED,
    .addKeepsSelection = true,
    .removesRow = true,
    .deleteCaption = FF_N_("Delete Account"),
    .deleteQuestion = FF_N_("Are you sure you want to delete the selected bank account?"),
};

}  // namespace

FXDEFMAP(FF_BankAccountView) FF_BankAccountViewMap[] = {
    FF_OBJECTVIEW_ENTRIES(FF_BankAccountView, onCmdAddAccount, onCmdEditAccount, onCmdDeleteAccount),
};

// A message without an entry in the map above goes on to FXHorizontalFrame, the base named here.
FXIMPLEMENT(FF_BankAccountView, FXHorizontalFrame, FF_BankAccountViewMap, ARRAYNUMBER(FF_BankAccountViewMap))

FF_BankAccountView::FF_BankAccountView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kBankAccountKind, ffMakeTree<FF_BankAccountTree>, p, opts & ~BANKACCOUNTVIEW_GROUP_CHOOSER, x, y, w,
                    h, kTreeOptions),
      dialogOptions(DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE | (opts & BANKACCOUNTVIEW_GROUP_CHOOSER)) {
  // The view lists a partner's accounts: no balances, nothing enqueued.
  getBankAccountTree()->dropBalanceColumns();
}

// The duplicates belong to the tree, so edits in the view do not touch the records of list.
void FF_BankAccountView::addBankAccounts(const BE_BANKACCOUNT_LIST *list) {
  for (auto *r = BankAccountViewRows::first(list); r; r = BankAccountViewRows::next(r))
    BankAccountViewRows::add(getBankAccountTree(), BankAccountViewRows::dup(r));
}

BE_BANKACCOUNT *FF_BankAccountView::getCurrentBankAccount() const {
  return getBankAccountTree()->getCurrentBankAccount();
}

BE_BANKACCOUNT *FF_BankAccountView::getFirstSelectedBankAccount() const {
  return getBankAccountTree()->getFirstSelectedBankAccount();
}

void FF_BankAccountView::getSelectedBankAccounts(BE_BANKACCOUNT_LIST2 *list) const {
  getBankAccountTree()->getSelectedBankAccounts(list);
}

FF_OBJECTVIEW_DEFINE_HANDLERS(FF_BankAccountView, BankAccountViewRows, onCmdAddAccount, onCmdEditAccount,
                              onCmdDeleteAccount)
