#include "views/ff_taxtree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

struct TaxRows {
  using Item = FF_TaxTreeItem;
  static BE_TAX *record(const Item *i) { return i->getTax(); }
  static uint32_t id(const BE_TAX *t) { return BE_Tax_GetId(t); }
  static constexpr auto dup = BE_Tax_dup;
  static constexpr auto attach = BE_Tax_Attach;
};

constexpr FXint (*kColumnCompares[])(const FF_TaxTreeItem *, const FF_TaxTreeItem *) = {
    ffCompareTextField<TaxRows, BE_Tax_GetCode>,
    ffCompareTextField<TaxRows, BE_Tax_GetName>,
};
static_assert(std::size(kColumnCompares) == FF_TaxTree::COLUMN_COUNT);
using ColumnSorts = FF_ColumnSorts<kColumnCompares>;

constexpr const char *kHeaders[] = {FF_N_("Code"), FF_N_("Name")};
static_assert(std::size(kHeaders) == FF_TaxTree::COLUMN_COUNT);

constexpr FF_PlacementLines kPlacement = {.missingGroup = "Group for tax not found, reassigning to root",
                                          .noGroup = "Tax has no gid",
                                          .noGroupLevel = VELK_LoggerLevel_Error,
                                          .noGroupDomain = nullptr};

}  // namespace

FXIMPLEMENT(FF_TaxTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_TaxTreeItem::FF_TaxTreeItem(BE_TAX *t, FXIcon *oi, FXIcon *ci, void *data) : FF_GroupTreeItem(oi, ci, data), tax(t) {
  updateText();
}

FF_TaxTreeItem::~FF_TaxTreeItem() = default;

void FF_TaxTreeItem::updateText() { setText(ffValueRowText({BE_Tax_GetCode(tax.get()), BE_Tax_GetName(tax.get())})); }

FXIMPLEMENT(FF_TaxTree, FF_GroupTree, nullptr, 0)

FF_TaxTree::FF_TaxTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kHeaders);
}

FF_TaxTree::~FF_TaxTree() = default;

void FF_TaxTree::create() { FF_GroupTree::create(); }

void FF_TaxTree::addTax(BE_TAX *t) {
  appendUnderGroup(new FF_TaxTreeItem(t, nullptr, nullptr, nullptr), BE_Tax_GetGroupId(t), kPlacement);
}

void FF_TaxTree::addTax(const BE_TAX *t) { addTax(BE_Tax_dup(t)); }

FF_TaxTreeItem *FF_TaxTree::findTaxItemById(int id) const { return findObjectItemById<TaxRows>(this, id); }

FF_TaxTreeItem *FF_TaxTree::findTaxItemByPtr(const BE_TAX *t) const { return findObjectItemByPtr<TaxRows>(this, t); }

BE_TAX *FF_TaxTree::getCurrentTax() const { return currentObject<TaxRows>(this); }

BE_TAX *FF_TaxTree::getFirstSelectedTax() const { return firstSelectedObject<TaxRows>(this); }

void FF_TaxTree::getSelectedTaxes(BE_TAX_LIST2 *list) const {
  forEachObject<TaxRows>(this, true, [list](BE_TAX *t) { BE_Tax_List2_PushBack(list, t); });
}

void FF_TaxTree::getTaxes(BE_TAX_LIST2 *list, int mode) const {
  handOutObjects<TaxRows>(this, false, mode, FF_LIST_REFERENCES, [list](BE_TAX *t) { BE_Tax_List2_PushBack(list, t); });
}

void FF_TaxTree::selectTax(int id, FXbool on) { selectObject<TaxRows>(this, id, on); }

void FF_TaxTree::selectTaxByPtr(const BE_TAX *t, FXbool on) { selectObjectByPtr<TaxRows>(this, t, on); }

void FF_TaxTree::makeTaxVisible(int id) { makeObjectVisible<TaxRows>(this, id); }

void FF_TaxTree::sortByColumn(FXint col, FXbool up) { sortWith(this, ColumnSorts::get(col, up), col, up, nullptr); }
