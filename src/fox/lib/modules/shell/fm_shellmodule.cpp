#include <modules/shell/fm_shellmodule.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

FM_ShellModule::FM_ShellModule(FF_ModuleManager *manager, int id, const char *nameKey, const char *iconName,
                               const char *settingsId)
    : FF_PageModule(manager, id, FF_Tr(nameKey), settingsId) {
  FF_App *app = getApp();
  icon = app ? app->getIcon(iconName) : nullptr;
  if (icon) icon->create();
}

FM_ShellModule::~FM_ShellModule() = default;

void FM_ShellModule::dump(int) {}
