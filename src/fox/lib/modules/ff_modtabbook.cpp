/*
 * Manages the pages of a module's tab book: it relays module events to them, tracks the active one
 * in currentPage and closes pages at a press on their close icon. pages holds them in tab order,
 * and each tab item stands directly before its page among the tab book's children. createTabItem
 * therefore comes first, then the page is built, then addPage lists it. settingsCopy lives from
 * restoreSettings to storeSettings and takes the settings of pages closed in between. A page must
 * not open or close pages while handling a relayed event, as the loop runs over pages itself.
 */
#include <modules/ff_modtabbook.h>

#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/tabbook.h>
#include <widgora/theme.h>

#include <app/ff_logdomain.h>
#include <app/ff_memoryrelease.h>
#include <modules/ff_broadcast.h>
#include <modules/ff_modtabpage.h>

// The tab book and its tab items have these ids by definition.
static_assert(FF_ModTabBook::ID_TABBOOK == 54 && FF_ModTabBook::ID_TABITEM == 55);

FF_IMPLEMENT_MESSAGES(FF_ModTabBook, FXHorizontalFrame, FF_MODTABBOOK_MESSAGES);

FF_ModTabBook::FF_ModTabBook(FF_Module *module, FXComposite *parent, FXuint opts)
    : FXHorizontalFrame(parent, opts, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), module(module) {
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) closeIcon = xapp->getIcon("closetab");
  // The strip scrolls when the tabs outgrow it, so that every tab stays reachable.
  tabBook = new FXXTabBook(this, this, ID_TABBOOK, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
}

FF_ModTabBook::~FF_ModTabBook() = default;

void FF_ModTabBook::create() {
  FXHorizontalFrame::create();
  if (closeIcon) closeIcon->create();
}

void FF_ModTabBook::restoreSettings(VELK_DB_NODE *db) {
  // While a copy exists, a further restore is ignored, so settings gathered in it are not
  // overwritten; storeSettings ends that state.
  if (settingsCopy) return;
  settingsCopy.reset(VELK_DB_Group_dup(db));
  ffBroadcast(pages, &FF_ModTabPage::restoreSettings, settingsCopy.get());
}

void FF_ModTabBook::storeSettings(VELK_DB_NODE *db) {
  if (settingsCopy == nullptr) return;
  VELK_DB_DeleteVar(settingsCopy.get(), "openTabs");
  for (FF_ModTabPage *p : pages) VELK_DB_SetCharValue(settingsCopy.get(), 0, "openTabs", p->getName().text());
  ffBroadcast(pages, &FF_ModTabPage::storeSettings, settingsCopy.get());
  VELK_DB_ClearGroup(db, nullptr);
  VELK_DB_AddGroupChildren(db, settingsCopy.get());
  settingsCopy.reset();
}

void FF_ModTabBook::bookOpened(BE_BOOK *book) { ffBroadcast(pages, &FF_ModTabPage::bookOpened, book); }

void FF_ModTabBook::bookClosing() { ffBroadcast(pages, &FF_ModTabPage::bookClosing); }

void FF_ModTabBook::bookClosed() { ffBroadcast(pages, &FF_ModTabPage::bookClosed); }

void FF_ModTabBook::tableChanged(int tableType) { ffBroadcast(pages, &FF_ModTabPage::tableChanged, tableType); }

void FF_ModTabBook::beforeOnlineSession() { ffBroadcast(pages, &FF_ModTabPage::beforeOnlineSession); }

void FF_ModTabBook::activate() {
  if (currentPage) currentPage->activate();
}

void FF_ModTabBook::deactivate() {
  if (currentPage) currentPage->deactivate();
}

void FF_ModTabBook::spareEvent() { ffBroadcast(pages, &FF_ModTabPage::spareEvent); }

FXTabItem *FF_ModTabBook::createTabItem(const FXString &title, bool closeable) {
  auto *item = new ThemeTabItem(tabBook, title, closeable ? closeIcon : nullptr, TAB_TOP_NORMAL | ICON_AFTER_TEXT, 0, 0,
                                0, 0, 2, 2, 2, 2);
  // The item reports presses to this book under ID_TABITEM; a handler returning 0 leaves the press
  // to the tab item's usual selection.
  item->setTarget(this);
  item->setSelector(ID_TABITEM);
  return item;
}

void FF_ModTabBook::addPage(FF_ModTabPage *page, bool closeable) {
  page->setCloseable(closeable);
  pages.push_back(page);
  tabBook->recalc();
}

