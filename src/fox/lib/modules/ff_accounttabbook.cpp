#include <modules/ff_accounttabbook.h>

#include <engine/lib/book/be_book.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_logdomain.h>
#include <app/ff_tr.h>
#include <modules/ff_modtabpage.h>

FXDEFMAP(FF_AccountTabBook) FF_AccountTabBookMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_ModTabBook::ID_TABBOOK, FF_AccountTabBook::onCmdTabBook),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, FF_ModTabBook::ID_TABITEM, FF_AccountTabBook::onTabItemPress),
};
FXIMPLEMENT_ABSTRACT(FF_AccountTabBook, FF_ModTabBook, FF_AccountTabBookMap, ARRAYNUMBER(FF_AccountTabBookMap))

FF_AccountTabBook::FF_AccountTabBook(FF_Module *module, FXComposite *parent, int lastIdTable, FXuint opts, FXint x,
                                     FXint y, FXint w, FXint h)
    : FF_ModTabBook(module, parent, opts, x, y, w, h), lastIdTable(lastIdTable) {
  createTabItem(FF_Tr("Accounts"), false);
}

void FF_AccountTabBook::setOverview(FF_ModTabPage *page) {
  overview = page;
  addPage(page, false);
}

template <class Fn>
void FF_AccountTabBook::forEachPage(Fn fn) const {
  fn(overview);
  for (const Opened &o : opened) fn(o.page);
}

void FF_AccountTabBook::restoreSettings(VELK_DB_NODE *db) {
  settingsCopy.reset(VELK_DB_Group_dup(db));
  forEachPage([this](FF_ModTabPage *p) { p->restoreSettings(settingsCopy.get()); });
}

void FF_AccountTabBook::storeSettings(VELK_DB_NODE *db) {
  if (!settingsCopy) return;
  VELK_DB_DeleteVar(settingsCopy.get(), "openAccounts");
  for (const Opened &o : opened) VELK_DB_SetIntValue(settingsCopy.get(), 0, "openAccounts", (int)o.accountId);
  for (const Opened &o : opened) o.page->storeSettings(settingsCopy.get());
  overview->storeSettings(settingsCopy.get());
  VELK_DB_ClearGroup(db, nullptr);
  VELK_DB_AddGroupChildren(db, settingsCopy.get());
  settingsCopy.reset();
}

void FF_AccountTabBook::bookOpened(BE_BOOK *book) {
  forEachPage([book](FF_ModTabPage *p) { p->bookOpened(book); });
}

void FF_AccountTabBook::bookClosing() {
  forEachPage([](FF_ModTabPage *p) { p->bookClosing(); });
}

void FF_AccountTabBook::bookClosed() {
  forEachPage([](FF_ModTabPage *p) { p->bookClosed(); });
}

void FF_AccountTabBook::tableChanged(int tableType) {
  forEachPage([tableType](FF_ModTabPage *p) { p->tableChanged(tableType); });
}

void FF_AccountTabBook::spareEvent() {
  forEachPage([](FF_ModTabPage *p) { p->spareEvent(); });
}

void FF_AccountTabBook::beforeOnlineSession() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    uint32_t lastId = 0;
    const int rv = BE_Book_GetLastId(book, lastIdTable, &lastId);
    if (rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
    else
      lastIdBeforeSession = lastId;
  }
  forEachPage([](FF_ModTabPage *p) { p->beforeOnlineSession(); });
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
  getTabBook()->setCurrent(index + 1, TRUE);
  return true;
}

void FF_AccountTabBook::addOpened(uint32_t accountId, FXTabItem *item, FF_ModTabPage *page) {
  if (id()) {
    item->create();
    page->create();
  }
  page->setCloseable(true);
  opened.push_back({accountId, page});
  getTabBook()->recalc();
  if (settingsCopy) page->restoreSettings(settingsCopy.get());
  getTabBook()->setCurrent((FXint)opened.size(), TRUE);
}

void FF_AccountTabBook::dropOpened(FXTabItem *item, int index) {
  FF_ModTabPage *page = opened[index].page;
  if (settingsCopy) page->storeSettings(settingsCopy.get());
  opened.erase(opened.begin() + index);
  delete page;
  delete item;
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
  for (size_t i = 0; i < opened.size(); i++)
    if (opened[i].page == item->getNext()) index = (int)i;
  if (index < 0) return 0;  // the overview's tab never closes
  closeOpened(item, index);
  return 1;
}
