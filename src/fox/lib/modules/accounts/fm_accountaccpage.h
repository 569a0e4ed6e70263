#pragma once
// The chart of accounts, the fixed first tab of the accounts module: the open book's
// accounts as a tree with branch balances, coloured by account group and filtered by a
// search text, with the account commands in its context menu. It reloads at once whenever
// the book opens or one of its tables changes, shown or not.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_account.h>
#include <modules/ff_modtabpage.h>

class FF_AccountTree;
class FF_App;
class FM_AccountPage;

class FM_AccountAccPage : public FF_ModTabPage {
  FXX_DECLARE(FM_AccountAccPage)
public:
  enum {
    ID_TREE = FF_ModTabPage::ID_LAST,
    ID_FILTER,
    ID_ADD_ACCOUNT,
    ID_EDIT_ACCOUNT,
    ID_DELETE_ACCOUNT,
    ID_RECALCULATE,
    ID_EXPORT_BRANCH,
    ID_ASSIGN_BANKACCOUNT,
    ID_LAST
  };
  // The page's message numbers are fixed.
  static_assert(ID_TREE == 54 && ID_FILTER == 55 && ID_ADD_ACCOUNT == 56 && ID_EDIT_ACCOUNT == 57 &&
                    ID_DELETE_ACCOUNT == 58 && ID_RECALCULATE == 59 && ID_EXPORT_BRANCH == 60 &&
                    ID_ASSIGN_BANKACCOUNT == 61,
                "message ids of the chart-of-accounts page");

  FM_AccountAccPage(const FXString &name, FF_ModTabBook *book, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0,
                    FXint h = 0);
  ~FM_AccountAccPage() override;

  // Column widths and sort arrow, in the sub-group "accountPage".
  void restoreSettings(VELK_DB_NODE *db) override;
  void storeSettings(VELK_DB_NODE *db) override;
  void bookOpened(BE_BOOK *book) override;
  // Forgets the closing book's accounts: nothing of it stays visible or searchable.
  void bookClosing() override;
  void tableChanged(int tableType) override;

  // Fills the tree from the accounts last read, keeping those that match the filter text.
  void rebuildTree();

  FF_AccountTree *getTree() const { return tree; }
  FXTextField *getFilterField() const { return filterField; }

  long onTreeChanged(FXObject *, FXSelector, void *);
  // Opens the journal of the account double-clicked.
  long onTreeDoubleClicked(FXObject *, FXSelector, void *);
  // The context menu opens on the release of the right button over the tree.
  long onTreeRightBtnRelease(FXObject *, FXSelector, void *);
  long onFilterChanged(FXObject *, FXSelector, void *);
  long onCmdAddAccount(FXObject *, FXSelector, void *);
  long onCmdEditAccount(FXObject *, FXSelector, void *);
  long onCmdDeleteAccount(FXObject *, FXSelector, void *);
  long onCmdExportBranch(FXObject *, FXSelector, void *);
  long onCmdRecalculate(FXObject *, FXSelector, void *);
  long onCmdAssignBankAccount(FXObject *, FXSelector, void *);

private:
  // The application object and the current account of a command; false unless both exist
  // and a book is open.
  bool getCommandContext(FF_App *&app, BE_ACCOUNT *&account) const;
  // Recomputes every stored balance from the splits in one edit → 0 or negative (shown).
  int recalculateBalances();
  // Writes the branch of the account with that id to fileName → 0 or negative (shown).
  int exportBranch(uint32_t accountId, const FXString &fileName);
  void colourItems();

  FM_AccountPage *ownerBook = nullptr;
  FF_AccountTree *tree = nullptr;
  FXTextField *filterField = nullptr;
  be::AccountTreePtr bookAccounts;
};
