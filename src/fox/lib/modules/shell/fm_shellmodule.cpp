#include <modules/shell/fm_shellmodule.h>

#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/ff_modtabbook.h>
#include <modules/ff_modulesettings.h>

FM_ShellModule::FM_ShellModule(FF_ModuleManager *manager, int id, const char *nameKey, const char *iconName,
                               const char *settingsId)
    : FF_Module(manager, id, FF_Tr(nameKey)), settingsId(settingsId) {
  FF_App *app = getApp();
  icon = app ? app->getIcon(iconName) : nullptr;
  if (icon) icon->create();
}

FM_ShellModule::~FM_ShellModule() = default;

void FM_ShellModule::init(FXComposite *parent) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Init");
  moduleSettings = ffReadModuleSettings(this, settingsId);
  if (!moduleSettings) return;
  modulePage = makePage(parent);
  if (parent->id()) modulePage->create();
  modulePage->restoreSettings(moduleSettings.get());
  modulePage->show();
}

void FM_ShellModule::fini() {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Fini");
  if (moduleSettings && modulePage) {
    modulePage->storeSettings(moduleSettings.get());
    // Lock and write failures are logged by the application object; nothing is stored then.
    ffWriteModuleSettings(this, settingsId, moduleSettings.get());
  }
  moduleSettings.reset();
  delete modulePage;
  modulePage = nullptr;
}

void FM_ShellModule::activate() {
  if (modulePage) modulePage->activate();
}

void FM_ShellModule::deactivate() {
  if (modulePage) modulePage->deactivate();
}

void FM_ShellModule::spareEvent() {
  if (modulePage) modulePage->spareEvent();
}

void FM_ShellModule::bookOpened(BE_BOOK *book) {
  if (modulePage) modulePage->bookOpened(book);
}

void FM_ShellModule::bookClosing() {
  if (modulePage) modulePage->bookClosing();
}

void FM_ShellModule::bookClosed() {
  if (modulePage) modulePage->bookClosed();
}

void FM_ShellModule::tableChanged(int tableType) {
  if (modulePage) modulePage->tableChanged(tableType);
}

void FM_ShellModule::dump(int) {}
