#pragma once
// The splits of one transaction, one per row, with memo, account and amount editable in
// place. The table owns its splits, marks each changed one with BE_SPLIT_RTFLAGS_MODIFIED and
// reports each accepted edit with SEL_REPLACED; the transaction dialog stores them. It reads
// the book only for its caches of accounts and commodities.
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <tables/ff_recordtable.h>

using FF_SplitRows =
    FF_RecordRowsTable<be::SplitPtr,
                       FF_RecordListFns<BE_SPLIT, BE_SPLIT_LIST2, BE_Split_dup, BE_Split_Attach, BE_Split_List2_GetSize,
                                        BE_Split_List2_ForEach, BE_Split_List2_PushBack>>;

class FF_SplitTable : public FF_SplitRows {
  FXX_DECLARE(FF_SplitTable)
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
  enum { ID_MEMO = ID_EDITOR_FIRST, ID_ACCOUNT, ID_AMOUNT };
  static_assert(static_cast<int>(ID_AMOUNT) <= static_cast<int>(ID_EDITOR_LAST), "the editor ids of the base");

  FF_SplitTable(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN,
                FXint pt = DEFAULT_MARGIN, FXint pb = DEFAULT_MARGIN);
  ~FF_SplitTable() override;

  // The rows' splits: addSplit, addSplits, getSplit, getCurrentSplit, getSelectedSplits and
  // removeSplit (tables/ff_recordtable.h).
  FF_RECORD_TABLE_NAMES(BE_SPLIT, BE_SPLIT_LIST2, Split, Splits)

  // Replaces each cache by a fresh read of the open book; a failed read keeps the old one.
  void readBookData();

  // sortByColumn, getColumnInfo, getEditor, setFromEditor and releaseEditor
  // (tables/ff_recordtable.h). No column orders the splits: they keep the order in which
  // they were added.
  FF_RECORD_TABLE_CELLS();

private:
  FXString cellText(const BE_SPLIT *split, int type) const;
  // The commodity an amount without one takes: the account's primary, else secondary, when known.
  uint32_t accountCommodity(const BE_SPLIT *split) const;
  void writeAmount(BE_SPLIT *split, int type, const FXString &text);

  be::AccountTreePtr accountTree;
  be::CommodityListPtr commodities;
};
