#include <modules/accounts/fm_accounts.h>

#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/ff_modulesettings.h>

namespace {
constexpr const char *kId = "accounts";
}  // namespace

FM_Accounts::FM_Accounts(FF_ModuleManager *manager)
    : FF_Module(manager, FF_MODULE_ID_ACCOUNTS, FF_Tr("Module|Accounts")) {
  if (FF_App *app = getApp()) icon = app->getIcon("account");
}

FM_Accounts::~FM_Accounts() = default;

void FM_Accounts::init(FXComposite *parent) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Init");
  moduleSettings = ffReadModuleSettings(this, kId);
  if (!moduleSettings) return;
  modulePage = new FM_AccountPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  modulePage->restoreSettings(moduleSettings.get());
  modulePage->show();
}

void FM_Accounts::fini() {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Fini");
  if (moduleSettings && modulePage) {
    modulePage->storeSettings(moduleSettings.get());
    ffWriteModuleSettings(this, kId, moduleSettings.get());
  }
  moduleSettings.reset();
  delete modulePage;
  modulePage = nullptr;
}

void FM_Accounts::bookOpened(BE_BOOK *book) {
  if (modulePage) modulePage->bookOpened(book);
}

void FM_Accounts::bookClosing() {
  if (modulePage) modulePage->bookClosing();
}

void FM_Accounts::bookClosed() {
  if (modulePage) modulePage->bookClosed();
}

void FM_Accounts::tableChanged(int tableType) {
  if (modulePage) modulePage->tableChanged(tableType);
}

void FM_Accounts::beforeOnlineSession() {
  if (modulePage) modulePage->beforeOnlineSession();
}
