#include <modules/bankaccounts/fm_bankaccountpage.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>

#include <app/ff_tr.h>
#include <modules/bankaccounts/fm_bankaccountaccpage.h>
#include <modules/bankaccounts/fm_bankaccountstmpage.h>

namespace {

// The first non-empty of the account's name, number and IBAN, else "<unknown>".
FXString tabTitle(const BE_BANKACCOUNT *ba) {
  for (const char *s :
       {BE_BankAccount_GetAccountName(ba), BE_BankAccount_GetAccountNumber(ba), BE_BankAccount_GetIban(ba)})
    if (s && *s) return s;
  return FF_Tr("<unknown>");
}

}  // namespace

FXIMPLEMENT(FM_BankAccountPage, FF_AccountTabBook, nullptr, 0)

FM_BankAccountPage::FM_BankAccountPage(FF_Module *module, FXComposite *parent, FXuint opts)
    : FF_AccountTabBook(module, parent, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, opts) {
  accountsPage = new FM_BankAccountAccPage("accountTreePage", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setOverview(accountsPage);
}

FM_BankAccountPage::~FM_BankAccountPage() = default;

FM_BankAccountStmPage *FM_BankAccountPage::findPage(uint32_t bankAccountId) const {
  return pageAt(indexOfPage(bankAccountId));
}

FM_BankAccountStmPage *FM_BankAccountPage::pageAt(int index) const {
  return static_cast<FM_BankAccountStmPage *>(openedAt(index));
}

void FM_BankAccountPage::openBankAccount(const BE_BANKACCOUNT *ba) {
  if (ba == nullptr || showOpened(BE_BankAccount_GetId(ba))) return;
  const FXString title = tabTitle(ba);
  FXTabItem *item = createTabItem(title, true);
  addOpened(BE_BankAccount_GetId(ba), item, new FM_BankAccountStmPage(title, this, ba, LAYOUT_FILL_X | LAYOUT_FILL_Y));
}

void FM_BankAccountPage::closeOpened(FXTabItem *item, int index) {
  FF_ModTabPage *closed = openedAt(index);
  FF_ModTabPage *shownBefore = pageOfTab(currentIndex);
  if (shownBefore == closed) {
    closed->deactivate();
    shownBefore = nullptr;
  }
  dropOpened(item, index);
  // The toolkit keeps its tab number, which may now name another tab or none: the tab it
  // shows from now on is the current one, and its page alone is active.
  FXTabBook *tabs = getTabBook();
  const int last = getOpenCount();
  if (tabs->getCurrent() > last) tabs->setCurrent(last, FALSE);
  tabs->recalc();
  currentIndex = tabs->getCurrent();
  FF_ModTabPage *shownNow = pageOfTab(currentIndex);
  if (shownBefore != shownNow) {
    if (shownBefore) shownBefore->deactivate();
    if (shownNow) shownNow->activate();
  }
}
