#include <modules/bankaccounts/fm_bankaccounts.h>

#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/bankaccounts/fm_bankaccountaccpage.h>
#include <modules/bankaccounts/fm_bankaccountpage.h>
#include <modules/ff_modulesettings.h>

namespace {
constexpr const char *kId = "bankaccounts";
}  // namespace

FM_BankAccounts::FM_BankAccounts(FF_ModuleManager *manager)
    : FF_Module(manager, FF_MODULE_ID_BANKACCOUNTS, FF_Tr("Bank Accounts")) {
  if (FF_App *app = getApp()) icon = app->getIcon("bankaccount");
}

FM_BankAccounts::~FM_BankAccounts() = default;

void FM_BankAccounts::init(FXComposite *parent) {
  moduleSettings = ffReadModuleSettings(this, kId);
  if (!moduleSettings) return;
  modulePage = new FM_BankAccountPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  modulePage->restoreSettings(moduleSettings.get());
  modulePage->show();
}

void FM_BankAccounts::fini() {
  if (moduleSettings && modulePage) {
    modulePage->storeSettings(moduleSettings.get());
    ffWriteModuleSettings(this, kId, moduleSettings.get());
  }
  moduleSettings.reset();
  delete modulePage;
  modulePage = nullptr;
}

void FM_BankAccounts::bookOpened(BE_BOOK *book) {
  if (modulePage) modulePage->bookOpened(book);
}

void FM_BankAccounts::bookClosing() {
  if (modulePage) modulePage->bookClosing();
}

void FM_BankAccounts::bookClosed() {
  if (modulePage) modulePage->bookClosed();
}

void FM_BankAccounts::tableChanged(int tableType) {
  if (modulePage) modulePage->tableChanged(tableType);
}

void FM_BankAccounts::outboxChanged() {
  if (modulePage) modulePage->getAccountsPage()->updateOutboxFlags();
}

void FM_BankAccounts::beforeOnlineSession() {
  if (modulePage) modulePage->beforeOnlineSession();
}
