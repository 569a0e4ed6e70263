#include <modules/accounts/fm_accounts.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/accounts/fm_accountpage.h>

FM_Accounts::FM_Accounts(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_ACCOUNTS, FF_Tr("Module|Accounts"), "accounts") {
  if (FF_App *app = getApp()) icon = app->getIcon("account");
}

FM_Accounts::~FM_Accounts() = default;

FM_AccountPage *FM_Accounts::makePage(FXComposite *parent) {
  return new FM_AccountPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

void FM_Accounts::beforeOnlineSession() {
  if (FM_AccountPage *page = getPage()) page->beforeOnlineSession();
}
