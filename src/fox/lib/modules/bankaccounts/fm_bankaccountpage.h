#pragma once
// The page of the bank accounts module: an account tab book whose fixed first tab "Accounts"
// holds the overview of the book's bank accounts, followed by one closeable tab per opened
// bank account with its statements. Its settings copy lets a statement tab opened again
// within a run get its columns back; before each online-banking session it notes the last
// statement id the book had given out, so that statement pages mark what the session
// brought. After a tab closes, the tab the toolkit shows is the current one.
#include <widgora/foxclass.h>

#include <cstdint>

#include <modules/ff_accounttabbook.h>

typedef struct BE_BANKACCOUNT BE_BANKACCOUNT;
class FM_BankAccountAccPage;
class FM_BankAccountStmPage;

class FM_BankAccountPage : public FF_AccountTabBook {
  FXX_DECLARE(FM_BankAccountPage)
public:
  FM_BankAccountPage(FF_Module *module, FXComposite *parent, FXuint opts = 0);
  ~FM_BankAccountPage() override;

  // Shows the statement tab of the bank account, opening it when it is missing.
  void openBankAccount(const BE_BANKACCOUNT *ba);
  FM_BankAccountStmPage *findPage(uint32_t bankAccountId) const;
  FM_BankAccountStmPage *pageAt(int index) const;
  int getStatementPageCount() const { return getOpenCount(); }
  uint32_t getLastStatementId() const { return getLastIdBeforeSession(); }
  FM_BankAccountAccPage *getAccountsPage() const { return accountsPage; }

protected:
  // The page the toolkit then shows is the active one.
  void closeOpened(FXTabItem *item, int index) override;

private:
  FM_BankAccountAccPage *accountsPage = nullptr;
};
