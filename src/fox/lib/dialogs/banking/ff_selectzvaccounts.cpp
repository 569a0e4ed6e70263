/*
 * Lets the user mark several online accounts in a check tree and returns copies of the marked
 * records. selectAccounts() runs the dialog: setAccountSpecs() fills the tree from the caller's
 * specs, presses on check boxes change the marks, and getCheckedAccounts() collects them after
 * acceptance. Selection plays no part in the result; only the check marks count.
 */
#include <dialogs/banking/ff_selectzvaccounts.h>

#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/checktree.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <dialogs/banking/ff_zvaccountspecs.h>
#include <views/ff_bankaccounttree.h>

FXDEFMAP(FF_SelectZvAccounts) FF_SelectZvAccountsMap[] = {
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, FF_SelectZvAccounts::ID_TREE, FF_SelectZvAccounts::onTreeLeftBtnPress),
};

FXIMPLEMENT(FF_SelectZvAccounts, FF_Dialog, FF_SelectZvAccountsMap, ARRAYNUMBER(FF_SelectZvAccountsMap))

FF_SelectZvAccounts::FF_SelectZvAccounts(FF_App *app, FXWindow *owner, const FXString &title, const FXString &htmlText,
                                         FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  ffExplanation(frame, htmlText);
  tree = new FF_BankAccountTree(frame, this, ID_TREE,
                                FXuint(FOLDINGLIST_SINGLESELECT) | FXXCHECKTREE_CHECKBOXES | FRAME_SUNKEN |
                                    FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  ffOkCancelRow(frame, this);
  keepSettings("FF_SelectZvAccounts", FF_FallbackSize(100, 440), tree);
}

FF_SelectZvAccounts::~FF_SelectZvAccounts() = default;

// Returning 1 tells the tree that the press is dealt with, so its own handling, which would select
// the row, does not run. Returning 0 for a press beside a check box leaves that normal handling in
// place.
long FF_SelectZvAccounts::onTreeLeftBtnPress(FXObject *, FXSelector, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  FXFoldingItem *item = tree->getItemAt(event->win_x, event->win_y);
  if (!item || tree->hitItem(item, event->win_x, event->win_y) != FXXCheckTreeItem::HIT_CHECKBOX) return 0;
  auto *account = dynamic_cast<FF_BankAccountTreeItem *>(item);
  if (!account) return 0;
  account->setChecked(!account->isChecked());
  tree->updateItem(account);
  return 1;
}

void FF_SelectZvAccounts::setAccountSpecs(const ZV_ACCOUNTSPEC_LIST *specs) {
  // A null spec list adds no rows.
  for (const ZV_ACCOUNTSPEC *s = specs ? ZV_AccountSpec_List_First(specs) : nullptr; s; s = ZV_AccountSpec_List_Next(s))
    tree->addBankAccount(ffBankAccountFromSpec(s, FF_SpecIdAs::BankingId), nullptr, nullptr);
  tree->killSelection(false);
}

BE_BANKACCOUNT_LIST *FF_SelectZvAccounts::getCheckedAccounts() const {
  be::BankAccountListPtr list(BE_BankAccount_List_new());
  // getBelow() also goes down into child items, so nested rows are visited as well as top-level
  // ones.
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = i->getBelow()) {
    auto *item = dynamic_cast<FF_BankAccountTreeItem *>(i);
    // The copies outlive the dialog and its tree, which are gone when selectAccounts() returns.
    if (item && item->getBankAccount() && item->isChecked())
      BE_BankAccount_List_Add(BE_BankAccount_dup(item->getBankAccount()), list.get());
  }
  if (BE_BankAccount_List_GetCount(list.get()) == 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No account selected");
    return nullptr;
  }
  return list.release();
}

BE_BANKACCOUNT_LIST *FF_SelectZvAccounts::selectAccounts(FF_App *app, FXWindow *owner, const FXString &title,
                                                         const FXString &htmlText, const ZV_ACCOUNTSPEC_LIST *specs) {
  FF_SelectZvAccounts dialog(app, ffDialogOwner(owner), title, htmlText);
  // Stays null when the runner never reaches the read step below.
  BE_BANKACCOUNT_LIST *checked = nullptr;
  ffRunDialog(
      dialog,
      [&] {
        dialog.setAccountSpecs(specs);
        return 0;
      },
      [&] {
        checked = dialog.getCheckedAccounts();
        // Reports success even when nothing is checked; the caller learns of that from the null
        // list.
        return 0;
      });
  return checked;
}
