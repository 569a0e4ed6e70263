/*
 * Fills a check tree with the accounts that the banking library reports and hands the ticked ones
 * to the wizard. Two stores matter here: the bank account list shared through the wizard, and the
 * tree's own records. init puts the reported accounts into both; leaveForward empties the shared
 * list and rebuilds it from the ticked rows. The shared list therefore means "known accounts" up
 * to that point and "chosen accounts" after it, while the tree still has the unticked ones if the
 * user comes back.
 */
#include "dialogs/wizards/setup/ff_setupwiz_bank.h"

#include <velkano/init.h>
#include <velkano/logger.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>

#include <app/ff_app.h>

#include <app/ff_tr.h>

#include <velkgui/fox16_html.h>
#include "app/ff_dialog.h"
#include "app/ff_dialogconfig.h"
#include "dialogs/banking/ff_zvaccountspecs.h"
#include "views/ff_bankaccounttree.h"

FXDEFMAP(FF_SetupWiz_Bank) FF_SetupWiz_BankMap[] = {
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, FF_SetupWiz_Bank::ID_TREE, FF_SetupWiz_Bank::onLeftBtnPress),
};
FXIMPLEMENT(FF_SetupWiz_Bank, FF_SetupWizPage, FF_SetupWiz_BankMap, ARRAYNUMBER(FF_SetupWiz_BankMap))

FF_SetupWiz_Bank::FF_SetupWiz_Bank(FF_SetupWiz *wiz) : FF_SetupWizPage(wiz, "bank") {
  textLabel = ffExplanation(this,
                            FF_Tr("<p>This is the list of bank accounts known to <b>Zentavo</b>, the online banking "
                                  "library.</p><p>This list is for informational purposes only. You can edit this "
                                  "list later.</p>"),
                            LAYOUT_FILL_X);
  auto *box = new FXGroupBox(this, FF_Tr("Bank Accounts"), FXuint(FRAME_LINE) | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                             0, 4, 4, 4, 4, 4, 4);
  tree = new FF_BankAccountTree(box, this, ID_TREE, LAYOUT_FILL_X | LAYOUT_FILL_Y | FXXCHECKTREE_CHECKBOXES);
}

void FF_SetupWiz_Bank::enterForward() {
  // The columns are fitted on entry, after init has filled the rows, and the layout that follows
  // works with the new widths.
  tree->growColumnsToContents();
  layout();
  getWizard()->enableNextButton();
}

void FF_SetupWiz_Bank::enterBackward() { getWizard()->enableNextButton(); }

void FF_SetupWiz_Bank::init(VELK_DB_NODE *group) {
  ffRestoreHeaders(tree, group, kFF_HeaderConfigKeys);
  auto *app = dynamic_cast<FF_App *>(getApp());
  ZV_BANKING *banking = app ? app->getBanking() : nullptr;
  VELK_ASSERT(banking);  // "ab": the application holds the banking handle for its whole life
  tree->clearItems();
  BE_BANKACCOUNT_LIST *list = getSetupWiz()->getBankAccountList();
  // Emptying both the tree and the list before the read keeps a repeated init from doubling
  // accounts, and leaves the page empty when the read fails.
  BE_BankAccount_List_Clear(list);
  ZV_ACCOUNTSPEC_LIST *specs = nullptr;
  if (ZV_Banking_GetAccountSpecList(banking, &specs) < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No bank accounts");
  } else {
    for (ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(specs); s; s = ZV_AccountSpec_List_Next(s))
      BE_BankAccount_List_Add(ffBankAccountFromSpec(s, FF_SpecIdAs::BankingId), list);
    // The specs are freed after the loop, because s and its successor are elements of this list.
    ZV_AccountSpec_List_free(specs);
  }
  // The rows get duplicates because leaveForward clears the shared list before it reads the
  // accounts from the rows.
  for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(list); ba; ba = BE_BankAccount_List_Next(ba))
    tree->addBankAccount(BE_BankAccount_dup(ba), nullptr, nullptr);
  tree->sort();
}

void FF_SetupWiz_Bank::fini(VELK_DB_NODE *group) { ffStoreHeaders(tree, group, kFF_HeaderConfigKeys); }

void FF_SetupWiz_Bank::leaveForward() {
  BE_BANKACCOUNT_LIST *list = getSetupWiz()->getBankAccountList();
  BE_BankAccount_List_Clear(list);
  // With three accounts of which the first and third are ticked, the list ends up with two
  // records; with no ticks it stays empty, which the page accepts.
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    // Rows of another item class, or without an account, are passed over.
    auto *bi = dynamic_cast<FF_BankAccountTreeItem *>(i);
    if (bi && bi->getBankAccount() && bi->isChecked())
      BE_BankAccount_List_Add(BE_BankAccount_dup(bi->getBankAccount()), list);
  }
}

long FF_SetupWiz_Bank::onLeftBtnPress(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  FXFoldingItem *item = tree->getItemAt(event->win_x, event->win_y);
  auto *bi = dynamic_cast<FF_BankAccountTreeItem *>(item);
  // A click beside the rows gives no item, so bi is null and hitItem is not reached. Returning 0
  // reports the press as unhandled, which leaves clicks outside the tick box to the tree.
  if (!bi || tree->hitItem(item, event->win_x, event->win_y) != FXXCheckTreeItem::HIT_CHECKBOX) return 0;
  bi->setChecked(!bi->isChecked());
  tree->updateItem(item);
  return 1;
}
