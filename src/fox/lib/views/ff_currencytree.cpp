#include "views/ff_currencytree.h"

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

constexpr const char *kEngineLogDomain = "be";

FXString unitText(const STV_VALUE *unit) {
  if (!unit) return FXString();
  velk::BufferPtr buf = velk::newBuffer(32);
  STV_Value_toHumanReadableString(unit, buf.get(), 2);
  return FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

FXString rowText(const BE_COMMODITY *c) {
  FXString text;
  for (const char *s : {BE_Commodity_GetCode(c), BE_Commodity_GetName(c), BE_Commodity_GetSymbol(c)})
    text += ffMarkupEscape(s) + "\t";
  return text + unitText(BE_Commodity_GetSmallestUnit(c)) + "\t";
}

const BE_COMMODITY *commodityOf(const FF_GroupTreeItem *i) {
  auto *ci = dynamic_cast<const FF_CurrencyTreeItem *>(i);
  return ci ? ci->getCommodity() : nullptr;
}

template <const char *(*Get)(const BE_COMMODITY *)>
FXint textObjects(const FF_GroupTreeItem *a, const FF_GroupTreeItem *b) {
  const BE_COMMODITY *x = commodityOf(a), *y = commodityOf(b);
  return x && y ? ffCompareOptionalText(Get(x), Get(y)) : 0;
}

// A commodity without smallest unit sorts before one that has it.
FXint unitObjects(const FF_GroupTreeItem *a, const FF_GroupTreeItem *b) {
  const BE_COMMODITY *x = commodityOf(a), *y = commodityOf(b);
  return x && y ? STV_Value_Compare(BE_Commodity_GetSmallestUnit(x), BE_Commodity_GetSmallestUnit(y)) : 0;
}

constexpr FF_ObjectCompare kColumnCompares[] = {
    textObjects<BE_Commodity_GetCode>,
    textObjects<BE_Commodity_GetName>,
    textObjects<BE_Commodity_GetSymbol>,
    unitObjects,
};
using ColumnSorts = FF_ColumnSorts<kColumnCompares, sizeof(kColumnCompares) / sizeof(kColumnCompares[0])>;

template <class Test>
FF_CurrencyTreeItem *findCurrencyItem(FXFoldingItem *first, Test test) {
  for (FXFoldingItem *i = first; i; i = FF_GroupTree::nextItem(i)) {
    auto *ci = dynamic_cast<FF_CurrencyTreeItem *>(i);
    if (ci && ci->getCommodity() && test(ci)) return ci;
  }
  return nullptr;
}

}  // namespace

FXIMPLEMENT(FF_CurrencyTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_CurrencyTreeItem::FF_CurrencyTreeItem(BE_COMMODITY *c, FXIcon *oi, FXIcon *ci, void *data)
    : FF_GroupTreeItem(oi, ci, data), commodity(c) {
  setText(rowText(c));
}

FF_CurrencyTreeItem::~FF_CurrencyTreeItem() { BE_Commodity_free(commodity); }

FXIMPLEMENT(FF_CurrencyTree, FF_GroupTree, nullptr, 0)

FF_CurrencyTree::FF_CurrencyTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                 FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  for (const char *key : {"FF_CurrencyTree|Code", "FF_CurrencyTree|Name", "FF_CurrencyTree|Symbol",
                          "FF_CurrencyTree|Fraction"})
    appendHeader(FF_Tr(key), nullptr, 100);
}

FF_CurrencyTree::~FF_CurrencyTree() = default;

void FF_CurrencyTree::create() { FF_GroupTree::create(); }

void FF_CurrencyTree::addCurrency(BE_COMMODITY *c, int groupId) {
  FXFoldingItem *parent = nullptr;
  if (groupId != 0) {
    parent = findGroupItemById(groupId);
    if (!parent) VELK_LOG_ERROR(kEngineLogDomain, "Group for currency not found, reassigning to root");
  }
  appendItem(parent, new FF_CurrencyTreeItem(c, nullptr, nullptr, nullptr), FALSE);
}

FF_CurrencyTreeItem *FF_CurrencyTree::findCurrencyItemById(int id) const {
  return findCurrencyItem(getFirstItem(), [id](FF_CurrencyTreeItem *ci) {
    return BE_Commodity_GetId(ci->getCommodity()) == static_cast<uint32_t>(id);
  });
}

BE_COMMODITY *FF_CurrencyTree::getCurrentCurrency() const {
  auto *ci = dynamic_cast<FF_CurrencyTreeItem *>(getCurrentItem());
  return ci ? ci->getCommodity() : nullptr;
}

BE_COMMODITY *FF_CurrencyTree::getFirstSelectedCurrency() const {
  FF_CurrencyTreeItem *ci = findCurrencyItem(getFirstItem(), [](FF_CurrencyTreeItem *i) { return i->isSelected(); });
  return ci ? ci->getCommodity() : nullptr;
}

void FF_CurrencyTree::getSelectedCurrencies(BE_COMMODITY_LIST2 *list) const {
  for (FXFoldingItem *i = getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    auto *ci = dynamic_cast<FF_CurrencyTreeItem *>(i);
    if (ci && ci->getCommodity() && ci->isSelected()) BE_Commodity_List2_PushBack(list, ci->getCommodity());
  }
}

void FF_CurrencyTree::selectCurrency(int id, FXbool on) {
  if (FF_CurrencyTreeItem *ci = findCurrencyItemById(id)) ci->setSelected(on);
}

void FF_CurrencyTree::makeCurrencyVisible(int id) {
  if (FF_CurrencyTreeItem *ci = findCurrencyItemById(id)) makeItemVisible(ci);
}

void FF_CurrencyTree::sortByColumn(FXint col, FXbool up) {
  FXFoldingListSortFunc sort = ColumnSorts::get(col, up);
  if (!sort) {
    VELK_LOG_ERROR(nullptr, "Sort by column %d (%s) not implemented", col, up ? "up" : "down");
    return;
  }
  setSortFunc(sort);
  sortItems();
}
