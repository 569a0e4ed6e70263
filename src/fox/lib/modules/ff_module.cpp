/*
 * Gives each module event a default that does nothing, so that a subclass overrides just the
 * events it needs. The application is reached through the module manager, so a module made without
 * a manager has neither application nor icon.
 */
#include <modules/ff_module.h>

#include <app/ff_app.h>
#include <modules/ff_modulemanager.h>

FXIMPLEMENT(FF_Module, FXObject, nullptr, 0)

FF_Module::FF_Module(FF_ModuleManager *manager, int id, const FXString &name, const char *iconName)
    : moduleManager(manager), id(id), name(name) {
  // Without an icon name the application is not asked and icon stays NULL.
  FF_App *app = iconName ? getApp() : nullptr;
  if (app) icon = app->getIcon(iconName);
}

FF_Module::~FF_Module() = default;

void FF_Module::init(FXComposite *) {}
void FF_Module::fini() {}
void FF_Module::activate() {}
void FF_Module::deactivate() {}
void FF_Module::spareEvent() {}
void FF_Module::bookOpened(BE_BOOK *) {}
void FF_Module::bookClosing() {}
void FF_Module::bookClosed() {}
void FF_Module::tableChanged(int) {}
int FF_Module::query(void *, int, int) { return 1; }
void FF_Module::outboxChanged() {}
void FF_Module::beforeOnlineSession() {}
void FF_Module::addStatementMenuEntries(FXObject *, FXMenuPane *, const BE_STATEMENT *) {}
void FF_Module::dump(int) {}

FF_App *FF_Module::getApp() const { return moduleManager ? moduleManager->getApp() : nullptr; }
