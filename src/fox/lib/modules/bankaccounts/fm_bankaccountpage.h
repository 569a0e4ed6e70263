#pragma once
// The page of the bank accounts module: a tab book whose fixed first tab "Accounts" holds
// the overview of the book's bank accounts, followed by one closeable tab per opened bank
// account with its statements. It keeps the pages' settings in a private copy of the
// module's settings group, so that a statement tab opened again within a run gets its
// columns back, and notes before each online-banking session the last statement id the
// book had given out, so that statement pages mark what the session brought.
#include <cstdint>
#include <vector>

#include <velkano/holders.h>

#include <modules/ff_modtabbook.h>

typedef struct BE_BANKACCOUNT BE_BANKACCOUNT;
class FM_BankAccountAccPage;
class FM_BankAccountStmPage;
class FF_ModTabPage;

class FM_BankAccountPage : public FF_ModTabBook {
  FXDECLARE(FM_BankAccountPage)
protected:
  FM_BankAccountPage() = default;

public:
  FM_BankAccountPage(FF_Module *module, FXComposite *parent, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
                     FXint h = 0);
  ~FM_BankAccountPage() override;

  void create() override;

  void restoreSettings(VELK_DB_NODE *db) override;
  // Replaces the content of db by the pages' settings; "openAccounts" lists the bank
  // account ids of the open statement tabs in tab order.
  void storeSettings(VELK_DB_NODE *db) override;
  void bookOpened(BE_BOOK *book) override;
  void bookClosing() override;
  void bookClosed() override;
  void tableChanged(int tableType) override;
  void beforeOnlineSession() override;
  void activate() override;
  void deactivate() override;
  void spareEvent() override;

  // Shows the statement tab of the bank account, opening it when it is missing.
  void openBankAccount(const BE_BANKACCOUNT *ba);
  FM_BankAccountStmPage *findPage(uint32_t bankAccountId) const;
  int indexOfPage(uint32_t bankAccountId) const;
  FM_BankAccountStmPage *pageAt(int index) const;
  int getStatementPageCount() const { return (int)statementPages.size(); }
  uint32_t getLastStatementId() const { return lastStatementId; }
  FM_BankAccountAccPage *getAccountsPage() const { return accountsPage; }
  // The tab shown last by a switch: 0 the overview, n statement page n-1, -1 before any.
  int getCurrentIndex() const { return currentIndex; }

  long onTabSwitched(FXObject *, FXSelector, void *);
  // A press on the close icon of a statement tab closes it; any other press selects.
  long onTabItemPressed(FXObject *, FXSelector, void *);

private:
  // The page of tab index (0: the overview), NULL when there is none.
  FF_ModTabPage *pageOfTab(int index) const;
  // Closes the statement page shown in that tab item; the page the toolkit then shows is
  // the active one.
  void closeStatementTab(FXTabItem *item, FM_BankAccountStmPage *page);

  FM_BankAccountAccPage *accountsPage = nullptr;
  std::vector<FM_BankAccountStmPage *> statementPages;
  velk::DbNodePtr settingsCopy;
  FXIcon *closeIcon = nullptr;
  int currentIndex = -1;
  uint32_t lastStatementId = 0;
};
