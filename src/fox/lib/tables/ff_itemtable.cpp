/*
 * Shows and edits the lines of an item list, with a buy and a sell side whose net sum, tax sum and
 * total are kept consistent. For display, getColumnInfo calls cellText, which formats a value once
 * and caches the text in the row. For editing, getEditor makes the editor for a column and
 * setFromEditor writes its content back through writeCode, writeSum or applyQuantity, which derive
 * the dependent sums and empty the cached texts they affect. Both sides share this code through a
 * Side table of accessors. The commodities and taxes read by readBookData supply currencies,
 * rounding units and rates.
 */
#include <tables/ff_itemtable.h>

#include <iterator>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_item_fns.h>
#include <engine/lib/book/be_tax_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_errorbox.h>
#include <app/ff_itemquantity.h>
#include <app/ff_tr.h>
#include <editors/ff_itemedit.h>
#include <editors/ff_taxedit.h>
#include <editors/ff_valueedit.h>
#include <views/ff_treecells.h>

// One side of an item line (buy or sell): the item's fields and the row's cached texts.
struct FF_ItemTable::Side {
  // The net sum of the whole line, not the price of one piece, which is unitPrice. The pointer
  // still belongs to the item, so copy it before changing it.
  STV_VALUE *(*price)(const BE_ITEM *);
  void (*setPrice)(BE_ITEM *, const STV_VALUE *);
  uint32_t (*taxId)(const BE_ITEM *);
  void (*setTaxId)(BE_ITEM *, uint32_t);
  STV_VALUE *(*taxSum)(const BE_ITEM *);
  void (*setTaxSum)(BE_ITEM *, const STV_VALUE *);
  // Adds the side's sums onto the value passed in, so that value has to start at zero, as in
  // total.
  void (*addTotal)(const BE_ITEM *, STV_VALUE *);
  FXString ItemRow::*taxText;
  FXString ItemRow::*netText;
  FXString ItemRow::*taxSumText;
  FXString ItemRow::*totalText;
  void (*setUnitPrice)(BE_ITEM *, const STV_VALUE *);
  // Unlike price and taxSum, this returns a value the caller must free; unitPriceOf wraps it for
  // that.
  STV_VALUE *(*unitPrice)(const BE_ITEM *);

  // Empties the texts of the three sums.
  void forgetSums(ItemRow *row) const {
    // An empty text is the sign for cellText to format the value anew, so this must follow a
    // change of the side's sums. The tax text is not touched, as it depends on the tax id alone.
    row->*netText = FXString();
    row->*taxSumText = FXString();
    row->*totalText = FXString();
  }
};