FF_ModTabPage *FF_ModTabBook::findPageByName(const FXString &name) const {
  // Names are compared without regard to case, and the first match in tab order wins.
  for (FF_ModTabPage *p : pages)
    if (comparecase(p->getName(), name) == 0) return p;
  return nullptr;
}

int FF_ModTabBook::getPageIndex(FF_ModTabPage *page) const {
  for (size_t i = 0; i < pages.size(); i++)
    if (pages[i] == page) return (int)i;
  return -1;
}

FF_ModTabPage *FF_ModTabBook::getPageAt(int index) const {
  if (index < 0 || index >= (int)pages.size()) return nullptr;
  return pages[index];
}

FF_ModTabPage *FF_ModTabBook::getShownPage() const {
  // With no page active yet, the tab book's own current tab is taken.
  return currentPage ? currentPage : getPageAt(tabBook->getCurrent());
}

void FF_ModTabBook::setCurrentPage(FF_ModTabPage *page) {
  const int index = getPageIndex(page);
  if (index < 0) return;
  if (currentPage) currentPage->deactivate();
  // Cleared before the switch, or onTabSwitched, when the tab book reports it, would deactivate
  // the old page a second time.
  currentPage = nullptr;
  tabBook->setCurrent(index, true);
  currentPage = page;
  page->activate();
}

long FF_ModTabBook::onTabSwitched(FXObject *, FXSelector, void *ptr) {
  if (currentPage) currentPage->deactivate();
  FF_ModTabPage *page = getPageAt((int)(FXival)ptr);
  if (page) page->activate();
  currentPage = page;
  return 1;
}

FXTabItem *FF_ModTabBook::closeIconItem(FXObject *sender, void *ptr) const {
  auto *item = dynamic_cast<FXTabItem *>(sender);
  auto *event = static_cast<FXEvent *>(ptr);
  if (item == nullptr || event == nullptr) return nullptr;
  if (!item->isEnabled()) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Not enabled");
    return nullptr;
  }
  if (closeIcon == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "no icon");
    return nullptr;
  }
  // The icon sits at the right end of the tab: with a tab 100 wide and an icon 16 wide, x from 85
  // on counts as the icon, up to 84 as the title.
  if (event->win_x <= item->getWidth() - closeIcon->getWidth()) return nullptr;
  return item;
}

long FF_ModTabBook::onTabItemPressed(FXObject *sender, FXSelector, void *ptr) {
  FXTabItem *item = closeIconItem(sender, ptr);
  if (item == nullptr) return 0;
  auto *page = dynamic_cast<FF_ModTabPage *>(item->getNext());
  if (page == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No page");
    return 0;
  }
  if (!page->isCloseable()) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Page %s not closeable", page->getName().text());
    return 0;
  }
  closePage(page);
  return 1;
}

void FF_ModTabBook::setOpenedFrom(FF_ModTabPage *page, FF_ModTabPage *from) {
  if (page && from && page != from) openedFrom[page] = from;
}

void FF_ModTabBook::closePage(FF_ModTabPage *page) {
  const int index = getPageIndex(page);
  if (index < 0 || !page->isCloseable()) return;
  // Fetched now, because the link from the page to its tab item is gone once the page is deleted.
  auto *item = dynamic_cast<FXTabItem *>(page->getPrev());
  FF_ModTabPage *back = nullptr;
  if (auto it = openedFrom.find(page); it != openedFrom.end()) {
    back = it->second;
    openedFrom.erase(it);
  }
  // Pages opened from this one lose their origin, as the pointer dies below; closing them later
  // falls back to the next page.
  for (auto &[opened, from] : openedFrom)
    if (from == page) from = nullptr;
  if (page == currentPage) {
    page->deactivate();
    currentPage = nullptr;
  }
  if (settingsCopy) page->storeSettings(settingsCopy.get());
  pages.erase(pages.begin() + index);
  // After the erase the index names the page that followed: with A, B, C, closing B gives C,
  // closing C gives null.
  FF_ModTabPage *next = getPageAt(index);
  const bool manyRecords = page->holdsManyRecords();
  delete page;
  delete item;
  // The records went with the page, its widgets' rows and caches too: their memory goes back.
  if (manyRecords) ffReleaseRecordsMemory(getApp());
  tabBook->recalc();
  // The page this one was opened from is preferred, provided it is still among pages.
  if (back && getPageIndex(back) >= 0) {
    setCurrentPage(back);
  } else if (next) {
    currentPage = next;
    next->activate();
  }
}
