#pragma once
// The business module: the open buy and sell tasks with their jobs. Its page's settings live
// in the settings group "modules"/"business".
#include <velkano/holders.h>

#include <modules/ff_module.h>

class FM_BusinessPage;

class FM_Business : public FF_Module {
public:
  explicit FM_Business(FF_ModuleManager *manager);
  ~FM_Business() override;

  // Builds the page; without a readable settings group the module has no page.
  void init(FXComposite *parent) override;
  // Stores the page's settings and destroys the page.
  void fini() override;
  void activate() override;
  void deactivate() override;
  void spareEvent() override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;
  void dump(int indent) override;

  FM_BusinessPage *getPage() const { return page; }

private:
  FM_BusinessPage *page = nullptr;
  velk::DbNodePtr settings;
};
