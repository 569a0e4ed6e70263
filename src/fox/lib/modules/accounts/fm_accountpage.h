#pragma once
// The page of the accounts module: a tab book whose fixed first tab "Accounts" holds the
// chart of accounts, followed by one closeable journal tab per account the user opened. It
// keeps its own list of journal pages and the index of the tab it has activated, passes
// every module event to the chart and to each journal, keeps the pages' settings in a
// private copy of the module's settings group and notes, before each online-banking
// session, the last transaction id the book had given out.
#include <cstdint>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <velkano/holders.h>

#include <modules/ff_modtabbook.h>

class FM_AccountAccPage;
class FM_AccountStmPage;

class FM_AccountPage : public FF_ModTabBook {
  FXDECLARE(FM_AccountPage)
protected:
  FM_AccountPage() = default;

public:
  FM_AccountPage(FF_Module *module, FXComposite *parent, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
                 FXint h = 0);
  ~FM_AccountPage() override;

  void create() override;
  void restoreSettings(VELK_DB_NODE *db) override;
  // Replaces the content of db by the pages' settings; "openAccounts" lists the account ids
  // of the open journal tabs in tab order (none open: absent).
  void storeSettings(VELK_DB_NODE *db) override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;
  void beforeOnlineSession() override;
  void activate() override;
  void deactivate() override;
  void spareEvent() override;

  // Shows the journal of the account, opening its tab first when it has none.
  void openAccount(const BE_ACCOUNT *account);
  FM_AccountStmPage *findPage(uint32_t accountId) const;
  // Position of the account's journal among the journal pages, -1 when none.
  int indexOfPage(uint32_t accountId) const;
  FM_AccountStmPage *pageAt(int index) const;
  int getJournalCount() const { return (int)journalPages.size(); }
  // -1 before the first switch, 0 the chart, k the k-th journal.
  int getCurrentIndex() const { return currentIndex; }

  FM_AccountAccPage *getAccountsPage() const { return accountsPage; }
  uint32_t getLastTransactionId() const { return lastTransactionId; }

  long onCmdTabBook(FXObject *, FXSelector, void *);
  long onTabItemPress(FXObject *, FXSelector, void *);

private:
  // The page of a tab index (0 the chart, k the k-th journal), NULL past the end.
  FF_ModTabPage *pageOfTab(int index) const;
  template <class Fn>
  void forEachPage(Fn fn) const;

  FM_AccountAccPage *accountsPage = nullptr;
  int currentIndex = -1;
  std::vector<FM_AccountStmPage *> journalPages;
  velk::DbNodePtr settingsCopy;
  uint32_t lastTransactionId = 0;
  FXIcon *closeIcon = nullptr;
};
