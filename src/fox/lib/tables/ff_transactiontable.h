#pragma once
// Transactions with their splits, one per row: the import dialog's proposals (with match
// colours) and an account's journal (accountId set, amounts in Debit/Credit or
// Deposit/Withdrawal). Date, memo, partner and the accounts of the booking are edited in
// place, and in a journal the amount of a two-split transaction in one commodity. The table
// owns its transactions, marks what it changed (BE_TRANSACTION_RTFLAGS_MODIFIED for their
// own fields, BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED and BE_SPLIT_RTFLAGS_MODIFIED for
// splits) and reports each accepted edit with SEL_REPLACED; the owner stores them.
#include <cstdint>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/holders.h>
#include <tables/ff_recordtable.h>

using FF_TransactionRows = FF_RecordRowsTable<
    be::TransactionPtr,
    FF_RecordListFns<BE_TRANSACTION, BE_TRANSACTION_LIST2, BE_Transaction_dup, BE_Transaction_Attach,
                     BE_Transaction_List2_GetSize, BE_Transaction_List2_ForEach, BE_Transaction_List2_PushBack>>;

class FF_TransactionTable : public FF_TransactionRows {
  FXX_DECLARE(FF_TransactionTable)
public:
  enum ColumnType {
    COLUMN_NONE = 0,
    COLUMN_DATE = 1,
    COLUMN_MEMO = 2,
    COLUMN_COUNTER_ACCOUNT = 4,
    COLUMN_CREDIT_ACCOUNT = 5,
    COLUMN_DEBIT_ACCOUNT = 6,
    COLUMN_AMOUNT = 7,
    COLUMN_CREDIT = 8,
    COLUMN_DEBIT = 9,
    COLUMN_DEPOSIT = 10,
    COLUMN_WITHDRAWAL = 11,
    COLUMN_IMPORT = 12,
    COLUMN_FLAGS = 13,
    COLUMN_PARTNER = 14,
    COLUMN_TYPE_COUNT
  };
  enum { ID_ACCOUNT = ID_EDITOR_FIRST, ID_PARTNER, ID_VALUE, ID_MEMO, ID_DATE };
  static_assert(static_cast<int>(ID_DATE) <= static_cast<int>(ID_EDITOR_LAST), "the editor ids of the base");
  // Transactions whose splits are more than two or in more than one commodity: their amount
  // columns are read-only, since one amount cannot say how the other splits change.
  static constexpr uint32_t kAmountLocked = BE_TRANSACTION_RTFLAGS_MULTISPLIT | BE_TRANSACTION_RTFLAGS_MULTICURRENCY;

  FF_TransactionTable(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                      FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN,
                      FXint pt = DEFAULT_MARGIN, FXint pb = DEFAULT_MARGIN);
  ~FF_TransactionTable() override;

  void create() override;

  // Appends t; the table takes it over. Its several-splits and several-currencies flags are set
  // the first time the table shows the row or hands the transaction out, so that a long list
  // is not walked split by split before its first rows are painted.
  void addTransaction(BE_TRANSACTION *t);
  // Every transaction of the list by transfer mode (1 copies, 2 added references, else the
  // pointers); their flags as for addTransaction.
  void addTransactions(BE_TRANSACTION_LIST2 *list, int mode);
  // The transactions of the list that match text (BE_Transaction_Matches: every one for an
  // empty text), in list order, each with a reference of its own, so that the rows share them
  // with the list; their flags as for addTransaction → the number appended.
  int addMatchingTransactions(BE_TRANSACTION_LIST *list, const char *text);
  // A journal's rows: every row replaced by the transactions of journal that match text, as
  // addMatchingTransactions, in the order of the column whose header shows an arrow. The
  // table orders the whole journal once per order and keeps that order, so that a filter
  // keeps it without sorting (matching in list order, the rows then put in the kept order)
  // and a sort orders the whole journal, the rows within it. The list stays the caller's, in
  // its own order: it says journalChanged() after any change of the list, and
  // showJournal(nullptr, ...) before it frees it.
  int showJournal(BE_TRANSACTION_LIST *journal, const char *text);
  void journalChanged() { journalOrder = {}; }
  // The transaction of a row (NULL for an empty row or one out of range), its flags set.
  BE_TRANSACTION *getTransaction(int row) const;
  BE_TRANSACTION *getCurrentTransaction() const { return getTransaction(getCurrentRow()); }
  void getSelectedTransactions(BE_TRANSACTION_LIST2 *list, int mode) const;
  void removeTransaction(int row);
  // The row that shows t itself (the same record), -1 when none does.
  int rowOfTransaction(const BE_TRANSACTION *t) const;
  // Puts t (taken over) in place of the row's transaction; while the rows are in the order of
  // a column the row moves to where that order puts it → the row t is shown in, -1 for a row
  // out of range (t is freed then).
  int replaceTransaction(int row, BE_TRANSACTION *t);
  // Appends t (taken over) where the order of the column whose header shows an arrow puts it,
  // at the end without one, ordering no other row → the row t is shown in.
  int addTransactionInOrder(BE_TRANSACTION *t);

  // Replaces the caches of accounts, commodities and partners from the open book (empty
  // without one) → 0, or the first failed read's code (the caches not read yet stay empty).
  int readBookData();

  // BE_TRANSACTION_RTFLAGS_MULTISPLIT for 3 or more splits, BE_TRANSACTION_RTFLAGS_MULTICURRENCY
  // for 2 or more commodities; nothing without a split list.
  static void updateTransactionFlags(BE_TRANSACTION *t);

