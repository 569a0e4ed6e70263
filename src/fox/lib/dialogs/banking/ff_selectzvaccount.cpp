/*
 * Shows the online accounts the banking library lists in a modal dialog and hands back the unique
 * id of the one picked. reload() turns each account spec into a bank account record owned by the
 * accounts list and adds a tree row pointing at it, so rows have to be cleared before that list is
 * replaced or destroyed. checkInput() and fromGui() both work from the tree's first selected
 * record, and selectAccount() ties reload() and fromGui() together through the shared dialog
 * runner.
 */
#include <dialogs/banking/ff_selectzvaccount.h>

#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <dialogs/banking/ff_zvaccountspecs.h>
#include <dialogs/ff_pickedid.h>
#include <views/ff_bankaccounttree2.h>

FXIMPLEMENT(FF_SelectZvAccount, FF_Dialog, nullptr, 0)

FF_SelectZvAccount::FF_SelectZvAccount(FF_App *app, FXWindow *owner, const FXString &title, uint32_t, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  // Ok ends the run at once; without a selection the entry shows the dialog again.
  setAcceptStyle(FF_ACCEPT_LOOPING);
  FXVerticalFrame *frame = ffDialogFrame(this);
  ffExplanation(frame, FF_Tr("Please select the <b>Zentavo</b> account from the list below"));
  tree = new FF_BankAccountTree2(
      frame, this, ID_TREE,
      FXuint(FOLDINGLIST_SINGLESELECT) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  tree->addColumn(FF_BankAccountTree2::COLUMN_ID, 30);
  for (int type = FF_BankAccountTree2::COLUMN_BANKNAME; type <= FF_BankAccountTree2::COLUMN_IBAN; type++)
    tree->addColumn(type, 50);
  ffOkCancelRow(frame, this);
  keepSettings("FF_SelectZvAccount", FF_FallbackSize(100, 440), tree);
}

FF_SelectZvAccount::~FF_SelectZvAccount() {
  // The rows point into the list: they go first.
  tree->killSelection(false);
  tree->clearItems(false);
}

int FF_SelectZvAccount::reload(uint32_t selectedId) {
  // The accounts.reset() below frees the records of an earlier call, so the rows showing them must
  // be gone by then.
  tree->killSelection(false);
  tree->clearItems(false);
  accounts.reset(BE_BankAccount_List_new());
  ZV_ACCOUNTSPEC_LIST *raw = nullptr;
  // Without an app or a banking handle raw stays null and the result is the same as for a failed
  // call.
  const int rv = app && app->getBanking() ? ZV_Banking_GetAccountSpecList(app->getBanking(), &raw) : VELK_ERROR_NO_DATA;
  // The holder takes the list before the check, so it is freed on the error return too.
  zv::AccountSpecListPtr specs(raw);
  if (rv < 0 || !specs) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No data");
    return VELK_ERROR_NO_DATA;
  }
  for (const ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(specs.get()); s; s = ZV_AccountSpec_List_Next(s)) {
    // FF_SpecIdAs::Id puts the unique id into the record's own id, which is the one fromGui()
    // reads back.
    BE_BANKACCOUNT *ba = ffBankAccountFromSpec(s, FF_SpecIdAs::Id);
    BE_BankAccount_List_Add(ba, accounts.get());
    tree->addBankAccount(ba, nullptr, nullptr);
  }
  tree->killSelection(false);
  tree->selectBankAccount(static_cast<int>(selectedId), true);
  tree->makeBankAccountVisible(static_cast<int>(selectedId));
  return 0;
}

int FF_SelectZvAccount::checkInput(bool) { return tree->getFirstSelectedBankAccount() ? 0 : VELK_ERROR_GENERIC; }

int FF_SelectZvAccount::fromGui(uint32_t *uniqueId) {
  return ffPickedId(tree->getFirstSelectedBankAccount(), BE_BankAccount_GetId, uniqueId);
}

bool FF_SelectZvAccount::selectAccount(FF_App *app, FXWindow *owner, const FXString &title, uint32_t *uniqueId) {
  FF_SelectZvAccount dialog(app, ffDialogOwner(owner), title, *uniqueId);
  return ffRunDialog(
      dialog, [&] { return dialog.reload(*uniqueId); }, [&] { return dialog.fromGui(uniqueId); });
}
