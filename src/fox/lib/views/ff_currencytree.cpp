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

FXString rowText(const BE_COMMODITY *c) {
  return ffValueRowText({BE_Commodity_GetCode(c), BE_Commodity_GetName(c), BE_Commodity_GetSymbol(c)}) +
         ffRowText({unitText(BE_Commodity_GetSmallestUnit(c))});
}

struct CurrencyRows {
  using Item = FF_CurrencyTreeItem;
  static BE_COMMODITY *record(const Item *i) { return i->getCommodity(); }
  static uint32_t id(const BE_COMMODITY *c) { return BE_Commodity_GetId(c); }
};

constexpr FXint (*kColumnCompares[])(const FF_CurrencyTreeItem *, const FF_CurrencyTreeItem *) = {
    ffCompareTextField<CurrencyRows, BE_Commodity_GetCode>,
    ffCompareTextField<CurrencyRows, BE_Commodity_GetName>,
    ffCompareTextField<CurrencyRows, BE_Commodity_GetSymbol>,
    ffCompareValueField<CurrencyRows, BE_Commodity_GetSmallestUnit>,
};
static_assert(std::size(kColumnCompares) == FF_CurrencyTree::COLUMN_COUNT);
using ColumnSorts = FF_ColumnSorts<kColumnCompares>;

constexpr const char *kHeaders[] = {FF_N_("FF_CurrencyTree|Code"), FF_N_("FF_CurrencyTree|Name"),
                                    FF_N_("FF_CurrencyTree|Symbol"), FF_N_("FF_CurrencyTree|Fraction")};
static_assert(std::size(kHeaders) == FF_CurrencyTree::COLUMN_COUNT);

}  // namespace

FXIMPLEMENT(FF_CurrencyTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_CurrencyTreeItem::FF_CurrencyTreeItem(BE_COMMODITY *c, FXIcon *oi, FXIcon *ci, void *data)
    : FF_GroupTreeItem(oi, ci, data), commodity(c) {
  setText(rowText(c));
}

FF_CurrencyTreeItem::~FF_CurrencyTreeItem() = default;

FXIMPLEMENT(FF_CurrencyTree, FF_GroupTree, nullptr, 0)

FF_CurrencyTree::FF_CurrencyTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                                 FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kHeaders);
}

FF_CurrencyTree::~FF_CurrencyTree() = default;

void FF_CurrencyTree::create() { FF_GroupTree::create(); }

void FF_CurrencyTree::addCurrency(BE_COMMODITY *c, int groupId) {
  appendUnderGroup(new FF_CurrencyTreeItem(c, nullptr, nullptr, nullptr), static_cast<uint32_t>(groupId),
                   "Group for currency not found, reassigning to root");
}

FF_CurrencyTreeItem *FF_CurrencyTree::findCurrencyItemById(int id) const {
  return findObjectItemById<CurrencyRows>(this, id);
}

BE_COMMODITY *FF_CurrencyTree::getCurrentCurrency() const { return currentObject<CurrencyRows>(this); }

BE_COMMODITY *FF_CurrencyTree::getFirstSelectedCurrency() const { return firstSelectedObject<CurrencyRows>(this); }

void FF_CurrencyTree::getSelectedCurrencies(BE_COMMODITY_LIST2 *list) const {
  forEachObject<CurrencyRows>(this, true, [list](BE_COMMODITY *c) { BE_Commodity_List2_PushBack(list, c); });
}

void FF_CurrencyTree::selectCurrency(int id, FXbool on) { selectObject<CurrencyRows>(this, id, on); }

void FF_CurrencyTree::makeCurrencyVisible(int id) { makeObjectVisible<CurrencyRows>(this, id); }

void FF_CurrencyTree::sortByColumn(FXint col, FXbool up) {
  sortWith(this, ColumnSorts::get(col, up), col, up, nullptr);
}
