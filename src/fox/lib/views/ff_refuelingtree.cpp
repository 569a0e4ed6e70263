/*
 * Turns stored refuelings into tree rows whose cells are worked out from the item's own record
 * each time the item's text is asked for. getItemText passes a column type to cellText, which
 * formats the field and falls back on the tree's fuel unit where the record has none. Prices also
 * look up their commodity in the list held by the tree, so readCommodities has to succeed once
 * before a price can show a currency. Sorting uses a second table indexed by the same column types
 * and compares the record's fields, not the cell texts.
 */
#include "views/ff_refuelingtree.h"
#include "app/ff_text.h"

#include <iterator>

#include <engine/lib/book/be_book.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_tr.h>
#include "views/ff_treecells.h"

namespace {

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct RefuelingRows : FF_RefuelingTree::Rows {};

// Header keys and compares by column type (index 0 names no type).
constexpr const char *kHeaders[] = {
    nullptr,
    FF_N_("BE_Refueling|Petrol Station"),
    FF_N_("BE_Refueling|Fuel Amount"),
    FF_N_("BE_Refueling|Fuel Price"),
    FF_N_("BE_Refueling|Mileage"),
    FF_N_("BE_Refueling|Date"),
    FF_N_("BE_Refueling|Memo"),
    FF_N_("BE_Refueling|Flags"),
};
// ColumnType starts at 1, so COLUMN_TYPE_COUNT is 8: the unused slot 0 plus seven columns. A type
// added to the enum without a header here stops the build.
static_assert(std::size(kHeaders) == FF_RefuelingTree::COLUMN_TYPE_COUNT);

// Amounts by their numbers alone: the units and the currency are not taken into account.
constexpr FXint (*kColumnCompares[])(const FF_RefuelingTreeItem *, const FF_RefuelingTreeItem *) = {
    nullptr,
    ffCompareTextField<RefuelingRows, BE_Refueling_GetPetrolStation>,
    ffCompareValueField<RefuelingRows, BE_Refueling_GetFuelAmount>,
    ffCompareValueField<RefuelingRows, BE_Refueling_GetFuelPrice>,
    ffCompareValueField<RefuelingRows, BE_Refueling_GetMileage>,
    ffCompareDateField<RefuelingRows, BE_Refueling_GetDate>,
    ffCompareTextField<RefuelingRows, BE_Refueling_GetMemo>,
    nullptr,  // Flags
};
// Only the number of entries is checked. A compare in the wrong slot still builds and would sort
// one column by another column's field.
static_assert(std::size(kColumnCompares) == FF_RefuelingTree::COLUMN_TYPE_COUNT);
using RefuelingColumnSorts = FF_ColumnSorts<kColumnCompares>;

// The text naming the commodity of the price (the tree's currency for refuelings stored
// without one): its symbol, else its code, else its name; empty without commodity id, list or
// commodity.
const char *currencyText(const BE_REFUELING *r, const FF_RefuelingTree *tree) {
  const BE_COMMODITY_LIST *commodities = tree->getCommodities();
  // Id 0 means that no commodity is stored. A stored id 0 with a tree default of 7 looks up 7;
  // when both are 0 there is no lookup and the result is null.
  const uint32_t id = BE_Refueling_GetCommodityId(r) ? BE_Refueling_GetCommodityId(r) : tree->getMissingCommodityId();
  const BE_COMMODITY *c = id && commodities ? BE_Commodity_List_GetById(commodities, id) : nullptr;
  if (!c) return nullptr;
  if (ffHasText(BE_Commodity_GetSymbol(c))) return BE_Commodity_GetSymbol(c);
  if (ffHasText(BE_Commodity_GetCode(c))) return BE_Commodity_GetCode(c);
  // The name is returned untested, so the result can be null or empty; priceText checks for that
  // before it appends anything.
  return BE_Commodity_GetName(c);
}

FXString priceText(const BE_REFUELING *r, const FF_RefuelingTree *tree) {
  const STV_VALUE *price = BE_Refueling_GetFuelPrice(r);
  // Without a price the cell stays empty, so a currency is not shown on its own.
  if (!price) return FXString();
  FXString text = ffAmountText(price);
  // The currency is escaped before ffRightAligned gets the whole text, so the escaping does not
  // touch what the alignment adds.
  if (const char *currency = currencyText(r, tree); ffHasText(currency)) text += " " + ffMarkupEscape(currency);
  return ffRightAligned(text);
}

FXString cellText(const BE_REFUELING *r, int type, const FF_RefuelingTree *tree) {
  switch (type) {
  case FF_RefuelingTree::COLUMN_PETROL_STATION: return ffMarkupEscape(BE_Refueling_GetPetrolStation(r));
  case FF_RefuelingTree::COLUMN_FUEL_AMOUNT: {
    // Units of 0 count as not stored and give way to the tree's fuel unit. Mileage below has no
    // such fallback: its units are passed on as they are.
    const int units = BE_Refueling_GetFuelAmountUnits(r);
    return ffRightAlignedUnits(BE_Refueling_GetFuelAmount(r), units ? units : tree->getMissingFuelUnits());
  }
  case FF_RefuelingTree::COLUMN_FUEL_PRICE: return priceText(r, tree);
  case FF_RefuelingTree::COLUMN_MILEAGE:
    return ffRightAlignedUnits(BE_Refueling_GetMileage(r), BE_Refueling_GetMileageUnits(r));
  case FF_RefuelingTree::COLUMN_DATE: return ffDateText(BE_Refueling_GetDate(r));
  case FF_RefuelingTree::COLUMN_MEMO: return ffMarkupEscape(BE_Refueling_GetMemo(r));
  case FF_RefuelingTree::COLUMN_FLAGS:
    // Tests one bit, so other flags may be set as well without changing the cell: "F" with the
    // bit, empty without it.
    return (BE_Refueling_GetFlags(r) & BE_REFUELING_FLAGS_FULLYFUELED) ? FXString("F") : FXString();
  default: return FXString();
  }
}

}  // namespace

