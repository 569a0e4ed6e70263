/*
 * Keeps the journal tabs in step with the book's accounts. Journals are found by account id, so
 * asking for an account already open shows its tab instead of adding a second. When a book opens
 * or the accounts change, the journals are checked against the book first and the base class
 * handles the event afterwards. Tab 0 is the chart of accounts, so the journal at index n sits on
 * tab n + 1.
 */
#include <modules/accounts/fm_accountpage.h>

#include <algorithm>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_logdomain.h>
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

namespace {

// The name a journal's tab shows for the account.
FXString journalTitle(const BE_ACCOUNT *account) {
  FXString title = BE_Account_GetName(account);
  if (title.empty()) title = BE_Account_GetCode(account);
  if (title.empty()) title = FF_Tr("<unknown>");
  return title;
}

// The tab item's text of a title: an "&" in a name is text, not the mark of a hot key.
FXString tabText(const FXString &title) { return FXString(title).substitute("&", "&&"); }

}  // namespace

void FM_AccountPage::openAccount(const BE_ACCOUNT *account) {
  if (account == nullptr || showOpened(BE_Account_GetId(account))) return;
  const FXString title = journalTitle(account);
  FXTabItem *item = createTabItem(tabText(title), true);
  addOpened(BE_Account_GetId(account), item,
            new FM_AccountStmPage(title, this, account, LAYOUT_FILL_X | LAYOUT_FILL_Y));
}

void FM_AccountPage::followBook(BE_BOOK *book, const char *why) {
  // Runs from the last journal down, because closing one shifts only the indexes above it. Without
  // a book the loop does nothing and the tabs stay.
  for (int index = getOpenCount() - 1; book && index >= 0; index--) {
    FM_AccountStmPage *journal = pageAt(index);
    auto *item = dynamic_cast<FXTabItem *>(journal->getPrev());
    BE_ACCOUNT *raw = nullptr;
    const int rv = BE_Book_ReadAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, journal->getAccountId(), &raw);
    be::AccountPtr account(raw);
    // Only a missing account closes the journal; after any other read error the tab stays open
    // with its old title.
    if (rv == VELK_ERROR_NOT_FOUND || (rv >= 0 && !account)) {
      VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Account %u is %s: its journal closes", journal->getAccountId(), why);
      closeOpened(item, index);
    } else if (rv >= 0 && item) {
      item->setText(tabText(journalTitle(account.get())));
    }
  }
}

void FM_AccountPage::bookOpened(BE_BOOK *book) {
  followBook(book, "not in the opened book");
  FF_AccountTabBook::bookOpened(book);
}

void FM_AccountPage::tableChanged(int tableType) {
  // Type 0 is handled like a change of the account table.
  if (tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_ACCOUNT) {
    auto *app = dynamic_cast<FF_App *>(getApp());
    followBook(app ? app->getBook() : nullptr, "no longer in the book");
  }
  FF_AccountTabBook::tableChanged(tableType);
}

void FM_AccountPage::closeOpened(FXTabItem *item, int index) {
  const int closedTab = index + 1;
  // The toolkit shows a neighbour once the tab is gone: that page, and only it, is active
  // afterwards, and the index follows the tabs that moved left.
  FXTabBook *tabs = getTabBook();
  int shown = tabs->getCurrent();
  // Must come before dropOpened, while currentIndex still matches the tabs.
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->deactivate();
  dropOpened(item, index);
  const int tabCount = getOpenCount() + 1;
  // With tabs 0 to 3, closing tab 1 while 3 is shown gives 2, the same page moved left. Closing
  // tab 3 while it is shown also gives 2, the new last tab. Closing tab 1 while it is shown keeps
  // 1, now its right neighbour.
  if (shown > closedTab || shown >= tabCount) shown--;
  shown = std::clamp(shown, 0, tabCount - 1);
  tabs->setCurrent(shown, FALSE);
  tabs->recalc();
  currentIndex = shown;
  if (FF_ModTabPage *p = pageOfTab(currentIndex)) p->activate();
}
