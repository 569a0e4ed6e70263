/*
 * Splits a page's reloads between two events. When a book opens, a page that is active reloads at
 * once and any other only sets needsReload, which activate later honours and clears. The remaining
 * events do nothing until a subclass overrides them.
 */
#include <modules/ff_modtabpage.h>

#include <modules/ff_modtabbook.h>
#include <modules/ff_module.h>

FXIMPLEMENT(FF_ModTabPage, FXHorizontalFrame, nullptr, 0)

FF_ModTabPage::FF_ModTabPage(const FXString &name, FF_ModTabBook *book, FXuint opts)
    : FXHorizontalFrame(book->getTabBook(), opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), tabBook(book), name(name) {}

void FF_ModTabPage::restoreSettings(VELK_DB_NODE *) {}
void FF_ModTabPage::storeSettings(VELK_DB_NODE *) {}

void FF_ModTabPage::bookOpened(BE_BOOK *) {
  if (active) {
    reload();
    needsReload = false;
  } else {
    needsReload = true;
  }
}

void FF_ModTabPage::bookClosing() {}
void FF_ModTabPage::bookClosed() {}
void FF_ModTabPage::tableChanged(int) {}
void FF_ModTabPage::beforeOnlineSession() {}

// needsReload starts out true, so the first activation reloads even if no book event came before
// it.
void FF_ModTabPage::activate() {
  active = true;
  layout();
  if (needsReload) {
    reload();
    needsReload = false;
  }
}

void FF_ModTabPage::deactivate() { active = false; }
void FF_ModTabPage::spareEvent() {}
void FF_ModTabPage::reload() {}

FF_Module *FF_ModTabPage::getModule() const { return tabBook ? tabBook->getModule() : nullptr; }

// NULL when the page has no tab book or the book no module.
FF_ModuleManager *FF_ModTabPage::getModuleManager() const {
  FF_Module *m = getModule();
  return m ? m->getModuleManager() : nullptr;
}
