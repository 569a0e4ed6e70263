#pragma once
// The reports module: the stored graph-report profiles of the book, one tab per kind, and
// the rendered reports in closeable tabs. Its settings live in the settings group
// "modules"/"reports".
#include <velkano/holders.h>

#include <modules/ff_module.h>

class FM_ReportsPage;

class FM_Reports : public FF_Module {
public:
  explicit FM_Reports(FF_ModuleManager *manager);
  ~FM_Reports() override;

  // Builds the page; without a readable settings group the module has no page.
  void init(FXComposite *parent) override;
  // Stores the page's settings and destroys the page with its tabs.
  void fini() override;
  void activate() override;
  void deactivate() override;
  void spareEvent() override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;
  void dump(int indent) override;

  FM_ReportsPage *getPage() const { return modulePage; }

private:
  FM_ReportsPage *modulePage = nullptr;
  velk::DbNodePtr moduleSettings;
};
