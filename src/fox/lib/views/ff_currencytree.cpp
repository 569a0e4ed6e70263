/*
 * Lists currencies in four fixed columns, optionally under groups. updateText builds a row's text
 * from its record and stores it in the item, whereas sorting reads the record itself, so after a
 * change to a record the row keeps its old text until updateText runs again.
 */
#include "views/ff_currencytree.h"

#include <iterator>

#include <app/ff_currencyrules.h>
#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// The smallest unit as the currency editor shows it: at its full precision (0.005 stays
// 0.005), at least two decimals; none where the record has none.
FXString unitText(const STV_VALUE *unit) { return unit ? ffSmallestUnitText(unit) : FXString(); }

// The cells have to stand in the order of kCurrencyHeaders and kCurrencyColumnCompares; the
// assertions below compare only the table sizes.
FXString rowText(const BE_COMMODITY *c) {
  return ffValueRowText({BE_Commodity_GetCode(c), BE_Commodity_GetName(c), BE_Commodity_GetSymbol(c)}) +
         ffRowText({unitText(BE_Commodity_GetSmallestUnit(c))});
}

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct CurrencyRows : FF_CurrencyTree::Rows {};

// The smallest unit sorts by value, not by its text: ascending, 0.005 comes before 0.01, and a
// record without a unit comes before both.
constexpr FXint (*kCurrencyColumnCompares[])(const FF_CurrencyTreeItem *, const FF_CurrencyTreeItem *) = {
    ffCompareTextField<CurrencyRows, BE_Commodity_GetCode>,
    ffCompareTextField<CurrencyRows, BE_Commodity_GetName>,
    ffCompareTextField<CurrencyRows, BE_Commodity_GetSymbol>,
    ffCompareValueField<CurrencyRows, BE_Commodity_GetSmallestUnit>,
};
static_assert(std::size(kCurrencyColumnCompares) == FF_CurrencyTree::COLUMN_COUNT);
using CurrencyColumnSorts = FF_ColumnSorts<kCurrencyColumnCompares>;

constexpr const char *kCurrencyHeaders[] = {FF_N_("FF_CurrencyTree|Code"), FF_N_("FF_CurrencyTree|Name"),
                                            FF_N_("FF_CurrencyTree|Symbol"), FF_N_("FF_CurrencyTree|Fraction")};
static_assert(std::size(kCurrencyHeaders) == FF_CurrencyTree::COLUMN_COUNT);

}  // namespace

FXIMPLEMENT(FF_CurrencyTreeItem, FF_GroupTreeItem, nullptr, 0)

void FF_CurrencyTreeItem::updateText() { setText(rowText(getCommodity())); }

FXIMPLEMENT(FF_CurrencyTree, FF_GroupTree, nullptr, 0)

FF_CurrencyTree::FF_CurrencyTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                                 FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kCurrencyHeaders);
}

void FF_CurrencyTree::addCurrency(BE_COMMODITY *c, int groupId) {
  appendUnderGroup(new FF_CurrencyTreeItem(c, nullptr, nullptr, nullptr), static_cast<uint32_t>(groupId),
                   "Group for currency not found, reassigning to root");
}

void FF_CurrencyTree::sortByColumn(FXint col, FXbool up) {
  // get returns NULL for a col outside 0 to 3. Descending uses the negated compare, so within a
  // group currencies lacking the sorted field come last.
  sortWith(this, CurrencyColumnSorts::get(col, up), col, up, nullptr);
}
