#pragma once
// The item lines of a business job, one per row: code, name, memo, quantity with units, and
// for the buy and the sell side the tax, the net sum, the tax sum and the total. Entering one
// of the three sums derives the others from the line's tax (tables/ff_itemsums.h). With the
// option ITEMTABLE_ITEM_PICKER the Code column picks an item template, whose fields the line
// then takes. The table owns its items, marks each changed one with BE_ITEM_RTFLAGS_MODIFIED
// and reports each accepted edit with SEL_REPLACED; the job dialog stores them. It reads the
// book for its commodity and tax caches and for a picked template.
#include <cstdint>
#include <memory>

#include <fx.h>
#include <widgora/table.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_tax.h>
#include <tables/ff_tablecells.h>
#include <tables/ff_tablerows.h>

class FF_ItemTable : public FXXTable {
  FXDECLARE(FF_ItemTable)
protected:
  FF_ItemTable();

public:
  // The record of one row: the line's item (may be NULL) and the texts of its computed and
  // looked-up cells, built when first drawn and emptied by the edits that change them.
  struct ItemRow {
    be::ItemPtr item;
    FXString amountText;
    FXString buyTaxText;
    FXString buyNetText;
    FXString buyTotalText;
    FXString sellTaxText;
    FXString sellNetText;
    FXString buyTaxSumText;
    FXString sellTaxSumText;
    FXString sellTotalText;
  };

  enum ColumnType {
    COLUMN_NONE = 0,
    COLUMN_CODE = 1,
    COLUMN_NAME = 2,
    COLUMN_MEMO = 3,
    COLUMN_AMOUNT = 4,
    COLUMN_BUY_TAX = 5,
    COLUMN_BUY_NET_SUM = 6,
    COLUMN_BUY_TAX_SUM = 7,
    COLUMN_BUY_TOTAL = 8,
    COLUMN_SELL_TAX = 9,
    COLUMN_SELL_NET_SUM = 10,
    COLUMN_SELL_TAX_SUM = 11,
    COLUMN_SELL_TOTAL = 12,
    COLUMN_TYPE_COUNT
  };
  enum { ID_TEXT = 79, ID_VALUE = 80, ID_TAX = 81, ID_ITEM = 82 };
  // Option: the Code column is edited with the item-template picker.
  enum { ITEMTABLE_ITEM_PICKER = 0x00800000 };

  FF_ItemTable(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN,
               FXint pt = DEFAULT_MARGIN, FXint pb = DEFAULT_MARGIN);
  ~FF_ItemTable() override;

  long onCmdAmount(FXObject *, FXSelector, void *);
  long onDeselectedAmount(FXObject *, FXSelector, void *);
  long onCmdTax(FXObject *, FXSelector, void *);
  long onDeselectedTax(FXObject *, FXSelector, void *);
  long onCmdItem(FXObject *, FXSelector, void *);
  long onDeselectedItem(FXObject *, FXSelector, void *);
  long onCmdText(FXObject *, FXSelector, void *);
  long onDeselectedText(FXObject *, FXSelector, void *);

  using FXXTable::addColumn;
  // Appends a column of a ColumnType; a 32nd column or an unknown type adds nothing.
  void addColumn(int columnType, int width);
  int getColumnType(int col) const { return columnTypes.get(col); }

  // Appends a row for the item; the table takes it over.
  void addItem(BE_ITEM *item);
  // Every item of the list by transfer mode (1 copies, 2 added references, else the pointers).
  void addItems(BE_ITEM_LIST2 *list, int mode);
  BE_ITEM *getItem(int row) const;
  ItemRow *getItemRow(int row) const { return rows.get(row); }
  BE_ITEM *getCurrentItem() const { return getItem(getCurrentRow()); }
  void getSelectedItems(BE_ITEM_LIST2 *list, int mode) const;
  void removeItem(int row);
  int getRowCapacity() const { return rows.getCapacity(); }
  bool getUseItemPicker() const { return useItemPicker; }

  // Replaces the caches of commodities and taxes from the open book (empty without one) → 0,
  // or the failed read's code.
  int readBookData();

  // The derivations of one side's sums by the tax taxId, rounded to the smallest unit of the
  // commodity commodityId (see tables/ff_itemsums.h).
  void calcFromNetSum(uint32_t taxId, uint32_t commodityId, const STV_VALUE *net, STV_VALUE *taxSum) const;
  void calcFromTaxSum(uint32_t taxId, uint32_t commodityId, STV_VALUE *net, const STV_VALUE *taxSum) const;
  // → 0, or VELK_ERROR_INVALID (both unchanged) when the tax's rate is −100 %.
  int calcFromTotal(uint32_t taxId, uint32_t commodityId, STV_VALUE *net, STV_VALUE *taxSum,
                    const STV_VALUE *total) const;
  // Both sides' tax sums derived anew from their net sums (a missing one counts as 0).
  void recalcSums(ItemRow *row) const;

  void setNumberOfRows(int n) override;
  // Removes every row (the columns stay).
  void clearItems() override;
  ColumnInfo *getColumnInfo(int row, int col) override;
  void releaseColumnInfo(ColumnInfo *info) override;
  FXWindow *getEditor(int row, int col) override;
  void setFromEditor(ColumnInfo *info, FXWindow *editor) override;
  void releaseEditor(int row, int col, FXWindow *editor) override;

  struct Side;

private:
  FXString currencyText(const BE_ITEM *item) const;
  FXString sumCellText(const BE_ITEM *item, const STV_VALUE *value) const;
  FXString cellText(ItemRow *row, int type) const;
  FXWindow *sideEditor(const BE_ITEM *item, int type, int row, int col);
  const BE_TAX *tax(uint32_t taxId) const;
  const STV_VALUE *smallestUnit(uint32_t commodityId) const;
  void recalcSide(ItemRow *row, const Side &side) const;
  bool writeCode(ItemRow *row, FXWindow *editor);
  bool writeSum(ItemRow *row, int type, const FXString &text);

  FF_TableRows<std::unique_ptr<ItemRow>> rows;
  be::CommodityListPtr commodities;
  be::TaxListPtr taxes;
  FF_TableColumnTypes columnTypes;
  bool useItemPicker = true;
};
