/*
 * Keeps an overview page in tab 0 and an account page in each further tab, listed in opened so
 * that tab k belongs to opened[k - 1]. A subclass must call setOverview before events or settings
 * arrive, since they are passed to the overview too. A switch reported by the tab book moves the
 * activation and currentIndex. Settings pass through settingsCopy, which lives from
 * restoreSettings to storeSettings and also takes the settings of pages closed in between.
 */
#include <modules/ff_accounttabbook.h>

#include <engine/lib/book/be_book.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_logdomain.h>
#include <app/ff_memoryrelease.h>
#include <app/ff_tr.h>
#include <modules/ff_broadcast.h>
#include <modules/ff_modtabpage.h>

FF_IMPLEMENT_ABSTRACT_MESSAGES(FF_AccountTabBook, FF_ModTabBook, FF_ACCOUNTTABBOOK_MESSAGES);

FF_AccountTabBook::FF_AccountTabBook(FF_Module *module, FXComposite *parent, int lastIdTable, FXuint opts)
    : FF_ModTabBook(module, parent, opts), lastIdTable(lastIdTable) {
  createTabItem(FF_Tr("Accounts"), false);
}

void FF_AccountTabBook::setOverview(FF_ModTabPage *page) {
  overview = page;
  addPage(page, false);
}

std::vector<FF_ModTabPage *> FF_AccountTabBook::allPages() const {
  // The vector is a copy, so a page opened while an event is being passed on does not disturb the
  // walk and is not reached by that event.
  std::vector<FF_ModTabPage *> pages{overview};
  for (const Opened &o : opened) pages.push_back(o.page);
  return pages;
}

void FF_AccountTabBook::restoreSettings(VELK_DB_NODE *db) {
  settingsCopy.reset(VELK_DB_Group_dup(db));
  ffBroadcast(allPages(), &FF_ModTabPage::restoreSettings, settingsCopy.get());
}

void FF_AccountTabBook::storeSettings(VELK_DB_NODE *db) {
  if (!settingsCopy) return;
  // The old list goes first, or the ids of accounts closed since would stay in it.
  VELK_DB_DeleteVar(settingsCopy.get(), "openAccounts");
  for (const Opened &o : opened) VELK_DB_SetIntValue(settingsCopy.get(), 0, "openAccounts", (int)o.accountId);
  for (const Opened &o : opened) o.page->storeSettings(settingsCopy.get());
  overview->storeSettings(settingsCopy.get());
  VELK_DB_ClearGroup(db, nullptr);
  VELK_DB_AddGroupChildren(db, settingsCopy.get());
  settingsCopy.reset();
}

void FF_AccountTabBook::bookOpened(BE_BOOK *book) { ffBroadcast(allPages(), &FF_ModTabPage::bookOpened, book); }

void FF_AccountTabBook::bookClosing() { ffBroadcast(allPages(), &FF_ModTabPage::bookClosing); }

void FF_AccountTabBook::bookClosed() { ffBroadcast(allPages(), &FF_ModTabPage::bookClosed); }

void FF_AccountTabBook::tableChanged(int tableType) {
  ffBroadcast(allPages(), &FF_ModTabPage::tableChanged, tableType);
}

void FF_AccountTabBook::spareEvent() { ffBroadcast(allPages(), &FF_ModTabPage::spareEvent); }

void FF_AccountTabBook::beforeOnlineSession() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  // With no book, or when the read fails, the id noted earlier stays; the pages get the event in
  // either case.
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    uint32_t lastId = 0;
    const int rv = BE_Book_GetLastId(book, lastIdTable, &lastId);
    if (rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the last id given out (%d)", rv);
    else
      lastIdBeforeSession = lastId;
  }
  ffBroadcast(allPages(), &FF_ModTabPage::beforeOnlineSession);
}

FF_ModTabPage *FF_AccountTabBook::pageOfTab(int index) const {
  if (index == 0) return overview;
  return index > 0 ? openedAt(index - 1) : nullptr;
}

void FF_AccountTabBook::activate() {
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->activate();
}

void FF_AccountTabBook::deactivate() {
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
}

int FF_AccountTabBook::indexOfPage(uint32_t accountId) const {
  for (size_t i = 0; i < opened.size(); i++)
    if (opened[i].accountId == accountId) return (int)i;
  return -1;
}

FF_ModTabPage *FF_AccountTabBook::openedAt(int index) const {
  return index >= 0 && index < (int)opened.size() ? opened[index].page : nullptr;
}

bool FF_AccountTabBook::showOpened(uint32_t accountId) {
  const int index = indexOfPage(accountId);
  if (index < 0) return false;
  // The tab index is one higher because of the overview; TRUE makes the tab book report a switch,
  // and onCmdTabBook then moves the activation.
  getTabBook()->setCurrent(index + 1, TRUE);
  return true;
}

void FF_AccountTabBook::addOpened(uint32_t accountId, FXTabItem *item, FF_ModTabPage *page) {
  // A nonzero id means this window already exists on the display, so children added now must be
  // created here; otherwise its own create does it later.
  if (id()) {
    item->create();
    page->create();
  }
  page->setCloseable(true);
  // The page joins opened only, not the base's pages, so base methods such as getPageIndex do not
  // find it.
  opened.push_back({accountId, page});
  getTabBook()->recalc();
  if (settingsCopy) page->restoreSettings(settingsCopy.get());
  // After the push the size equals the new tab's index: the third opened account gets tab 3.
  getTabBook()->setCurrent((FXint)opened.size(), TRUE);
}

void FF_AccountTabBook::dropOpened(FXTabItem *item, int index) {
  FF_ModTabPage *page = opened[index].page;
  if (settingsCopy) page->storeSettings(settingsCopy.get());
  opened.erase(opened.begin() + index);
  // Asked while the page still exists, because the answer is needed after the delete.
  const bool manyRecords = page->holdsManyRecords();
  delete page;
  delete item;
  // The records went with the page, its widgets' rows and caches too: their memory goes back.
  if (manyRecords) ffReleaseRecordsMemory(getApp());
}

long FF_AccountTabBook::onCmdTabBook(FXObject *, FXSelector, void *ptr) {
  const int next = (int)(FXival)ptr;
  if (currentIndex != -1)
    if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
  if (FF_ModTabPage *p = pageOfTab(next)) p->activate();
  currentIndex = next;
  return 1;
}

long FF_AccountTabBook::onTabItemPress(FXObject *sender, FXSelector, void *ptr) {
  FXTabItem *item = closeIconItem(sender, ptr);
  if (item == nullptr) return 0;
  int index = -1;
  // A page follows its tab item among the tab book's children, so getNext leads from the pressed
  // item to its page.
  for (size_t i = 0; i < opened.size(); i++)
    if (opened[i].page == item->getNext()) index = (int)i;
  if (index < 0) return 0;  // the overview's tab never closes
  closeOpened(item, index);
  return 1;
}
