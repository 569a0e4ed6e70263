#pragma once
// The accounts module: the chart of accounts of the open book in a tab book. Its page's
// settings live in the settings group "modules"/"accounts".
#include <velkano/holders.h>

#include <modules/ff_module.h>

class FM_AccountPage;

class FM_Accounts : public FF_Module {
public:
  explicit FM_Accounts(FF_ModuleManager *manager);
  ~FM_Accounts() override;

  // Builds the page; without a readable settings group the module has no page.
  void init(FXComposite *parent) override;
  // Stores the page's settings and destroys the page.
  void fini() override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;
  void beforeOnlineSession() override;

  FM_AccountPage *getPage() const { return modulePage; }

private:
  FM_AccountPage *modulePage = nullptr;
  velk::DbNodePtr moduleSettings;
};
