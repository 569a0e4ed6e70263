#include <modules/bankaccounts/fm_bankaccounts.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/bankaccounts/fm_bankaccountaccpage.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>

FM_BankAccounts::FM_BankAccounts(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_BANKACCOUNTS, FF_Tr("Bank Accounts"), "bankaccounts") {
  if (FF_App *app = getApp()) icon = app->getIcon("bankaccount");
}

FM_BankAccounts::~FM_BankAccounts() = default;

FM_BankAccountPage *FM_BankAccounts::makePage(FXComposite *parent) {
  return new FM_BankAccountPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

void FM_BankAccounts::outboxChanged() {
  if (FM_BankAccountPage *page = getPage()) page->getAccountsPage()->updateOutboxFlags();
}

void FM_BankAccounts::beforeOnlineSession() {
  if (FM_BankAccountPage *page = getPage()) page->beforeOnlineSession();
}
