#pragma once
// The partners module: the book's business partners in their groups on one page. The view's
// column settings live in the settings group "modules"/"partners".
#include <velkano/holders.h>

#include <modules/ff_module.h>

class FM_PartnerPage;

class FM_Partners : public FF_Module {
public:
  explicit FM_Partners(FF_ModuleManager *manager);
  ~FM_Partners() override;

  // Builds the page; without a readable settings group the module has no page.
  void init(FXComposite *parent) override;
  // Stores the view's settings and destroys the page.
  void fini() override;
  void activate() override;
  void deactivate() override;
  void spareEvent() override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;

  FM_PartnerPage *getPage() const { return modulePage; }

private:
  FM_PartnerPage *modulePage = nullptr;
  velk::DbNodePtr moduleSettings;
};
