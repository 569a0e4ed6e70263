#pragma once
// The journal of one ledger account, one closeable tab of the accounts module: every
// transaction with a split on the account (one row each), filtered from memory, with a count
// line, in-place edits, and commands on the current or the selected transactions (enter,
// split editor, move to another account, delete, and the payment links of the business
// side). The page reads the book only while it is the visible tab; events that reach it
// while hidden mark it for a reload at its next activation.
#include <cstddef>
#include <cstdint>
#include <functional>

#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_transaction.h>
#include <modules/ff_messages.h>
#include <modules/ff_modtabpage.h>

class FF_App;
class FF_TransactionTable;
class FM_AccountPage;
class FOX16_HtmlLabel;

class FM_AccountStmPage : public FF_ModTabPage {
  FXX_DECLARE(FM_AccountStmPage)
public:
  enum {
    ID_TABLE = FF_ModTabPage::ID_LAST,
    ID_DELETE_TRANSACTIONS,
    ID_ASSIGN_OUTGOING_PAYMENT,
    ID_ASSIGN_INCOMING_PAYMENT,
    ID_CREATE_OUTGOING_PAYMENT,
    ID_CREATE_INCOMING_PAYMENT,
    ID_MOVE_TRANSACTIONS,
    ID_SPLIT_EDITOR,
    ID_FILTER,
    ID_ADD_TRANSACTIONS,
    ID_LAST
  };
  // The page's message numbers are fixed.
  static_assert(ID_TABLE == 54 && ID_DELETE_TRANSACTIONS == 55 && ID_ASSIGN_OUTGOING_PAYMENT == 56 &&
                    ID_ASSIGN_INCOMING_PAYMENT == 57 && ID_CREATE_OUTGOING_PAYMENT == 58 &&
                    ID_CREATE_INCOMING_PAYMENT == 59 && ID_MOVE_TRANSACTIONS == 60 && ID_SPLIT_EDITOR == 61 &&
                    ID_FILTER == 62 && ID_ADD_TRANSACTIONS == 63,
                "message ids of the account journal page");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_ACCOUNTSTMPAGE_MESSAGES(on, also, range, call)             \
  on(SEL_COMMAND, ID_TABLE, onTableCommand)                           \
  on(SEL_REPLACED, ID_TABLE, onTableReplaced)                         \
  on(SEL_RIGHTBUTTONRELEASE, ID_TABLE, onTableRightBtnRelease)        \
  on(SEL_COMMAND, ID_DELETE_TRANSACTIONS, onCmdDeleteTransactions)    \
  on(SEL_COMMAND, ID_ADD_TRANSACTIONS, onCmdAddTransactions)          \
  call(SEL_COMMAND, ID_ASSIGN_OUTGOING_PAYMENT, assignPayment, false) \
  call(SEL_COMMAND, ID_ASSIGN_INCOMING_PAYMENT, assignPayment, true)  \
  call(SEL_COMMAND, ID_CREATE_OUTGOING_PAYMENT, createPayment, false) \
  call(SEL_COMMAND, ID_CREATE_INCOMING_PAYMENT, createPayment, true)  \
  on(SEL_COMMAND, ID_MOVE_TRANSACTIONS, onCmdMoveTransactions)        \
  on(SEL_COMMAND, ID_SPLIT_EDITOR, onCmdSplitEditor)                  \
  call(SEL_CHANGED, ID_FILTER, applyFilter)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_AccountStmPage, FM_ACCOUNTSTMPAGE_MESSAGES);

  // Keeps only the account's id; book is the accounts module's tab book.
  FM_AccountStmPage(const FXString &name, FF_ModTabBook *book, const BE_ACCOUNT *account, FXuint opts = 0);
  ~FM_AccountStmPage() override;

  void create() override;
  // The book page events (modules/ff_tabevents.h). restoreSettings: the heading, then the
  // columns from "splitPage"/"acc-<id in hex>", else "splitPage"/"last"; storeSettings: into
  // "splitPage"/"acc-<id in hex>" and a copy into "splitPage"/"last".
  FF_BOOK_PAGE_EVENTS();
  void reload() override;
  // A journal large enough to be read in parts.
  bool holdsManyRecords() const override;

  // Refills the table from the transactions read last, keeping those matching the filter.
  void applyFilter();

  uint32_t getAccountId() const { return accountId; }
  FF_TransactionTable *getTable() const { return table; }
  FXTextField *getFilterField() const { return filterField; }
  FOX16_HtmlLabel *getHeadingLabel() const { return headingLabel; }
  FOX16_HtmlLabel *getCountLabel() const { return countLabel; }
  bool isActive() const { return active; }
  bool isReloadPending() const { return needsReload; }
  // The number of book queries the page has made since it was built (a filter makes none).
  int getBookReads() const { return bookReads; }

