/*
 * Manages the tabs of one module's book, where a detail page is found again by its object's id
 * written as decimal text. Making a tab follows one order, for the first tab and for details: the
 * tab item, then its page, then addPage(). Closing the book relies on the closeable flag to tell
 * detail pages from the fixed one.
 */
#include <modules/shell/fm_shellpage.h>

#include <vector>

#include <velkano/logger.h>

#include <app/ff_logdomain.h>
#include <app/ff_tr.h>
#include <modules/ff_modtabpage.h>

FXIMPLEMENT(FM_ShellPage, FF_ModTabBook, nullptr, 0)

FM_ShellPage::FM_ShellPage(FF_Module *module, FXComposite *parent, FXuint opts) : FF_ModTabBook(module, parent, opts) {}

FM_ShellPage::FM_ShellPage(FF_Module *module, FXComposite *parent, FXuint opts, const char *titleKey,
                           const std::function<FF_ModTabPage *(FM_ShellPage *book)> &makeFirstTab)
    : FF_ModTabBook(module, parent, opts) {
  createTabItem(FF_Tr(titleKey), false);
  firstTab = makeFirstTab(this);
  addFirstTab(firstTab);
}

void FM_ShellPage::addFirstTab(FF_ModTabPage *page) {
  page->setCloseable(false);
  addPage(page, false);
}

void FM_ShellPage::bookClosing() {
  FF_ModTabBook::bookClosing();
  // Collected first, so that counting through the page indexes has ended before closePage()
  // changes the book.
  std::vector<FF_ModTabPage *> detailTabs;
  for (int i = 0; i < getPageCount(); i++)
    if (getPageAt(i)->isCloseable()) detailTabs.push_back(getPageAt(i));
  for (FF_ModTabPage *page : detailTabs) closePage(page);
}

FF_ModTabPage *FM_ShellPage::openDetailTab(long long objectId, const FXString &title,
                                           const std::function<FF_ModTabPage *(const FXString &name)> &make) {
  FXString name;
  name.format("%lld", objectId);
  FF_ModTabPage *page = findPageByName(name);
  if (page == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Creating page %s (%s)", title.text(), name.text());
    FXTabItem *item = createTabItem(title, true);
    page = make(name);
    // A book that already has its window does not create later children by itself; otherwise its
    // own create() reaches them.
    if (getTabBook()->id()) {
      item->create();
      page->create();
    }
    addPage(page, true);
    page->restoreSettings(getSettingsCopy());
  } else {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Page %s already open, changing to it", name.text());
  }
  setCurrentPage(page);
  return page;
}
