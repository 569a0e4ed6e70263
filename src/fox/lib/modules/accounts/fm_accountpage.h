#pragma once
// The page of the accounts module: an account tab book whose fixed first tab "Accounts"
// holds the chart of accounts, followed by one closeable journal tab per account the user
// opened. Before each online-banking session it notes the last transaction id the book had
// given out. Closing a tab keeps the page shown that was shown, unless it was the closed one.
#include <widgora/foxclass.h>

#include <cstdint>

#include <engine/lib/book/be_account.h>

#include <modules/ff_accounttabbook.h>

class FM_AccountAccPage;
class FM_AccountStmPage;

class FM_AccountPage : public FF_AccountTabBook {
  FXX_DECLARE(FM_AccountPage)
public:
  FM_AccountPage(FF_Module *module, FXComposite *parent, FXuint opts = 0);
  ~FM_AccountPage() override;

  // Shows the journal of the account, opening its tab first when it has none.
  void openAccount(const BE_ACCOUNT *account);
  FM_AccountStmPage *findPage(uint32_t accountId) const;
  FM_AccountStmPage *pageAt(int index) const;
  int getJournalCount() const { return getOpenCount(); }

  // Before the pages hear of a newly opened book, each journal tab kept open from the book
  // before takes the title of the new book's account of its id, or closes when there is none.
  void bookOpened(BE_BOOK *book) override;
  // A change of the chart of accounts (a rolled-back session among them) closes, quietly, each
  // journal whose account is gone, and retitles the others.
  void tableChanged(int tableType) override;

  FM_AccountAccPage *getAccountsPage() const { return accountsPage; }
  uint32_t getLastTransactionId() const { return getLastIdBeforeSession(); }

protected:
  void closeOpened(FXTabItem *item, int index) override;

private:
  // Retitles each journal tab by its account in the book, closes those whose account it lacks
  // (why: the log's words for that).
  void followBook(BE_BOOK *book, const char *why);

  FM_AccountAccPage *accountsPage = nullptr;
};
