#include <modules/accounts/fm_accountpage.h>

#include <algorithm>

#include <engine/lib/book/be_book.h>
#include <velkano/logger.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountstmpage.h>

FXDEFMAP(FM_AccountPage) FM_AccountPageMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_ModTabBook::ID_TABBOOK, FM_AccountPage::onCmdTabBook),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, FF_ModTabBook::ID_TABITEM, FM_AccountPage::onTabItemPress),
};
FXIMPLEMENT(FM_AccountPage, FF_ModTabBook, FM_AccountPageMap, ARRAYNUMBER(FM_AccountPageMap))

FM_AccountPage::FM_AccountPage(FF_Module *module, FXComposite *parent, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ModTabBook(module, parent, opts, x, y, w, h) {
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) closeIcon = xapp->getIcon("closetab");
  createTabItem(FF_Tr("Accounts"), false);
  accountsPage = new FM_AccountAccPage("accountTree", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addPage(accountsPage, false);
}

FM_AccountPage::~FM_AccountPage() = default;

void FM_AccountPage::create() {
  FF_ModTabBook::create();
  if (closeIcon) closeIcon->create();
}

template <class Fn>
void FM_AccountPage::forEachPage(Fn fn) const {
  fn(static_cast<FF_ModTabPage *>(accountsPage));
  for (FM_AccountStmPage *p : journalPages) fn(static_cast<FF_ModTabPage *>(p));
}

void FM_AccountPage::restoreSettings(VELK_DB_NODE *db) {
  settingsCopy.reset(VELK_DB_Group_dup(db));
  forEachPage([this](FF_ModTabPage *p) { p->restoreSettings(settingsCopy.get()); });
}

void FM_AccountPage::storeSettings(VELK_DB_NODE *db) {
  if (!settingsCopy) return;
  VELK_DB_DeleteVar(settingsCopy.get(), "openAccounts");
  for (FM_AccountStmPage *p : journalPages)
    VELK_DB_SetIntValue(settingsCopy.get(), 0, "openAccounts", (int)p->getAccountId());
  for (FM_AccountStmPage *p : journalPages) p->storeSettings(settingsCopy.get());
  accountsPage->storeSettings(settingsCopy.get());
  VELK_DB_ClearGroup(db, nullptr);
  VELK_DB_AddGroupChildren(db, settingsCopy.get());
  settingsCopy.reset();
}

void FM_AccountPage::bookOpened(BE_BOOK *book) {
  forEachPage([book](FF_ModTabPage *p) { p->bookOpened(book); });
}

void FM_AccountPage::bookClosing() {
  forEachPage([](FF_ModTabPage *p) { p->bookClosing(); });
}

void FM_AccountPage::bookClosed() {
  forEachPage([](FF_ModTabPage *p) { p->bookClosed(); });
}

void FM_AccountPage::tableChanged(int tableType) {
  forEachPage([tableType](FF_ModTabPage *p) { p->tableChanged(tableType); });
}

void FM_AccountPage::spareEvent() {
  forEachPage([](FF_ModTabPage *p) { p->spareEvent(); });
}

void FM_AccountPage::beforeOnlineSession() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    uint32_t lastId = 0;
    int rv = BE_Book_GetLastId(book, BE_BOOK_TABLE_TYPE_TRANSACTION, &lastId);
    if (rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
    else
      lastTransactionId = lastId;
  }
  forEachPage([](FF_ModTabPage *p) { p->beforeOnlineSession(); });
}

FF_ModTabPage *FM_AccountPage::pageOfTab(int index) const {
  if (index == 0) return accountsPage;
  return index > 0 ? pageAt(index - 1) : nullptr;
}

void FM_AccountPage::activate() {
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->activate();
}

void FM_AccountPage::deactivate() {
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
}

FM_AccountStmPage *FM_AccountPage::findPage(uint32_t accountId) const {
  const int index = indexOfPage(accountId);
  return index < 0 ? nullptr : journalPages[index];
}

int FM_AccountPage::indexOfPage(uint32_t accountId) const {
  for (size_t i = 0; i < journalPages.size(); i++)
    if (journalPages[i]->getAccountId() == accountId) return (int)i;
  return -1;
}

FM_AccountStmPage *FM_AccountPage::pageAt(int index) const {
  return index >= 0 && index < (int)journalPages.size() ? journalPages[index] : nullptr;
}

void FM_AccountPage::openAccount(const BE_ACCOUNT *account) {
  if (account == nullptr) return;
  const int existing = indexOfPage(BE_Account_GetId(account));
  if (existing >= 0) {
    getTabBook()->setCurrent(existing + 1, TRUE);
    return;
  }
  FXString title = BE_Account_GetName(account);
  if (title.empty()) title = BE_Account_GetCode(account);
  if (title.empty()) title = FF_Tr("<unknown>");
  // An "&" in a name is text, not the mark of a hot key.
  FXTabItem *item = createTabItem(FXString(title).substitute("&", "&&"), true);
  auto *page = new FM_AccountStmPage(title, this, account, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  if (id()) {
    item->create();
    page->create();
  }
  page->setCloseable(true);
  journalPages.push_back(page);
  getTabBook()->recalc();
  if (settingsCopy) page->restoreSettings(settingsCopy.get());
  getTabBook()->setCurrent((FXint)journalPages.size(), TRUE);
}

long FM_AccountPage::onCmdTabBook(FXObject *, FXSelector, void *ptr) {
  const int next = (int)(FXival)ptr;
  if (currentIndex != -1)
    if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
  if (FF_ModTabPage *p = pageOfTab(next)) p->activate();
  currentIndex = next;
  return 1;
}

long FM_AccountPage::onTabItemPress(FXObject *sender, FXSelector, void *ptr) {
  auto *item = dynamic_cast<FXTabItem *>(sender);
  auto *event = static_cast<FXEvent *>(ptr);
  if (item == nullptr || event == nullptr) return 0;
  if (!item->isEnabled()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Not enabled");
    return 0;
  }
  if (closeIcon == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "no icon");
    return 0;
  }
  if (event->win_x <= item->getWidth() - closeIcon->getWidth()) return 0;
  auto *page = dynamic_cast<FM_AccountStmPage *>(item->getNext());
  if (page == nullptr) return 0;  // the chart's tab never closes
  const auto it = std::find(journalPages.begin(), journalPages.end(), page);
  if (it == journalPages.end()) return 0;
  const int closedTab = (int)(it - journalPages.begin()) + 1;

  // The toolkit shows a neighbour once the tab is gone: that page, and only it, is active
  // afterwards, and the index follows the tabs that moved left.
  FXTabBook *tabs = getTabBook();
  int shown = tabs->getCurrent();
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
  if (settingsCopy) page->storeSettings(settingsCopy.get());
  journalPages.erase(it);
  delete page;
  delete item;
  const int tabCount = (int)journalPages.size() + 1;
  if (shown > closedTab || shown >= tabCount) shown--;
  shown = std::clamp(shown, 0, tabCount - 1);
  tabs->setCurrent(shown, FALSE);
  tabs->recalc();
  currentIndex = shown;
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->activate();
  return 1;
}