namespace {

using Side = FF_ItemTable::Side;
using ItemRow = FF_ItemTable::ItemRow;

// The entries are matched to Side by position. Several share one type, such as the getters of
// price and tax sum or the four row texts, so a swapped pair compiles and mixes up the sums.
constexpr Side kBuy = {BE_Item_GetBuyPriceValue,     BE_Item_SetBuyPriceValue,  BE_Item_GetBuyTaxId,
                       BE_Item_SetBuyTaxId,          BE_Item_GetBuyTaxSumValue, BE_Item_SetBuyTaxSumValue,
                       BE_Item_CalculateBuyTotalSum, &ItemRow::buyTaxText,      &ItemRow::buyNetText,
                       &ItemRow::buyTaxSumText,      &ItemRow::buyTotalText,    BE_Item_SetBuyUnitPriceValue,
                       BE_Item_BuyUnitPrice};
constexpr Side kSell = {BE_Item_GetSellPriceValue,     BE_Item_SetSellPriceValue,  BE_Item_GetSellTaxId,
                        BE_Item_SetSellTaxId,          BE_Item_GetSellTaxSumValue, BE_Item_SetSellTaxSumValue,
                        BE_Item_CalculateSellTotalSum, &ItemRow::sellTaxText,      &ItemRow::sellNetText,
                        &ItemRow::sellTaxSumText,      &ItemRow::sellTotalText,    BE_Item_SetSellUnitPriceValue,
                        BE_Item_SellUnitPrice};

// What a column of a side shows.
enum SideField { SIDE_TAX, SIDE_NET_SUM, SIDE_TAX_SUM, SIDE_TOTAL };

// Relies on the eight side columns being numbered without a gap, from the buy side's tax to the
// sell side's total.
bool isSideColumn(int type) { return type >= FF_ItemTable::COLUMN_BUY_TAX && type <= FF_ItemTable::COLUMN_SELL_TOTAL; }
const Side &sideOf(int type) { return type < FF_ItemTable::COLUMN_SELL_TAX ? kBuy : kSell; }
// Each side has four columns in the order of SideField, with the sell side right after the buy
// side. A column 6 past COLUMN_BUY_TAX gives 6 % 4 = 2, the tax sum, and sideOf puts it on the
// sell side.
SideField fieldOf(int type) { return static_cast<SideField>((type - FF_ItemTable::COLUMN_BUY_TAX) % 4); }

// Indexed by column type, so the order must be that of the column enumeration. The four side
// titles appear twice, once for buy and once for sell.
constexpr const char *kHeaderKeys[] = {nullptr,
                                       FF_N_("Code"),
                                       FF_N_("FF_ItemTable|Name"),
                                       FF_N_("Memo"),
                                       FF_N_("FF_ItemTable|Amount"),
                                       FF_N_("FF_ItemTable|Tax"),
                                       FF_N_("FF_ItemTable|Net Sum"),
                                       FF_N_("FF_ItemTable|Tax Sum"),
                                       FF_N_("FF_ItemTable|Total"),
                                       FF_N_("FF_ItemTable|Tax"),
                                       FF_N_("FF_ItemTable|Net Sum"),
                                       FF_N_("FF_ItemTable|Tax Sum"),
                                       FF_N_("FF_ItemTable|Total")};
static_assert(std::size(kHeaderKeys) == FF_ItemTable::COLUMN_TYPE_COUNT);

void logOutOfRange(int row, int col) { VELK_LOG_ERROR(FF_LOG_DOMAIN, "Out of range (r=%d, c=%d)", row, col); }
void logNoItem(int row, int col) { VELK_LOG_ERROR(FF_LOG_DOMAIN, "No item found for row %d (col=%d)", row, col); }
void logUnknownType(int type) { VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unknown column type %d", type); }

// Returns a copy the caller owns, so the calculations can change it without touching the item.
stv::ValuePtr valueOrZero(const STV_VALUE *v) { return stv::ValuePtr(v ? STV_Value_dup(v) : STV_Value_new()); }

// The side's net sum plus its tax sum, each where set (the engine's line total).
stv::ValuePtr total(const BE_ITEM *item, const Side &side) {
  stv::ValuePtr sum(STV_Value_new());
  side.addTotal(item, sum.get());
  return sum;
}

}  // namespace

// The editors' messages are the base's.
FXIMPLEMENT(FF_ItemTable, FF_RecordTable, nullptr, 0)

static_assert(FF_ItemTable::ITEMTABLE_ITEM_PICKER == 0x00800000);

// The picker option decides whether getEditor offers item templates in the Code column or a plain
// text field; setFromEditor follows the same flag.
FF_ItemTable::FF_ItemTable(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FF_ItemRows(p, kHeaderKeys, COLUMN_TYPE_COUNT, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb),
      useItemPicker((opts & ITEMTABLE_ITEM_PICKER) != 0) {
  ffSetNewRowMarks(this);
}

FF_ItemTable::~FF_ItemTable() = default;

// Takes ownership of item: the row frees it.
std::unique_ptr<FF_ItemRow> FF_ItemRow::hold(BE_ITEM *item) {
  auto row = std::make_unique<FF_ItemRow>();
  row->item.reset(item);
  return row;
}

int FF_ItemTable::readBookData() {
  // Both lists start out empty rather than NULL, so without an open book the lookups find nothing
  // and sums are still calculated, just without tax or currency data. That case returns 0, not an
  // error.
  commodities.reset(BE_Commodity_List_new());
  taxes.reset(BE_Tax_List_new());
  BE_BOOK *book = ffOpenBook(this);
  if (!book) return 0;
  int rv =
      ffReadCache(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Commodity_List_new, BE_Book_ReadCommodityList, commodities);
  // Taxes are read only after the commodities succeeded, so rv holds the first error.
  if (rv >= 0) rv = ffReadCache(book, BE_BOOK_TABLE_TYPE_TAX, BE_Tax_List_new, BE_Book_ReadTaxList, taxes);
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the items' commodities or taxes (%d)", rv);
  // Callers get 0 or a negative error; a positive result of the reads is folded into 0.
  return rv < 0 ? rv : 0;
}

// ---- sums ----

const BE_TAX *FF_ItemTable::tax(uint32_t taxId) const {
  // Id 0 means no tax. The result belongs to the list and must not be kept across readBookData,
  // which replaces the list.
  return taxId && taxes ? BE_Tax_List_GetById(taxes.get(), taxId) : nullptr;
}

const STV_VALUE *FF_ItemTable::smallestUnit(uint32_t commodityId) const {
  const BE_COMMODITY *c =
      commodityId && commodities ? BE_Commodity_List_GetById(commodities.get(), commodityId) : nullptr;
  // NULL when the line has no known currency; the calculations are then left to their own default
  // unit.
  return c ? BE_Commodity_GetSmallestUnit(c) : nullptr;
}

// net is the given value and taxSum is rewritten in place; ids are resolved here so that callers
// can pass a currency the item does not have yet, as writeSum does.
void FF_ItemTable::calcFromNetSum(uint32_t taxId, uint32_t commodityId, const STV_VALUE *net, STV_VALUE *taxSum) const {
  BE_Tax_CalcFromNetSum(tax(taxId), smallestUnit(commodityId), net, taxSum);
}

void FF_ItemTable::calcFromTaxSum(uint32_t taxId, uint32_t commodityId, STV_VALUE *net, const STV_VALUE *taxSum) const {
  BE_Tax_CalcFromTaxSum(tax(taxId), smallestUnit(commodityId), net, taxSum);
}

// A negative result means that no net sum follows from the total; writeSum then refuses the input.
int FF_ItemTable::calcFromTotal(uint32_t taxId, uint32_t commodityId, STV_VALUE *net, STV_VALUE *taxSum,
                                const STV_VALUE *totalSum) const {
  return BE_Tax_CalcFromTotal(tax(taxId), smallestUnit(commodityId), net, taxSum, totalSum);
}

// Takes the net sum as given and derives the tax sum from it. An unset net sum is read as zero and
// written back as zero, so a caller that wants it to stay unset has to check first, as
// setFromEditor does when the tax changes.
void FF_ItemTable::recalcSide(ItemRow *row, const Side &side) const {
  BE_ITEM *item = row->item.get();
  stv::ValuePtr net = valueOrZero(side.price(item));
  stv::ValuePtr taxSum = valueOrZero(side.taxSum(item));
  calcFromNetSum(side.taxId(item), BE_Item_GetCommodityId(item), net.get(), taxSum.get());
  side.setPrice(item, net.get());
  side.setTaxSum(item, taxSum.get());
  side.forgetSums(row);
}

stv::ValuePtr FF_ItemTable::unitPriceOf(const ItemRow *row, const Side &side) const {
  return stv::ValuePtr(side.unitPrice(row->item.get()));
}

// Reads the net sum from the item, so it has to run after setPrice. A net sum of 30 for a quantity
// of 3 gives a unit price of 10.
void FF_ItemTable::unitPriceFromNet(ItemRow *row, const Side &side) const {
  BE_ITEM *item = row->item.get();
  stv::ValuePtr price(BE_Item_UnitPriceFromNet(side.price(item), BE_Item_GetValue(item)));
  side.setUnitPrice(item, price.get());
}

void FF_ItemTable::priceSide(ItemRow *row, const Side &side, const STV_VALUE *unitPrice) const {
  BE_ITEM *item = row->item.get();
  side.setUnitPrice(item, unitPrice);
  // Without a unit price there is nothing to derive from: the net and tax sums, and their cached
  // texts, stay as they are.
  if (!unitPrice) return;
  stv::ValuePtr net(
      BE_Item_NetFromUnitPrice(unitPrice, BE_Item_GetValue(item), smallestUnit(BE_Item_GetCommodityId(item))));
  // The net sum must be in the item before recalcSide, which reads it from there to derive the tax
  // sum.
  side.setPrice(item, net.get());
  recalcSide(row, side);
}

void FF_ItemTable::applyQuantity(ItemRow *row, const STV_VALUE *quantity, int units) {
  BE_ITEM *item = row->item.get();
  // Both unit prices are taken before the quantity changes, because they belong to the old net sum
  // and quantity. A line of 2 with a net sum of 20 keeps its unit price of 10, and a new quantity
  // of 3 makes the net sum 30.
  stv::ValuePtr buyPrice = unitPriceOf(row, kBuy);
  stv::ValuePtr sellPrice = unitPriceOf(row, kSell);
  row->amountText = FXString();
  BE_Item_SetValue(item, quantity);
  // A cleared quantity carries no unit, so the item keeps the one it had.
  if (quantity) BE_Item_SetUnits(item, units);
  priceSide(row, kBuy, buyPrice.get());
  priceSide(row, kSell, sellPrice.get());
}

void FF_ItemTable::recalcSums(ItemRow *row) const {
  // Accepts a missing row or a row without an item and does nothing then.
  if (!row || !row->item) return;
  recalcSide(row, kBuy);
  recalcSide(row, kSell);
}

// ---- cells ----

FXString FF_ItemTable::commodityText(uint32_t id) const {
  const BE_COMMODITY *c = id && commodities ? BE_Commodity_List_GetById(commodities.get(), id) : nullptr;
  if (!c) return FXString();
  // The first of code, symbol and name that is not empty wins. The result is already escaped for a
  // markup cell and must not be escaped again.
  for (const char *text : {BE_Commodity_GetCode(c), BE_Commodity_GetSymbol(c), BE_Commodity_GetName(c)})
    if (text && *text) return ffMarkupEscape(text);
  return FXString();
}

FXString FF_ItemTable::sumCellText(const BE_ITEM *item, const STV_VALUE *value) const {
  FXString text = ffAmountText(value);
  const FXString currency = commodityText(BE_Item_GetCommodityId(item));
  // Without a known currency the amount stands alone, with no trailing space.
  if (!currency.empty()) text += " " + currency;
  return ffRightCell(text);
}

// The row must have an item; getColumnInfo checks that. Code, name and memo are read from the item
// each time, while quantity, tax and sums are cached in the row, so code that changes one of those
// must empty its text or the cell keeps showing the old value.
FXString FF_ItemTable::cellText(ItemRow *row, int type) const {
  const BE_ITEM *item = row->item.get();
  switch (type) {
  case COLUMN_CODE: return ffMarkupEscape(BE_Item_GetCode(item));
  case COLUMN_NAME: return ffMarkupEscape(BE_Item_GetName(item));
  case COLUMN_MEMO: return ffMarkupEscape(BE_Item_GetMemo(item));
  case COLUMN_AMOUNT:
    if (row->amountText.empty() && BE_Item_GetValue(item)) {
      const char *units = BE_Utils_ItemUnitsToString(BE_Item_GetUnits(item));
      row->amountText = ffRightCell(ffMarkupEscape(ffAmountText(BE_Item_GetValue(item), units).text()));
    }
    return row->amountText;
  default: break;
  }
  // Only side columns may get this far: sideOf and fieldOf would map other types to some side and
  // field without complaint.
  const Side &side = sideOf(type);
  // A reference into the row, so the assignments below fill the cache as well as the result. A
  // value that is not set leaves the text empty and is simply looked at again next time.
  FXString &cached = row->*(fieldOf(type) == SIDE_TAX       ? side.taxText
                            : fieldOf(type) == SIDE_NET_SUM ? side.netText
                            : fieldOf(type) == SIDE_TAX_SUM ? side.taxSumText
                                                            : side.totalText);
  if (!cached.empty()) return cached;
  switch (fieldOf(type)) {
  case SIDE_TAX:
    if (const BE_TAX *t = tax(side.taxId(item))) cached = ffMarkupEscape(ffTaxPath(t).text());
    break;
  case SIDE_NET_SUM:
    if (side.price(item)) cached = sumCellText(item, side.price(item));
    break;
  case SIDE_TAX_SUM:
    if (side.taxSum(item)) cached = sumCellText(item, side.taxSum(item));
    break;
  case SIDE_TOTAL:
    // A line without sums and without a currency of its own (the empty one for the next
    // item) totals 0 in the job's or partner's currency, or shows nothing without one: a bare
    // "0.00" would read as an amount of no currency.
    if (side.price(item) || side.taxSum(item) || BE_Item_GetCommodityId(item) != 0)
      cached = sumCellText(item, total(item, side).get());
    else if (defaultCommodityId != 0)
      cached = ffRightCell(ffAmountText(total(item, side).get()) + " " + commodityText(defaultCommodityId));
    break;
  }
  return cached;
}

FXXTable::ColumnInfo *FF_ItemTable::getColumnInfo(int row, int col) {
  if (!holdsCell(row, col)) {
    logOutOfRange(row, col);
    return nullptr;
  }
  ItemRow *r = rows.get(row);
  if (!r) {
    logNoItem(row, col);
    return nullptr;
  }
  const int type = columnTypes.get(col);
  FXString text;
  // A row without an item still gets a cell, with empty text; only a bad position or a missing row
  // gives NULL.
  if (r->item) {
    if (type == COLUMN_NONE)
      logUnknownType(type);
    else
      text = cellText(r, type);
  }
  return new ColumnInfoText(this, row, col, text, getCellBackColor(row, col));
}

// ---- editors ----

FXWindow *FF_ItemTable::sideEditor(const BE_ITEM *item, int type, int row, int col) {
  // item may be NULL, in which case the editor starts empty.
  const Side &side = sideOf(type);
  if (fieldOf(type) == SIDE_TAX) {
    auto *picker = ffPrepareEditor(this, new FF_TaxEdit(this, this, ID_TAX, 0), row, col);
    picker->reloadList();
    if (item) picker->setTaxId(side.taxId(item));
    picker->selectAll();
    return picker;
  }
  auto *field = ffPrepareEditor(this, new FF_ValueEdit(this, 1, this, ID_VALUE, TEXTFIELD_ENTER_ONLY), row, col);
  if (!item) return field;
  stv::ValuePtr shown;
  switch (fieldOf(type)) {
  case SIDE_NET_SUM: shown.reset(STV_Value_dup(side.price(item))); break;
  case SIDE_TAX_SUM: shown.reset(STV_Value_dup(side.taxSum(item))); break;
  // The total is not stored in the item, so it is added up here.
  default: shown = total(item, side);
  }
  if (shown) {
    field->setText(ffAmountText(shown.get(), BE_Item_GetCommodityId(item), commodities.get()));
    field->selectAll();
  }
  return field;
}

// The editor class chosen here must match the one setFromEditor casts to for the same column: a
// tax picker for Tax, a value field for the amount and the sums, an item picker for Code with the
// picker option, a text field for the rest. An editor of another class is dropped there without a
// message, and the input with it.
FXWindow *FF_ItemTable::getEditor(int row, int col) {
  if (!holdsCell(row, col)) {
    logOutOfRange(row, col);
    return nullptr;
  }
  const ItemRow *r = rows.get(row);
  if (!r) {
    logNoItem(row, col);
    return nullptr;
  }
  const BE_ITEM *item = r->item.get();
  const int type = columnTypes.get(col);
  if (type == COLUMN_NONE) {
    logUnknownType(type);
    return nullptr;
  }
  if (isSideColumn(type)) return sideEditor(item, type, row, col);
  // Without the picker option, Code falls through to the plain text field at the end.
  if (type == COLUMN_CODE && useItemPicker) {
    auto *picker = ffPrepareEditor(
        this, new FF_ItemEdit(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, this, this, ID_ITEM, 0, 0, 0, 0, 0, 0, 0, 0, 0), row,
        col);
    picker->reloadList();
    if (item && BE_Item_GetCode(item)) picker->setText(BE_Item_GetCode(item));
    picker->selectAll();
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Using code editor");
    return picker;
  }
  if (type == COLUMN_AMOUNT) {
    auto *field = ffPrepareEditor(this, new FF_ValueEdit(this, 1, this, ID_VALUE, TEXTFIELD_ENTER_ONLY), row, col);
    if (item && BE_Item_GetValue(item)) {
      field->setValueAndUnits(BE_Item_GetValue(item), BE_Utils_ItemUnitsToString(BE_Item_GetUnits(item)));
      field->selectAll();
    }
    return field;
  }
  auto *field = ffPrepareEditor(this, new FXTextField(this, 1, this, ID_TEXT, TEXTFIELD_ENTER_ONLY), row, col);
  // Code, name and memo are the only types left here, so memo can be the final case.
  const char *text = !item                 ? nullptr
                     : type == COLUMN_CODE ? BE_Item_GetCode(item)
                     : type == COLUMN_NAME ? BE_Item_GetName(item)
                                           : BE_Item_GetMemo(item);
  if (text) {
    field->setText(text);
    field->selectAll();
  }
  return field;
}

// ---- writing back ----

// The code typed into the template picker: a template it names is copied into the line with
// freshly derived tax sums; any other text becomes the code as typed. → false when nothing
// changed (the picked template could not be read).
bool FF_ItemTable::writeCode(ItemRow *row, FXWindow *editor) {
  // Not checked for NULL here, as setFromEditor makes the same cast before it calls this method.
  auto *picker = dynamic_cast<FF_ItemEdit *>(editor);
  BE_ITEM *item = row->item.get();
  const FXString text = picker->getText();
  // 0 stands for text that names no template. Such text changes the code alone and leaves the
  // other fields of the line as they were.
  const uint32_t id = text.empty() ? 0 : picker->getItemId();
  if (id == 0) {
    BE_Item_SetCode(item, text.empty() ? nullptr : text.text());
    return true;
  }
  BE_ITEM *raw = nullptr;
  BE_BOOK *book = ffOpenBook(this);
  // A closed book is turned into an error code, so it takes the same way out as a failed read,
  // before the line is touched.
  const int rv = book ? BE_Book_ReadItem(book, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, id, &raw) : VELK_ERROR_NOT_OPEN;
  // Takes over whatever the read returned, so the template is freed on each way out.
  be::ItemPtr tmpl(raw);
  if (rv < 0 || !tmpl) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not read item %08x: %d", id, rv);
    return false;
  }
  ItemRow fresh;  // every cached text of the line goes
  // The item object itself does not move, only its ownership, so the pointer held in item stays
  // valid while the row's other fields go back to their defaults.
  fresh.item = std::move(row->item);
  *row = std::move(fresh);
  const BE_ITEM *t = tmpl.get();
  BE_Item_SetCode(item, BE_Item_GetCode(t));
  BE_Item_SetName(item, BE_Item_GetName(t));
  BE_Item_SetGroupId(item, BE_Item_GetGroupId(t));
  BE_Item_SetCommodityId(item, BE_Item_GetCommodityId(t));
  BE_Item_SetUnits(item, BE_Item_GetUnits(t));
  // A template without a quantity makes a line of one.
  const STV_VALUE *quantity = BE_Item_GetValue(t);
  stv::ValuePtr one(STV_Value_fromDouble(1.0));
  // A quantity of zero counts as missing too and becomes 1.
  BE_Item_SetValue(item, quantity && !STV_Value_IsZero(quantity) ? quantity : one.get());
  BE_Item_SetBuyTaxId(item, BE_Item_GetBuyTaxId(t));
  BE_Item_SetBuyAccountId(item, BE_Item_GetBuyAccountId(t));
  BE_Item_SetSellTaxId(item, BE_Item_GetSellTaxId(t));
  BE_Item_SetSellAccountId(item, BE_Item_GetSellAccountId(t));
  BE_Item_SetCostOfSalesAccountId(item, BE_Item_GetCostOfSalesAccountId(t));
  BE_Item_SetMemo(item, BE_Item_GetMemo(t));
  // The template's prices are the line's unit prices; its net sums follow the quantity.
  BE_Item_SetBuyPriceValue(item, nullptr);
  // The old net sums are cleared because priceSide returns early when the template has no price
  // for a side; the line would otherwise keep the previous article's sum.
  BE_Item_SetSellPriceValue(item, nullptr);
  // Runs after the currency, quantity and tax ids are copied, since priceSide reads them from the
  // line. A template price of 5 with a quantity of 4 gives a unit price of 5 and a net sum of 20.
  priceSide(row, kBuy, BE_Item_GetBuyPriceValue(t));
  priceSide(row, kSell, BE_Item_GetSellPriceValue(t));
  // Covers a side the template has no price for: its unset net sum becomes zero and its tax sum is
  // derived from that.
  recalcSums(row);
  return true;
}

// A sum typed into a Net Sum, Tax Sum or Total column; the other sums of the side follow.
// → false when nothing changed (an unreadable text, or a total under a tax of −100 %).
bool FF_ItemTable::writeSum(ItemRow *row, int type, const FXString &text) {
  BE_ITEM *item = row->item.get();
  const Side &side = sideOf(type);
  const SideField field = fieldOf(type);
  // The texts go even if the input is refused below; cellText then rebuilds them from the
  // unchanged values.
  side.forgetSums(row);
  // A typed sum sets the net sum; the unit price follows it (net ÷ quantity).
  if (text.empty()) {
    // Clearing Net Sum removes the net sum and unit price but keeps the tax sum, clearing Tax Sum
    // removes just that, and clearing Total removes all three.
    if (field != SIDE_TAX_SUM) side.setUnitPrice(item, nullptr);
    if (field != SIDE_TAX_SUM) side.setPrice(item, nullptr);
    if (field != SIDE_NET_SUM) side.setTaxSum(item, nullptr);
    return true;
  }
  STV_VALUE *raw = nullptr;
  BE_COMMODITY *named = nullptr;
  if (BE_Utils_AmountFromString(text.text(), commodities.get(), &raw, &named) < 0 || !raw) return false;
  stv::ValuePtr value(raw);
  // A currency named in the text wins, then the line's own, then the table's default. The same id
  // is used for the unit check and the rounding, and is stored in the item at the end.
  uint32_t commodityId = named ? BE_Commodity_GetId(named) : BE_Item_GetCommodityId(item);
  if (commodityId == 0) commodityId = defaultCommodityId;
  // A sum is a whole multiple of its currency's smallest unit (no fraction of a yen).
  const BE_COMMODITY *commodity =
      commodityId && commodities ? BE_Commodity_List_GetById(commodities.get(), commodityId) : nullptr;
  if (const FXString notWhole = ffNotInSmallestUnit(value.get(), commodity); !notWhole.empty()) {
    FF_ShowInputError(this, nullptr, notWhole.text());
    return false;
  }
  // The typed value replaces the sum it was typed for and the other comes from the item. For a
  // total both start from the item, and calcFromTotal works them out anew.
  stv::ValuePtr net = field == SIDE_NET_SUM ? valueOrZero(value.get()) : valueOrZero(side.price(item));
  stv::ValuePtr taxSum = field == SIDE_TAX_SUM ? valueOrZero(value.get()) : valueOrZero(side.taxSum(item));
  // With a tax of 19 %, a net sum of 100 gives a tax sum of 19, a tax sum of 19 gives a net sum of
  // 100, and a total of 119 gives both.
  if (field == SIDE_NET_SUM) calcFromNetSum(side.taxId(item), commodityId, net.get(), taxSum.get());
  if (field == SIDE_TAX_SUM) calcFromTaxSum(side.taxId(item), commodityId, net.get(), taxSum.get());
  if (field == SIDE_TOTAL && calcFromTotal(side.taxId(item), commodityId, net.get(), taxSum.get(), value.get()) < 0) {
    FF_ShowInputError(this, nullptr,
                      FF_N_("The tax of this line has a rate of -100 %, so no net sum follows from a total."));
    return false;
  }
  // The first write to the item, placed after the checks so that refused input leaves its values
  // unchanged.
  BE_Item_SetCommodityId(item, commodityId);
  side.setPrice(item, net.get());
  side.setTaxSum(item, taxSum.get());
  // Must follow setPrice, because it divides the net sum stored in the item.
  unitPriceFromNet(row, side);
  return true;
}

void FF_ItemTable::setFromEditor(ColumnInfo *info, FXWindow *editor) {
  const int row = info->getRow(), col = info->getColumn();
  if (!holdsCell(row, col)) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Invalid table coords (row %d, col=%d)", row, col);
    return;
  }
  ItemRow *r = rows.get(row);
  if (!r) {
    logNoItem(row, col);
    return;
  }
  const int type = columnTypes.get(col);
  if (type == COLUMN_NONE) {
    logUnknownType(type);
    return;
  }
  BE_ITEM *item = r->item.get();
  if (!item) return;
  // Set once the item has really been altered; it decides at the end whether the line is marked as
  // modified.
  bool changed = false;
  if (type == COLUMN_CODE && useItemPicker) {
    // Guards the cast in writeCode, which uses the picker without a check of its own.
    if (!dynamic_cast<FF_ItemEdit *>(editor)) return;
    changed = writeCode(r, editor);
  } else if (isSideColumn(type) && fieldOf(type) == SIDE_TAX) {
    auto *picker = dynamic_cast<FF_TaxEdit *>(editor);
    if (!picker) return;
    const Side &side = sideOf(type);
    r->*side.taxText = FXString();
    // The tax id is stored before the sums are derived, since recalcSide reads it from the item. A
    // side without a net sum is left out, as recalcSide would turn the unset sum into zero.
    side.setTaxId(item, picker->getTaxId());
    // The sums follow the new tax at once, so that the line never shows the old tax's sums.
    if (side.price(item)) recalcSide(r, side);
    changed = true;
  } else if (type == COLUMN_AMOUNT || isSideColumn(type)) {
    auto *field = dynamic_cast<FF_ValueEdit *>(editor);
    if (!field) return;
    if (isSideColumn(type)) {
      changed = writeSum(r, type, field->getText());
    } else {
      const FXString text = field->getText();
      stv::ValuePtr quantity;
      int units = 0;
      const char *problem = nullptr;
      // Empty text skips the parser and leaves quantity NULL, which clears the line's amount.
      // Unreadable text shows the reason and leaves the item as it was.
      if (!text.empty() && ffReadItemQuantity(text, quantity, units, &problem) < 0) {
        FF_ShowInputError(this, nullptr, problem);
        return;
      }
      applyQuantity(r, quantity.get(), units);
      changed = true;
    }
  } else {
    auto *field = dynamic_cast<FXTextField *>(editor);
    // A value field is refused explicitly, so a number editor never fills a text column.
    if (!field || dynamic_cast<FF_ValueEdit *>(editor)) return;
    const FXString text = field->getText();
    // Empty text is stored as NULL, so the field counts as not set.
    const char *value = text.empty() ? nullptr : text.text();
    if (type == COLUMN_CODE)
      BE_Item_SetCode(item, value);
    else if (type == COLUMN_NAME)
      BE_Item_SetName(item, value);
    else
      BE_Item_SetMemo(item, value);
    changed = true;
  }
  // Refused input ends here, without the modified flag and without reporting a change of the row.
  if (!changed) return;
  // The flag is set before modifiedRowInfo, so that code reached from there already finds the item
  // marked.
  BE_Item_AddRuntimeFlags(item, BE_ITEM_RTFLAGS_MODIFIED);
  modifiedRowInfo(row);
  updateRow(row);
}
