/*
 * Builds the module under its id and passes outbox changes and the coming online session on to its
 * page; while getPage() returns none, both calls do nothing.
 */
#include <modules/bankaccounts/fm_bankaccounts.h>

#include <app/ff_tr.h>
#include <modules/bankaccounts/fm_bankaccountaccpage.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>

FM_BankAccounts::FM_BankAccounts(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_BANKACCOUNTS, FF_Tr("Bank Accounts"), "bankaccount", "bankaccounts") {}

void FM_BankAccounts::outboxChanged() {
  if (FM_BankAccountPage *page = getPage()) page->getAccountsPage()->updateOutboxFlags();
}

void FM_BankAccounts::beforeOnlineSession() {
  if (FM_BankAccountPage *page = getPage()) page->beforeOnlineSession();
}
