#pragma once
// The item lines of a business job, one per row: code, name, memo, quantity with units, and
// for the buy and the sell side the tax, the net sum, the tax sum and the total. Entering one
// of the three sums derives the others from the line's tax (engine/lib/book/be_tax_fns.h).
// Each side of a line has a unit price, stored in the line: a picked template's price, else
// net ÷ quantity; a new quantity makes the net sum quantity × unit price, rounded once to the
// currency's smallest unit, and a typed sum sets the unit price to net ÷ quantity.
// With the option ITEMTABLE_ITEM_PICKER the Code column picks an item template, whose fields the line
// then takes. The table owns its items, marks each changed one with BE_ITEM_RTFLAGS_MODIFIED
// and reports each accepted edit with SEL_REPLACED; the job dialog stores them. It reads the
// book for its commodity and tax caches and for a picked template.
#include <cstdint>
#include <memory>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_ratesums.h>
#include <engine/lib/book/be_tax.h>
#include <strovia/holders.h>
#include <tables/ff_recordtable.h>

// The record of one row of the item table: the line's item (may be NULL) and the texts of its
// computed and looked-up cells, built when first drawn and emptied by the edits that change them.
struct FF_ItemRow {
  // A row of the item, which it takes over.
  static std::unique_ptr<FF_ItemRow> hold(BE_ITEM *item);
  BE_ITEM *record() const { return item.get(); }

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

using FF_ItemRows =
    FF_RecordRowsTable<std::unique_ptr<FF_ItemRow>,
                       FF_RecordListFns<BE_ITEM, BE_ITEM_LIST2, BE_Item_dup, BE_Item_Attach, BE_Item_List2_GetSize,
                                        BE_Item_List2_ForEach, BE_Item_List2_PushBack>>;

class FF_ItemTable : public FF_ItemRows {
  FXX_DECLARE(FF_ItemTable)
public:
  using ItemRow = FF_ItemRow;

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
  enum { ID_TEXT = ID_EDITOR_FIRST, ID_VALUE, ID_TAX, ID_ITEM };
  static_assert(static_cast<int>(ID_ITEM) <= static_cast<int>(ID_EDITOR_LAST), "the editor ids of the base");
  // Option: the Code column is edited with the item-template picker.
  enum { ITEMTABLE_ITEM_PICKER = 0x00800000 };

  FF_ItemTable(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0, FXint pl = DEFAULT_MARGIN, FXint pr = DEFAULT_MARGIN,
               FXint pt = DEFAULT_MARGIN, FXint pb = DEFAULT_MARGIN);
  ~FF_ItemTable() override;

  // The rows' items: addItem, addItems, getItem, getCurrentItem, getSelectedItems and
  // removeItem (tables/ff_recordtable.h).
  FF_RECORD_TABLE_NAMES(BE_ITEM, BE_ITEM_LIST2, Item, Items)
  ItemRow *getItemRow(int row) const { return rows.get(row); }
  bool getUseItemPicker() const { return useItemPicker; }

  // Replaces the caches of commodities and taxes from the open book (empty without one) → 0,
  // or the failed read's code.
  int readBookData();

  // The derivations of one side's sums by the tax taxId, rounded to the smallest unit of the
  // commodity commodityId (see engine/lib/book/be_tax_fns.h).
  void calcFromNetSum(uint32_t taxId, uint32_t commodityId, const STV_VALUE *net, STV_VALUE *taxSum) const;
  void calcFromTaxSum(uint32_t taxId, uint32_t commodityId, STV_VALUE *net, const STV_VALUE *taxSum) const;
  // → 0, or VELK_ERROR_INVALID (both unchanged) when the tax's rate is −100 %.
  int calcFromTotal(uint32_t taxId, uint32_t commodityId, STV_VALUE *net, STV_VALUE *taxSum,
                    const STV_VALUE *total) const;
  // Both sides' tax sums derived anew from their net sums (a missing one counts as 0).
  void recalcSums(ItemRow *row) const;
  // The currency of a sum typed without one into a line that has none yet (the job's or its
  // partner's); 0: such a line keeps no currency.
  void setDefaultCommodityId(uint32_t id) { defaultCommodityId = id; }
  uint32_t getDefaultCommodityId() const { return defaultCommodityId; }
  // Finishes sums of lines (BE_RateSums_Finish) with the table's taxes and currencies.
  void finishRateSums(BE_RATESUMS *sums) const { BE_RateSums_Finish(sums, taxes.get(), commodities.get()); }
  // The label a sum of the commodity commodityId is shown with (its code, else symbol, else
  // name; escaped for a mark-up cell); empty for 0 or an unknown commodity.
  FXString commodityText(uint32_t commodityId) const;

  ColumnInfo *getColumnInfo(int row, int col) override;
  FXWindow *getEditor(int row, int col) override;
  void setFromEditor(ColumnInfo *info, FXWindow *editor) override;

  struct Side;

private:
  FXString sumCellText(const BE_ITEM *item, const STV_VALUE *value) const;
  FXString cellText(ItemRow *row, int type) const;
  FXWindow *sideEditor(const BE_ITEM *item, int type, int row, int col);
  const BE_TAX *tax(uint32_t taxId) const;
  const STV_VALUE *smallestUnit(uint32_t commodityId) const;
  void recalcSide(ItemRow *row, const Side &side) const;
  // The side's unit price: the line's stored one, else net ÷ quantity (NULL without net sum).
  stv::ValuePtr unitPriceOf(const ItemRow *row, const Side &side) const;
  // Stores net ÷ quantity as the side's unit price (after a typed sum).
  void unitPriceFromNet(ItemRow *row, const Side &side) const;
  // A new quantity (NULL: none) for the line: each side priced before keeps its unit price,
  // its net sum becoming quantity × unit price and its tax sum following.
  void applyQuantity(ItemRow *row, const STV_VALUE *quantity, int units);
  // The side's net sum from the unit price and the line's quantity, its tax sum following.
  void priceSide(ItemRow *row, const Side &side, const STV_VALUE *unitPrice) const;
  bool writeCode(ItemRow *row, FXWindow *editor);
  bool writeSum(ItemRow *row, int type, const FXString &text);

  be::CommodityListPtr commodities;
  be::TaxListPtr taxes;
  bool useItemPicker = true;
  uint32_t defaultCommodityId = 0;
};
