#include "views/ff_bankaccountview.h"

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct BankAccountRows
    : FF_RecordRows<BE_BANKACCOUNT, BE_BANKACCOUNT_LIST, be::BankAccountPtr, BE_BankAccount_new, BE_BankAccount_Attach,
                    BE_BankAccount_dup, BE_BankAccount_GetId, BE_BankAccount_GetGroupId, BE_BankAccount_SetGroupId,
                    BE_BankAccount_List_First, BE_BankAccount_List_Next, BE_BankAccount_List_Add> {
  using Tree = FF_BankAccountTree;
  using Item = FF_BankAccountTreeItem;
  static BE_BANKACCOUNT *record(const Item *i) { return i->getBankAccount(); }
  static void add(Tree *t, BE_BANKACCOUNT *r) { t->addBankAccount(r, nullptr, nullptr); }
  static Item *find(const Tree *t, const BE_BANKACCOUNT *r) { return t->findBankAccountItemByPtr(r); }
  static bool edit(FF_ObjectView *v, const FXString &title, BE_BANKACCOUNT *r) {
    return ffDialogs().editBankAccount(v->ffApp(), v, title, static_cast<FF_BankAccountView *>(v)->getDialogOptions(),
                                       r);
  }
};

constexpr FF_ObjectViewKind kBankAccountKind = {
    .addObjectText = FF_N_("Add Account"),
    .editObjectText = FF_N_("Edit Account"),
    .deleteObjectText = FF_N_("Delete Account"),
    .addTitle = FF_N_("Add Bank Account"),
    .editTitle = FF_N_("Edit Bank Account"),
    .modifiedLog = "Modified bank account",
    .notes = FF_NOTE_INSERTED | FF_NOTE_REPLACED,
    .addKeepsSelection = true,
    .removesRow = true,
    .deleteCaption = FF_N_("Delete Account"),
    .deleteQuestion = FF_N_("Are you sure you want to delete the selected bank account?"),
};

FF_GroupTree *makeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts) {
  return new FF_BankAccountTree(p, tgt, sel, opts);
}

}  // namespace

FXDEFMAP(FF_BankAccountView) FF_BankAccountViewMap[] = {
    FF_OBJECTVIEW_OBJECT_ENTRIES(FF_BankAccountView, onCmdAddAccount, onCmdEditAccount, onCmdDeleteAccount),
    FXMAPFUNC(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE, FF_BankAccountView::onChgTree),
};

FXIMPLEMENT(FF_BankAccountView, FXHorizontalFrame, FF_BankAccountViewMap, ARRAYNUMBER(FF_BankAccountViewMap))

FF_BankAccountView::FF_BankAccountView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kBankAccountKind, makeTree, p, opts & ~BANKACCOUNTVIEW_GROUP_CHOOSER, x, y, w, h, kTreeOptions),
      dialogOptions(DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE | (opts & BANKACCOUNTVIEW_GROUP_CHOOSER)) {
  // The view lists a partner's accounts: no balances, nothing enqueued.
  getBankAccountTree()->dropBalanceColumns();
}

void FF_BankAccountView::addBankAccounts(const BE_BANKACCOUNT_LIST *list) {
  for (auto *r = BankAccountRows::first(list); r; r = BankAccountRows::next(r))
    BankAccountRows::add(getBankAccountTree(), BankAccountRows::dup(r));
}

void FF_BankAccountView::getBankAccounts(BE_BANKACCOUNT_LIST *list) const { ffGetObjects<BankAccountRows>(this, list); }

BE_BANKACCOUNT *FF_BankAccountView::getCurrentBankAccount() const {
  return getBankAccountTree()->getCurrentBankAccount();
}

BE_BANKACCOUNT *FF_BankAccountView::getFirstSelectedBankAccount() const {
  return getBankAccountTree()->getFirstSelectedBankAccount();
}

void FF_BankAccountView::getSelectedBankAccounts(BE_BANKACCOUNT_LIST2 *list) const {
  getBankAccountTree()->getSelectedBankAccounts(list);
}

FF_BankAccountTree *FF_BankAccountView::getBankAccountTree() const { return ffViewTree<BankAccountRows>(this); }

long FF_BankAccountView::onCmdAddAccount(FXObject *, FXSelector, void *) { return ffAddObject<BankAccountRows>(this); }

long FF_BankAccountView::onCmdEditAccount(FXObject *, FXSelector, void *) {
  return ffEditObject<BankAccountRows>(this);
}

long FF_BankAccountView::onCmdDeleteAccount(FXObject *, FXSelector, void *) {
  return ffDeleteObject<BankAccountRows>(this);
}