private:
  FF_App *getFFApp() const;
  // Broadcasts a change this page made: transactions, splits and balances (everyTable: every
  // table, as after the solutions of conflicts).
  void signalTransactionsChanged(bool ignoreOwn, bool everyTable = false);
  // After the book took the transaction of id as stored (NULL: deleted), its row follows
  // without a read of the journal: it shows stored, moves to where the date order puts it,
  // or goes when the transaction left the account or no longer matches the filter. The
  // selection stays where it was; a row that moved takes it along, one that went hands it to
  // the row now in its place.
  void followStored(uint32_t id, const BE_TRANSACTION *stored);
  // While a change whose records are known is broadcast (a rollback): the rows of the
  // transactions it touched follow the book as after an edit, without a read of the journal
  // → false when it touched more than transactions, splits and balances, or more than a few
  // transactions, or the journal is not read: the page then reloads as after any change.
  bool followTouched();
  // Selects the one row and makes it current and visible.
  void selectOnly(int row);
  // The filter's text as the rows are matched against it.
  FXString filterText() const;
  void showCount();
  // Copies of the transactions of the selected rows and of the current row: what a command
  // acts on after its dialogs. The rows' records are never kept across a dialog (a reload
  // meanwhile frees them); a store names the copy as the version it read, so a transaction
  // changed or deleted meanwhile is refused.
  be::TransactionListPtr copySelectedTransactions() const;
  be::TransactionPtr copyCurrentTransaction() const;
  // After a store of a command that gave rv: the failure's box was shown by the step; the rows
  // show the book again unless the user cancelled.
  void afterRefusedStore(int rv);
  // Runs steps inside one edit of the book, which it aborts when they fail (they show their
  // own error box) → 0, or the failed step's code (begin and commit failures shown here).
  int inOneEdit(const std::function<int(BE_BOOK *)> &steps);
  // Takes the transactions out of the book in one edit, after the user resolved the
  // conflicts of their deletion → 0, VELK_ERROR_USER_ABORTED or the failed step's code.
  int deleteTransactions(const BE_TRANSACTION_LIST *chosen);
  // Moves the journal account's splits of the transactions to targetId in one edit → 0 or code.
  int moveTransactions(const BE_TRANSACTION_LIST *chosen, uint32_t targetId);
  // The payment commands (incoming: sell side).
  void assignPayment(bool incoming);
  void createPayment(bool incoming);
  void showHeading();
  // Lets go of the account, the rows and the records they showed → the number of records.
  std::size_t dropJournal();

  FM_AccountPage *ownerBook = nullptr;
  uint32_t accountId = 0;
  FOX16_HtmlLabel *headingLabel = nullptr;
  FOX16_HtmlLabel *countLabel = nullptr;
  FF_TransactionTable *table = nullptr;
  be::AccountPtr account;
  be::CommodityPtr commodity;
  bool ignoreTableChanges = false;
  FXTextField *filterField = nullptr;
  be::TransactionListPtr transactions;
  int bookReads = 0;
};
