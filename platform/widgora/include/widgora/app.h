#pragma once
// Application base of the GUI program: icons found through the path manager and dialog
// configurations kept in the settings store.
#include <map>
#include <string>

#include <fx.h>
#include <widgora/foxclass.h>

typedef struct VELK_CONFIGMGR VELK_CONFIGMGR;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Library and path name under which the folders holding the program's resources (icons
// below "icons/") are registered with the path manager.
#define WIDGORA_PM_LIBNAME "widgora"
#define WIDGORA_PM_RESSOURCES "ressources"
// Settings group of the dialog configurations (one id per dialog name).
#define WIDGORA_DIALOG_SETTINGS_GROUP "dialogs"

// An application that may show a tray icon; create() creates every window.
class FXXTrayApp : public FXApp {
  FXX_DECLARE(FXXTrayApp)
public:
  FXXTrayApp(const FXString &appName, const FXString &vendorKey);
};

class FXXApp : public FXXTrayApp {
  FXX_DECLARE(FXXApp)
public:
  FXXApp(const FXString &appName, const FXString &vendorKey);
  ~FXXApp() override;

  // The toolkit's start: opens the display and removes its own options from argv.
  void init(int &argc, char **argv, bool connect = true) override;
  void exit(FXint code = 0) override;
  // Called once by main after the event loop.
  virtual void fini();

  // The icon of a resource name ("account", "!new"), loaded from "<name>.png" in the icon
  // folders; NULL when there is none. The application owns the icons.
  FXIcon *getIcon(const char *name);
  // The settings store that keeps the dialog configurations; NULL in the base unless one
  // was given with setConfigManager (which stays the caller's).
  virtual VELK_CONFIGMGR *getConfigManager();
  void setConfigManager(VELK_CONFIGMGR *mgr) { configMgr = mgr; }

  // A new copy of the configuration stored for a dialog (the caller frees it), or NULL.
  VELK_DB_NODE *getDialogConfig(const char *name);
  // Stores a copy of group for a dialog, replacing the former one → 0 or negative.
  int setDialogConfig(const char *name, VELK_DB_NODE *group);

private:
  std::map<std::string, FXIcon *> icons;
  VELK_CONFIGMGR *configMgr = nullptr;
};

// Sets up the themed look (colours and the themed widgets); called once.
void init_theme(FXApp *app);
