#pragma once
// What the vehicles, counters and shares modules share: the page module on one tab book
// (FF_PageModule: built in init from the settings group "modules"/<settings id>, written
// back in fini, every event of the module manager passed on to it) with the module's icon.
// Each module names its id, display name, icon and settings id and builds its own page.
#include <modules/ff_modtabbook.h>
#include <modules/ff_pagemodule.h>

class FM_ShellModule : public FF_PageModule<FF_ModTabBook> {
public:
  // nameKey and iconName are translated and fetched here; settingsId is kept as given.
  FM_ShellModule(FF_ModuleManager *manager, int id, const char *nameKey, const char *iconName, const char *settingsId);
  ~FM_ShellModule() override;

  void dump(int indent) override;
};