FXIMPLEMENT(FF_RefuelingTreeItem, FF_GroupTreeItem, nullptr, 0)

FXString FF_RefuelingTreeItem::getItemText(const FXXCheckTree *tree) const {
  // The lambda is given one column type and reads the record at that moment, so a changed
  // refueling shows the next time its text is asked for.
  return ffTypedItemText<FF_RefuelingTree>(
      tree, [this](const FF_RefuelingTree *t, int type) { return cellText(getRefueling(), type, t); });
}

FXIMPLEMENT(FF_RefuelingTree, FF_GroupTree, nullptr, 0)

FF_TYPED_COLUMNS_DEFINE(FF_RefuelingTree, kHeaders, RefuelingColumnSorts)

void FF_RefuelingTree::readCommodities() {
  // The cast gives null when the application is not an FF_App, which is then treated like having
  // no open book.
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return;
  // The read fills a separate list that replaces the member only on success. On failure the holder
  // frees the partly filled list on return.
  be::CommodityListPtr fresh(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, fresh.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
    return;
  }
  // The list held until now is released here, so a pointer obtained earlier from getCommodities
  // must not be used after a successful read.
  commodities = std::move(fresh);
}

void FF_RefuelingTree::addRefueling(BE_REFUELING *r, int colorMode) {
  auto *item = new FF_RefuelingTreeItem(r, nullptr);
  // The colour mode is set before the item enters the tree, so the row is complete from the start.
  applyColorMode(item, colorMode);
  appendItem(nullptr, item, FALSE);
}

void FF_RefuelingTree::addRefuelings(const BE_REFUELING_LIST2 *list, int mode) {
  // inListMode turns each listed record into the one that the new item takes over, so mode decides
  // whether the row works on the list's own record or on a separate copy. Rows added this way get
  // colour mode 0.
  ffForEachListed(list, BE_Refueling_List2_ForEach,
                  [&](BE_REFUELING *r) { addRefueling(inListMode<RefuelingRows>(r, mode, FF_LIST_POINTERS), 0); });
}
