#include <modules/bankaccounts/fm_bankaccountpage.h>

#include <algorithm>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <velkano/logger.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/bankaccounts/fm_bankaccountaccpage.h>
#include <modules/bankaccounts/fm_bankaccountstmpage.h>
#include <modules/ff_broadcast.h>

namespace {

// The first non-empty of the account's name, number and IBAN, else "<unknown>".
FXString tabTitle(const BE_BANKACCOUNT *ba) {
  for (const char *s :
       {BE_BankAccount_GetAccountName(ba), BE_BankAccount_GetAccountNumber(ba), BE_BankAccount_GetIban(ba)})
    if (s && *s) return s;
  return FF_Tr("<unknown>");
}

}  // namespace

FXDEFMAP(FM_BankAccountPage) FM_BankAccountPageMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_ModTabBook::ID_TABBOOK, FM_BankAccountPage::onTabSwitched),
    FXMAPFUNC(SEL_LEFTBUTTONPRESS, FF_ModTabBook::ID_TABITEM, FM_BankAccountPage::onTabItemPressed),
};
FXIMPLEMENT(FM_BankAccountPage, FF_ModTabBook, FM_BankAccountPageMap, ARRAYNUMBER(FM_BankAccountPageMap))

FM_BankAccountPage::FM_BankAccountPage(FF_Module *module, FXComposite *parent, FXuint opts, FXint x, FXint y, FXint w,
                                       FXint h)
    : FF_ModTabBook(module, parent, opts, x, y, w, h) {
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) closeIcon = xapp->getIcon("closetab");
  createTabItem(FF_Tr("Accounts"), false);
  accountsPage = new FM_BankAccountAccPage("accountTreePage", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addPage(accountsPage, false);
}

FM_BankAccountPage::~FM_BankAccountPage() = default;

void FM_BankAccountPage::create() {
  FF_ModTabBook::create();
  if (closeIcon) closeIcon->create();
}

void FM_BankAccountPage::restoreSettings(VELK_DB_NODE *db) {
  settingsCopy.reset(VELK_DB_Group_dup(db));
  accountsPage->restoreSettings(settingsCopy.get());
  ffBroadcast(statementPages, &FM_BankAccountStmPage::restoreSettings, settingsCopy.get());
}

void FM_BankAccountPage::storeSettings(VELK_DB_NODE *db) {
  if (!settingsCopy) return;
  VELK_DB_DeleteVar(settingsCopy.get(), "openAccounts");
  for (FM_BankAccountStmPage *p : statementPages)
    VELK_DB_SetIntValue(settingsCopy.get(), 0, "openAccounts", (int)p->getBankAccountId());
  ffBroadcast(statementPages, &FM_BankAccountStmPage::storeSettings, settingsCopy.get());
  accountsPage->storeSettings(settingsCopy.get());
  VELK_DB_ClearGroup(db, nullptr);
  VELK_DB_AddGroupChildren(db, settingsCopy.get());
  settingsCopy.reset();
}

void FM_BankAccountPage::bookOpened(BE_BOOK *book) {
  accountsPage->bookOpened(book);
  ffBroadcast(statementPages, &FM_BankAccountStmPage::bookOpened, book);
}

void FM_BankAccountPage::bookClosing() {
  accountsPage->bookClosing();
  ffBroadcast(statementPages, &FM_BankAccountStmPage::bookClosing);
}

void FM_BankAccountPage::bookClosed() {
  accountsPage->bookClosed();
  ffBroadcast(statementPages, &FM_BankAccountStmPage::bookClosed);
}

void FM_BankAccountPage::tableChanged(int tableType) {
  accountsPage->tableChanged(tableType);
  ffBroadcast(statementPages, &FM_BankAccountStmPage::tableChanged, tableType);
}

void FM_BankAccountPage::beforeOnlineSession() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    uint32_t lastId = 0;
    const int rv = BE_Book_GetLastId(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, &lastId);
    if (rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
    else
      lastStatementId = lastId;
  }
  accountsPage->beforeOnlineSession();
  ffBroadcast(statementPages, &FM_BankAccountStmPage::beforeOnlineSession);
}

FF_ModTabPage *FM_BankAccountPage::pageOfTab(int index) const {
  if (index == 0) return accountsPage;
  return index > 0 ? pageAt(index - 1) : nullptr;
}

void FM_BankAccountPage::activate() {
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->activate();
}

void FM_BankAccountPage::deactivate() {
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
}

void FM_BankAccountPage::spareEvent() {
  accountsPage->spareEvent();
  ffBroadcast(statementPages, &FM_BankAccountStmPage::spareEvent);
}

FM_BankAccountStmPage *FM_BankAccountPage::findPage(uint32_t bankAccountId) const {
  return pageAt(indexOfPage(bankAccountId));
}

int FM_BankAccountPage::indexOfPage(uint32_t bankAccountId) const {
  for (size_t i = 0; i < statementPages.size(); i++)
    if (statementPages[i]->getBankAccountId() == bankAccountId) return (int)i;
  return -1;
}

FM_BankAccountStmPage *FM_BankAccountPage::pageAt(int index) const {
  return index >= 0 && index < (int)statementPages.size() ? statementPages[index] : nullptr;
}

void FM_BankAccountPage::openBankAccount(const BE_BANKACCOUNT *ba) {
  if (ba == nullptr) return;
  const int open = indexOfPage(BE_BankAccount_GetId(ba));
  if (open >= 0) {
    getTabBook()->setCurrent(open + 1, TRUE);
    return;
  }
  const FXString title = tabTitle(ba);
  FXTabItem *item = createTabItem(title, true);
  auto *page = new FM_BankAccountStmPage(title, this, ba, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  if (id()) {
    item->create();
    page->create();
  }
  page->setCloseable(true);
  getTabBook()->recalc();
  statementPages.push_back(page);
  page->restoreSettings(settingsCopy.get());
  getTabBook()->setCurrent((FXint)statementPages.size(), TRUE);
}

long FM_BankAccountPage::onTabSwitched(FXObject *, FXSelector, void *ptr) {
  const int index = (int)(FXival)ptr;
  if (currentIndex != -1) {
    if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
  }
  if (FF_ModTabPage *p = pageOfTab(index)) p->activate();
  currentIndex = index;
  return 1;
}

long FM_BankAccountPage::onTabItemPressed(FXObject *sender, FXSelector, void *ptr) {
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
  auto *page = dynamic_cast<FM_BankAccountStmPage *>(item->getNext());
  if (page == nullptr) return 0;  // the overview never closes
  closeStatementTab(item, page);
  return 1;
}

void FM_BankAccountPage::closeStatementTab(FXTabItem *item, FM_BankAccountStmPage *page) {
  FF_ModTabPage *shownBefore = pageOfTab(currentIndex);
  if (shownBefore == page) {
    page->deactivate();
    shownBefore = nullptr;
  }
  if (settingsCopy) page->storeSettings(settingsCopy.get());
  statementPages.erase(std::find(statementPages.begin(), statementPages.end(), page));
  delete page;
  delete item;
  // The toolkit keeps its tab number, which may now name another tab or none: the tab it
  // shows from now on is the current one, and its page alone is active.
  FXTabBook *tabs = getTabBook();
  const int last = (int)statementPages.size();
  if (tabs->getCurrent() > last) tabs->setCurrent(last, FALSE);
  tabs->recalc();
  currentIndex = tabs->getCurrent();
  FF_ModTabPage *shownNow = pageOfTab(currentIndex);
  if (shownBefore != shownNow) {
    if (shownBefore) shownBefore->deactivate();
    if (shownNow) shownNow->activate();
  }
}
