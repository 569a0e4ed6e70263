#pragma once
// The chart of accounts, the fixed first tab of the accounts module: the open book's
// accounts as a tree with branch balances, coloured by account group and filtered by a
// search text, with the account commands in its context menu. It reloads at once whenever
// the book opens or one of its tables changes, shown or not.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_account.h>
#include <modules/ff_messages.h>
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

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_ACCOUNTACCPAGE_MESSAGES(on, also, range, call)                        \
  on(SEL_COMMAND, ID_ADD_ACCOUNT, onCmdAddAccount)                               \
  on(SEL_COMMAND, ID_EDIT_ACCOUNT, onCmdEditAccount)                             \
  on(SEL_COMMAND, ID_DELETE_ACCOUNT, onCmdDeleteAccount)                         \
  on(SEL_COMMAND, ID_EXPORT_BRANCH, onCmdExportBranch)                           \
  on(SEL_COMMAND, ID_RECALCULATE, onCmdRecalculate)                              \
  on(SEL_CHANGED, ID_TREE, onTreeChanged)                                        \
  /* Opens the journal of the account double-clicked. */                         \
  on(SEL_DOUBLECLICKED, ID_TREE, onTreeDoubleClicked)                            \
  /* The context menu opens on the release of the right button over the tree. */ \
  on(SEL_RIGHTBUTTONRELEASE, ID_TREE, onTreeRightBtnRelease)                     \
  call(SEL_CHANGED, ID_FILTER, rebuildTree)                                      \
  on(SEL_COMMAND, ID_ASSIGN_BANKACCOUNT, onCmdAssignBankAccount)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_AccountAccPage, FM_ACCOUNTACCPAGE_MESSAGES);

  FM_AccountAccPage(const FXString &name, FF_ModTabBook *book, FXuint opts = 0);
  ~FM_AccountAccPage() override;

  // The book page events (modules/ff_tabevents.h): column widths and sort arrow in the
  // sub-group "accountPage"; bookClosing forgets the closing book's accounts, so nothing of
  // it stays visible or searchable.
  FF_BOOK_PAGE_EVENTS();

  // Fills the tree from the accounts last read, keeping those that match the filter text.
  void rebuildTree();

  FF_AccountTree *getTree() const { return tree; }
  FXTextField *getFilterField() const { return filterField; }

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
