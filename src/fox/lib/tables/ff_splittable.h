#pragma once
// The splits of one transaction, one per row, with memo, account and amount editable in
// place. The table owns its splits, marks each changed one with BE_SPLIT_RTFLAGS_MODIFIED and
// reports each accepted edit with SEL_REPLACED; the transaction dialog stores them. It reads
// the book only for its caches of accounts and commodities.
#include <fx.h>
#include <widgora/table.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <tables/ff_tablecells.h>
#include <tables/ff_tablerows.h>

class FF_SplitTable : public FXXTable {
  FXDECLARE(FF_SplitTable)
protected:
  FF_SplitTable();

public:
  enum ColumnType {
    COLUMN_NONE = 0,
    COLUMN_MEMO = 1,
    COLUMN_ACCOUNT = 2,
    COLUMN_AMOUNT = 3,
    COLUMN_CREDIT_AMOUNT = 4,
    COLUMN_DEBIT_AMOUNT = 5,
    COLUMN_TYPE_COUNT
  };
  enum { ID_MEMO = 79, ID_ACCOUNT = 80, ID_AMOUNT = 81 };

  FF_SplitTable(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN,
                FXint pt = DEFAULT_MARGIN, FXint pb = DEFAULT_MARGIN);
  ~FF_SplitTable() override;

  long onCmdAccount(FXObject *, FXSelector, void *);
  long onDeselectedAccount(FXObject *, FXSelector, void *);
  long onCmdAmount(FXObject *, FXSelector, void *);
  long onDeselectedAmount(FXObject *, FXSelector, void *);
  long onCmdText(FXObject *, FXSelector, void *);
  long onDeselectedText(FXObject *, FXSelector, void *);

  using FXXTable::addColumn;
  // Appends a column of a ColumnType; a 32nd column or an unknown type adds nothing.
  void addColumn(int columnType, int width);
  int getColumnType(int col) const { return columnTypes.get(col); }

  // Appends a row; the table takes split over.
  void addSplit(BE_SPLIT *split);
  // Every split of the list by transfer mode (1 copies, 2 added references, else the pointers).
  void addSplits(BE_SPLIT_LIST2 *list, int mode);
  BE_SPLIT *getSplit(int row) const { return rows.get(row); }
  BE_SPLIT *getCurrentSplit() const { return rows.get(getCurrentRow()); }
  void getSelectedSplits(BE_SPLIT_LIST2 *list, int mode) const;
  void removeSplit(int row);
  int getRowCapacity() const { return rows.getCapacity(); }

  // Replaces each cache by a fresh read of the open book; a failed read keeps the old one.
  void readBookData();
  void setMatchColors(bool on);

  void setNumberOfRows(int n) override;
  // No column orders the splits: they keep the order in which they were added.
  void sortByColumn(int col, bool up) override;
  // Removes every row (the columns stay).
  void clearItems() override;
  ColumnInfo *getColumnInfo(int row, int col) override;
  void releaseColumnInfo(ColumnInfo *info) override;
  FXWindow *getEditor(int row, int col) override;
  void setFromEditor(ColumnInfo *info, FXWindow *editor) override;
  void releaseEditor(int row, int col, FXWindow *editor) override;

private:
  FXString cellText(const BE_SPLIT *split, int type) const;
  // The commodity an amount without one takes: the account's primary, else secondary, when known.
  uint32_t accountCommodity(const BE_SPLIT *split) const;
  void writeAmount(BE_SPLIT *split, int type, const FXString &text);

  FF_TableRows<be::SplitPtr> rows;
  bool matchColors = false;
  be::AccountTreePtr accountTree;
  be::CommodityListPtr commodities;
  FF_TableColumnTypes columnTypes;
};
