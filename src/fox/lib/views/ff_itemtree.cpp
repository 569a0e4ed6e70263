#include "views/ff_itemtree.h"

#include <iterator>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

struct ItemRows {
  using Item = FF_ItemTreeItem;
  static BE_ITEM *record(const Item *i) { return i->getEngineItem(); }
  static uint32_t id(const BE_ITEM *r) { return BE_Item_GetId(r); }
  static constexpr auto dup = BE_Item_dup;
  static constexpr auto attach = BE_Item_Attach;
};

constexpr FXint (*kColumnCompares[])(const FF_ItemTreeItem *, const FF_ItemTreeItem *) = {
    ffCompareTextField<ItemRows, BE_Item_GetCode>,
    ffCompareTextField<ItemRows, BE_Item_GetName>,
    ffCompareTextField<ItemRows, BE_Item_GetMemo>,
};
static_assert(std::size(kColumnCompares) == FF_ItemTree::COLUMN_COUNT);
using ColumnSorts = FF_ColumnSorts<kColumnCompares>;

constexpr const char *kHeaders[] = {FF_N_("Code"), FF_N_("Name"), FF_N_("Memo")};
constexpr int kWidths[] = {100, 150, 150};
static_assert(std::size(kHeaders) == FF_ItemTree::COLUMN_COUNT);

constexpr FF_PlacementLines kPlacement = {.missingGroup = "Group for item template not found, reassigning to root",
                                          .noGroup = "Item has no gid",
                                          .noGroupLevel = VELK_LoggerLevel_Error,
                                          .noGroupDomain = nullptr};

}  // namespace

FXIMPLEMENT(FF_ItemTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_ItemTreeItem::FF_ItemTreeItem(BE_ITEM *r, FXIcon *oi, FXIcon *ci, void *data)
    : FF_GroupTreeItem(oi, ci, data), item(r) {
  updateText();
}

FF_ItemTreeItem::~FF_ItemTreeItem() = default;

void FF_ItemTreeItem::updateText() {
  setText(ffValueRowText({BE_Item_GetCode(item.get()), BE_Item_GetName(item.get()), BE_Item_GetMemo(item.get())}));
}

FXIMPLEMENT(FF_ItemTree, FF_GroupTree, nullptr, 0)

FF_ItemTree::FF_ItemTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  appendHeaders(kHeaders, kWidths);
}

FF_ItemTree::~FF_ItemTree() = default;

void FF_ItemTree::create() { FF_GroupTree::create(); }

void FF_ItemTree::addEngineItem(BE_ITEM *r) {
  appendUnderGroup(new FF_ItemTreeItem(r, nullptr, nullptr, nullptr), BE_Item_GetGroupId(r), kPlacement);
}

void FF_ItemTree::addEngineItem(const BE_ITEM *r) { addEngineItem(BE_Item_dup(r)); }

FF_ItemTreeItem *FF_ItemTree::findEngineItemById(int id) const { return findObjectItemById<ItemRows>(this, id); }

FF_ItemTreeItem *FF_ItemTree::findEngineItemByPtr(const BE_ITEM *r) const {
  return findObjectItemByPtr<ItemRows>(this, r);
}

BE_ITEM *FF_ItemTree::getCurrentEngineItem() const { return currentObject<ItemRows>(this); }

BE_ITEM *FF_ItemTree::getFirstSelectedEngineItem() const { return firstSelectedObject<ItemRows>(this); }

void FF_ItemTree::getSelectedEngineItems(BE_ITEM_LIST2 *list) const {
  forEachObject<ItemRows>(this, true, [list](BE_ITEM *r) { BE_Item_List2_PushBack(list, r); });
}

void FF_ItemTree::getEngineItems(BE_ITEM_LIST2 *list, int mode) const {
  handOutObjects<ItemRows>(this, false, mode, FF_LIST_REFERENCES,
                           [list](BE_ITEM *r) { BE_Item_List2_PushBack(list, r); });
}

void FF_ItemTree::selectEngineItem(int id, FXbool on) { selectObject<ItemRows>(this, id, on); }

void FF_ItemTree::selectEngineItemByPtr(const BE_ITEM *r, FXbool on) { selectObjectByPtr<ItemRows>(this, r, on); }

void FF_ItemTree::makeEngineItemVisible(int id) { makeObjectVisible<ItemRows>(this, id); }

void FF_ItemTree::sortByColumn(FXint col, FXbool up) { sortWith(this, ColumnSorts::get(col, up), col, up, nullptr); }
