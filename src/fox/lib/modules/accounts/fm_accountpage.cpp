#include <modules/accounts/fm_accountpage.h>

#include <algorithm>

#include <engine/lib/book/be_book.h>

#include <app/ff_tr.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountstmpage.h>

FXIMPLEMENT(FM_AccountPage, FF_AccountTabBook, nullptr, 0)

FM_AccountPage::FM_AccountPage(FF_Module *module, FXComposite *parent, FXuint opts)
    : FF_AccountTabBook(module, parent, BE_BOOK_TABLE_TYPE_TRANSACTION, opts) {
  accountsPage = new FM_AccountAccPage("accountTree", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setOverview(accountsPage);
}

FM_AccountPage::~FM_AccountPage() = default;

FM_AccountStmPage *FM_AccountPage::findPage(uint32_t accountId) const { return pageAt(indexOfPage(accountId)); }

FM_AccountStmPage *FM_AccountPage::pageAt(int index) const { return static_cast<FM_AccountStmPage *>(openedAt(index)); }

void FM_AccountPage::openAccount(const BE_ACCOUNT *account) {
  if (account == nullptr || showOpened(BE_Account_GetId(account))) return;
  FXString title = BE_Account_GetName(account);
  if (title.empty()) title = BE_Account_GetCode(account);
  if (title.empty()) title = FF_Tr("<unknown>");
  // An "&" in a name is text, not the mark of a hot key.
  FXTabItem *item = createTabItem(FXString(title).substitute("&", "&&"), true);
  addOpened(BE_Account_GetId(account), item,
            new FM_AccountStmPage(title, this, account, LAYOUT_FILL_X | LAYOUT_FILL_Y));
}

void FM_AccountPage::closeOpened(FXTabItem *item, int index) {
  const int closedTab = index + 1;
  // The toolkit shows a neighbour once the tab is gone: that page, and only it, is active
  // afterwards, and the index follows the tabs that moved left.
  FXTabBook *tabs = getTabBook();
  int shown = tabs->getCurrent();
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
  dropOpened(item, index);
  const int tabCount = getOpenCount() + 1;
  if (shown > closedTab || shown >= tabCount) shown--;
  shown = std::clamp(shown, 0, tabCount - 1);
  tabs->setCurrent(shown, FALSE);
  tabs->recalc();
  currentIndex = shown;
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->activate();
}
