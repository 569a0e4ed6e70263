#pragma once
// A plug-in point of the GUI: builds its page once, keeps its settings and reacts to the
// application's events. The module manager owns every module.
#include <fx.h>
#include <widgora/foxclass.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_STATEMENT BE_STATEMENT;
class FF_App;
class FF_ModuleManager;

// The modules' ids. They are not unique: vehicles, counters and reports share one, and the
// module list selects by position.
enum FF_ModuleId {
  FF_MODULE_ID_BANKACCOUNTS = 1,
  FF_MODULE_ID_OUTBOX = 2,
  FF_MODULE_ID_TRANSFERS = 3,
  FF_MODULE_ID_ACCOUNTS = 4,
  FF_MODULE_ID_PARTNERS = 5,
  FF_MODULE_ID_BUSINESS = 6,
  FF_MODULE_ID_VEHICLES = 7,
  FF_MODULE_ID_COUNTERS = 7,
  FF_MODULE_ID_REPORTS = 7,
  FF_MODULE_ID_SHARES = 8,
};

class FF_Module : public FXObject {
  FXX_DECLARE(FF_Module)
public:
  // With the application's icon of that name, when one is given and found.
  FF_Module(FF_ModuleManager *manager, int id, const FXString &name, const char *iconName = nullptr);
  ~FF_Module() override;

  // Once, at registration, with the manager's switcher as parent: build the page.
  virtual void init(FXComposite *parent);
  // Once, when the main window closes: store the settings and destroy the page.
  virtual void fini();
  virtual void activate();
  virtual void deactivate();
  virtual void spareEvent();
  virtual void bookOpened(BE_BOOK *book);
  virtual void bookClosing();
  virtual void bookClosed();
  // A BE_BOOK_TABLE_TYPE number, 0 for every table.
  virtual void tableChanged(int tableType);
  virtual int query(void *object, int a, int b);
  virtual void outboxChanged();
  virtual void beforeOnlineSession();
  virtual void addStatementMenuEntries(FXObject *requester, FXMenuPane *pane, const BE_STATEMENT *statement);
  virtual void dump(int indent);

  FF_App *getApp() const;
  FF_ModuleManager *getModuleManager() const { return moduleManager; }
  int getId() const { return id; }
  const FXString &getName() const { return name; }
  FXIcon *getIcon() const { return icon; }

protected:
  FF_ModuleManager *moduleManager = nullptr;
  int id = 0;
  FXString name;
  FXIcon *icon = nullptr;
};
