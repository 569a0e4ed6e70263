#pragma once
// What the vehicles, counters and shares modules share: one tab book as their page, built in
// init from the settings group "modules"/<settings id> and written back in fini, and every
// event of the module manager passed on to that page. Each module names its id, display
// name, icon and settings id and builds its own page.
#include <velkano/holders.h>

#include <modules/ff_module.h>

class FF_ModTabBook;

class FM_ShellModule : public FF_Module {
public:
  // nameKey and iconName are translated and fetched here; settingsId is kept as given.
  FM_ShellModule(FF_ModuleManager *manager, int id, const char *nameKey, const char *iconName, const char *settingsId);
  ~FM_ShellModule() override;

  // Reads the settings group and builds, creates, fills and shows the page; without a
  // readable group the module stays without a page ("Error getting main configuration group").
  void init(FXComposite *parent) override;
  // Stores the page's layout in the settings group, then frees it and destroys the page.
  void fini() override;
  void activate() override;
  void deactivate() override;
  void spareEvent() override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;
  void dump(int indent) override;

  FF_ModTabBook *getPage() const { return modulePage; }
  const char *getSettingsId() const { return settingsId; }

protected:
  // The module's page, a child of parent.
  virtual FF_ModTabBook *makePage(FXComposite *parent) = 0;

private:
  const char *settingsId;
  FF_ModTabBook *modulePage = nullptr;
  velk::DbNodePtr moduleSettings;
};
