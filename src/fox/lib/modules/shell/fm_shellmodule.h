#pragma once
// What the vehicles, counters and shares modules share: the page module on one tab book
// (FF_PageModule: built in init from the settings group "modules"/<settings id>, written
// back in fini, every event of the module manager passed on to it) with the module's icon.
// Each module names its id, display name, icon, settings id and the maker of its own page,
// ffMakeModulePage<Page, FF_ModTabBook>.
#include <modules/ff_modtabbook.h>
#include <modules/ff_pagemodule.h>

class FM_ShellModule : public FF_PageModule<FF_ModTabBook> {
public:
  using PageMaker = FF_ModTabBook *(*)(FF_Module *module, FXComposite *parent);

  // nameKey and iconName are translated and fetched here; settingsId is kept as given.
  FM_ShellModule(FF_ModuleManager *manager, int id, const char *nameKey, const char *iconName, const char *settingsId,
                 PageMaker makeShellPage);
  ~FM_ShellModule() override;

  void dump(int indent) override;

protected:
  FF_ModTabBook *makePage(FXComposite *parent) override;

private:
  PageMaker makeShellPage = nullptr;
};
