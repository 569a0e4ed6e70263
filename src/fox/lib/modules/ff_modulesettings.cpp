/*
 * Reads and writes a module's settings group through the application object that the module
 * reaches by its manager.
 */
#include <modules/ff_modulesettings.h>

#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_logdomain.h>
#include <modules/ff_module.h>

namespace {
constexpr const char *kModuleSettingsGroup = "modules";
}  // namespace

velk::DbNodePtr ffReadModuleSettings(FF_Module *module, const char *id) {
  FF_App *app = module->getApp();
  // A missing application counts as a failed read: it is logged and the caller gets an empty
  // holder.
  velk::DbNodePtr settings(app ? app->getConfigGroup(kModuleSettingsGroup, id, false, false) : nullptr);
  if (!settings) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error getting main configuration group");
  return settings;
}

void ffWriteModuleSettings(FF_Module *module, const char *id, VELK_DB_NODE *settings) {
  // Failures are logged by the application object.
  if (FF_App *app = module->getApp()) app->setConfigGroup(kModuleSettingsGroup, id, settings, true, true);
}