  // The account whose journal is shown (0: no journal).
  void setAccountId(uint32_t id) { accountId = id; }
  uint32_t getAccountId() const { return accountId; }
  void setLastSeenId(uint32_t id) { lastSeenId = id; }
  uint32_t getLastSeenId() const { return lastSeenId; }
  void setAccountTypeColors(bool on);

  void setNumberOfRows(int n) override;
  // sortByColumn, getColumnInfo, getEditor, setFromEditor and releaseEditor
  // (tables/ff_recordtable.h). Every column but Import and Flags orders the rows by what its
  // cells show (texts without regard to case, amounts by value, an empty cell first), rows
  // alike there by date and then as they were; upwards blank rows come last, downwards the
  // whole order is reversed. Import and Flags show no arrow.
  FF_RECORD_TABLE_CELLS();
  // Whether a column of the type orders the rows.
  static bool ordersRows(int type);
  // The flag icons say in words what they mark: "S" split among several accounts, "$" more
  // than one currency, "N" not yet saved, the dot made from a bank statement.
  FXString getCellTip(int row, int col, FXint x) override;

private:
  enum Icon {
    ICON_MULTISPLIT,
    ICON_NO_MULTISPLIT,
    ICON_MULTICURRENCY,
    ICON_NO_MULTICURRENCY,
    ICON_NEW,
    ICON_NOT_NEW,
    ICON_BOOKED,
    ICON_NOT_BOOKED,
    ICON_ACCEPT,
    ICON_REJECT,
    ICON_COUNT
  };

  FXColor rowColor(const BE_TRANSACTION *t, int row, int col) const;
  FXString cellText(const BE_TRANSACTION *t, int type) const;
  ColumnInfo *iconCell(const BE_TRANSACTION *t, int type, int row, int col, FXColor color) const;
  // The split of the journal's account; NULL outside a journal.
  BE_SPLIT *ownSplit(const BE_TRANSACTION *t) const;
  // The amount a column of an amount type shows (NULL for an empty cell), its commodity in
  // *commodityId.
  stv::ValuePtr shownAmount(const BE_TRANSACTION *t, int type, uint32_t *commodityId) const;
  // The split whose account a column of the Counter, Credit or Debit Account type shows.
  BE_SPLIT *accountSplit(const BE_TRANSACTION *t, int type) const;
  // True when the journal account's type shows amounts with reversed sign.
  bool reverseSign() const;
  // Deposit (false) or withdrawal (true) for the own split's amount after the sign rule.
  bool isWithdrawal(const STV_VALUE *amount) const;
  // What a journal row shows of its account: the sum of the transaction's splits on it, with
  // their commodity in *commodityId; NULL outside a journal or without an amount.
  stv::ValuePtr ownSum(const BE_TRANSACTION *t, uint32_t *commodityId) const;
  // The amount text of the value (symbol, else code, of the commodity).
  FXString splitAmountText(const STV_VALUE *value, uint32_t commodityId) const;
  // The amount columns of a journal row can be edited (two splits, one commodity).
  bool amountEditable(const BE_TRANSACTION *t) const;
  FXString editorAmountText(const BE_SPLIT *own, int type) const;
  bool writeAmount(BE_TRANSACTION *t, int type, const FXString &text);
  bool writeAccountPath(BE_TRANSACTION *t, int type, const FXString &path, uint32_t id);
  bool writePartner(BE_TRANSACTION *t, const FXString &text, uint32_t id);

  // Rows added since their flags were last set: the flag pass of updateTransactionFlags reads
  // every split, and a journal of 100,000 rows shows a few dozen of them at first.
  void markRowsAdded();
  // The order the header's arrow gives the rows: the column type (0: none) and 1 upwards,
  // -1 downwards.
  struct RowOrder {
    int type = 0;
    int dir = 0;
  };
  RowOrder rowOrder() const;
  friend bool operator==(const RowOrder &a, const RowOrder &b) { return a.type == b.type && a.dir == b.dir; }
  // What each row is ordered by in a column (the .cpp's).
  class OrderKeys;
  // The positions of the records in the order: entry i holds the index that goes i-th.
  std::vector<int> orderOf(const std::vector<const BE_TRANSACTION *> &records, RowOrder order) const;
  // Orders the journal by the order (nothing when it is known in it already).
  void orderJournal(RowOrder order);
  // Puts the rows in the journal's kept order.
  void followJournalOrder();
  // Row i takes what row order[i] held (order a permutation of the rows), its pending mark too.
  void reorderRows(const std::vector<int> &order);
  // The row a transaction moved from row belongs in by the order, the other rows staying in
  // order.
  int orderedRow(int row, RowOrder order) const;
  // Moves the row to where the order of the arrow's column puts it (the rows around it in
  // order), repainting what changed → its row now.
  int placeInOrder(int row);

  // One entry per row of the store: true while the row's flags are not set yet.
  mutable std::vector<bool> flagsPending;
  // The list showJournal shows (not owned), the order its places are known for, and those
  // places in that order (entry i: the place in the list of the transaction that goes i-th;
  // empty when the list is in that order itself).
  BE_TRANSACTION_LIST *journal = nullptr;
  RowOrder journalOrder;
  uint32_t journalCount = 0;
  std::vector<int> journalPlaces;
  uint32_t lastSeenId = 0;
  be::CommodityListPtr commodities;
  be::AccountTreePtr accountTree;
  be::PartnerListPtr partners;
  FXIcon *icons[ICON_COUNT] = {};
  bool accountTypeColors = false;
  uint32_t accountId = 0;
};
