#pragma once
// A module that shows one page: the page is built from the module's settings group at init,
// stores its settings there at fini, and gets every module and book event. Page has
// restoreSettings/storeSettings and the event functions of a tab book.
#include <type_traits>

#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>
#include <modules/ff_module.h>
#include <modules/ff_modulesettings.h>

// A module's page filling parent, as Page (a Made, which is given the module when its
// constructor takes one first).
template <class Made, class Page = Made>
Page *ffMakeModulePage(FF_Module *module, FXComposite *parent) {
  if constexpr (std::is_constructible_v<Made, FF_Module *, FXComposite *, FXuint>)
    return new Made(module, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  else
    return new Made(parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}

template <class Page>
class FF_PageModule : public FF_Module {
public:
  // Builds the page; without a readable settings group the module has no page.
  void init(FXComposite *parent) override {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Init");
    settings = ffReadModuleSettings(this, settingsId);
    if (!settings) return;
    page = makePage(parent);
    if (parent->id()) page->create();
    page->restoreSettings(settings.get());
    page->show();
  }
  // Stores the page's settings (lock and write failures are logged by the application
  // object) and destroys the page.
  void fini() override {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Fini");
    if (settings && page) {
      page->storeSettings(settings.get());
      ffWriteModuleSettings(this, settingsId, settings.get());
    }
    settings.reset();
    delete page;
    page = nullptr;
  }
  void activate() override {
    if (page) page->activate();
  }
  void deactivate() override {
    if (page) page->deactivate();
  }
  void spareEvent() override {
    if (page) page->spareEvent();
  }
  void bookOpened(BE_BOOK *book) override {
    if (page) page->bookOpened(book);
  }
  void bookClosing() override {
    if (page) page->bookClosing();
  }
  void bookClosed() override {
    if (page) page->bookClosed();
  }
  void tableChanged(int tableType) override {
    if (page) page->tableChanged(tableType);
  }

  Page *getPage() const { return page; }

protected:
  FF_PageModule() = default;
  // iconName: the module's icon (FF_Module).
  FF_PageModule(FF_ModuleManager *manager, int id, const FXString &name, const char *iconName, const char *settingsId)
      : FF_Module(manager, id, name, iconName), settingsId(settingsId) {}

  // The module's page below parent; unless overridden a Page made by ffMakeModulePage.
  virtual Page *makePage(FXComposite *parent) { return ffMakeModulePage<Page>(this, parent); }

private:
  const char *settingsId = nullptr;
  Page *page = nullptr;
  velk::DbNodePtr settings;
};
