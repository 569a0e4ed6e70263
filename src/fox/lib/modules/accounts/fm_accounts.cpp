/*
 * Sets up the accounts module and hands the call made before an online session to its page.
 */
#include <modules/accounts/fm_accounts.h>

#include <app/ff_tr.h>
#include <modules/accounts/fm_accountpage.h>

FM_Accounts::FM_Accounts(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_ACCOUNTS, FF_Tr("Module|Accounts"), "account", "accounts") {}

void FM_Accounts::beforeOnlineSession() {
  // Without a page the call does nothing.
  if (FM_AccountPage *page = getPage()) page->beforeOnlineSession();
}
