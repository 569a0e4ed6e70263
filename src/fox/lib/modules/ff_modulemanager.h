#pragma once
// Owns the modules, shows their list and their pages, switches between them and passes
// every application event to every module in registration order.
#include <memory>
#include <vector>

#include <fx.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <widgora/foxclass.h>

#include <app/ff_applistener.h>
#include <modules/ff_module.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_STATEMENT BE_STATEMENT;
class FF_App;
class FF_Module;

class FF_ModuleManager : public FXComposite, public FF_AppListener {
  FXX_DECLARE(FF_ModuleManager)
public:
  enum { ID_SPLITTER = FXComposite::ID_LAST, ID_MODULELIST, ID_LAST };

  FF_ModuleManager(FF_App *app, FXComposite *parent, FXuint opts = 0);
  ~FF_ModuleManager() override;

  void create() override;
  void layout() override;

  // Registers a module; the manager owns it from then on.
  void addModule(FF_Module *module);
  // Shows the first registered module with that id → 1, or 0 when none has it.
  int selectModule(int id);
  // Shows the module at a list position → 1, or 0 for a position without module.
  int selectModuleAt(int index);

  long onModuleListSelected(FXObject *sender, FXSelector sel, void *ptr);
  // A key no page took: the Menu key and Shift+F10 open the context menu of the focused
  // list or table, as a right click on its current row does.
  long onKeyPress(FXObject *sender, FXSelector sel, void *ptr);

  // Settings group "modules"/"main" ("splitterColumn").
  void readConfig();
  // Stores the splitter position and finishes every module → 0 or the store's negative code.
  int writeConfig();

  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;
  void outboxChanged() override;
  void beforeOnlineSession() override;
  void addStatementMenuEntries(FXObject *requester, FXMenuPane *pane, const BE_STATEMENT *statement);

  FF_App *getApp() const { return app; }
  // The modules in registration order (the manager keeps them).
  std::vector<FF_Module *> getModules() const;
  FF_Module *getCurrentModule() const { return currentModule; }
  FXList *getModuleList() const { return moduleList; }
  FXSwitcher *getSwitcher() const { return switcher; }
  FXSplitter *getSplitter() const { return splitter; }

private:
  void showModule(FXint index);

  FF_App *app = nullptr;
  std::vector<std::unique_ptr<FF_Module>> modules;
  FF_Module *currentModule = nullptr;
  FXSplitter *splitter = nullptr;
  FXList *moduleList = nullptr;
  FXSwitcher *switcher = nullptr;
  velk::DbNodePtr settings;
  bool splitFromSettings = false;
};
