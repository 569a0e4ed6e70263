/*
 * Fills a tree with group rows and answers questions about them. addGroupTree walks the engine's
 * tree and passes each group to addGroup, which looks for the parent among the rows already
 * present, so a parent has to be added before its children. Lookups and queries check the item
 * type as well as the id or selection, because object rows of derived trees share the same tree.
 */
#include "views/ff_grouptree2.h"

#include <velkano/logger.h>

#include "views/ff_groupwalk.h"

namespace {
constexpr FXuint kGroupNameOpts = FXXBASETREECOLUMN_BOLD | FXXBASETREECOLUMN_TEXT;
}  // namespace

FXIMPLEMENT(FF_GroupTree2, FXXBaseTree, nullptr, 0)

FF_GroupTree2::FF_GroupTree2(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                             FXint h)
    : FXXBaseTree(p, tgt, sel, opts, x, y, w, h) {}

FF_GroupTree2::~FF_GroupTree2() = default;

FXXBaseTreeItem *FF_GroupTree2::addGroup(BE_GROUP *grp) {
  const uint32_t pid = BE_Group_GetParentId(grp);
  // Only a debug line: a parent id of 0 is the normal case of a top-level group, and ffGroupParent
  // answers it with NULL, the root.
  if (pid == 0) VELK_LOG_DEBUG(nullptr, "Group has no parent gid");
  FXFoldingItem *parent =
      ffGroupParent(this, pid, VELK_LoggerLevel_Error, "Parent for group not found, reassigning to root");
  auto *item = new FXXBaseTreeItem(ITEM_TYPE_GROUP, static_cast<FXint>(BE_Group_GetId(grp)), grp, getOpenIcon(),
                                   getClosedIcon());
  item->appendColumn(new FXXTextColumn(BE_Group_GetName(grp), kGroupNameOpts));
  appendItem(parent, item);
  return item;
}

void FF_GroupTree2::addGroupTree(BE_GROUP_TREE *tree, int excludeId) {
  ffForEachGroup(tree, excludeId, [this](BE_GROUP *g) { addGroup(g); });
}

void *FF_GroupTree2::itemData(const FXFoldingItem *item, FXint type) {
  // A null item, such as the current item of an empty tree, passes through the cast as null and
  // gives NULL.
  auto *bi = dynamic_cast<const FXXBaseTreeItem *>(item);
  return bi && bi->getType() == type ? bi->getData() : nullptr;
}

FXXBaseTreeItem *FF_GroupTree2::findGroupItemById(int gid) const { return getItemByTypeAndId(ITEM_TYPE_GROUP, gid); }

void FF_GroupTree2::makeGroupVisible(int gid) {
  if (FXXBaseTreeItem *item = findGroupItemById(gid)) makeItemVisible(item);
}

BE_GROUP *FF_GroupTree2::getCurrentGroup() const {
  return static_cast<BE_GROUP *>(itemData(getCurrentItem(), ITEM_TYPE_GROUP));
}

BE_GROUP *FF_GroupTree2::getFirstSelectedGroup() const {
  // A selected row that is no group does not end the search; the walk goes on to the next selected
  // row.
  for (FXFoldingItem *it = getFirstItem(); it; it = it->getBelow())
    if (it->isSelected())
      if (void *g = itemData(it, ITEM_TYPE_GROUP)) return static_cast<BE_GROUP *>(g);
  return nullptr;
}

void FF_GroupTree2::deselectAll() {
  for (FXFoldingItem *it = getFirstItem(); it; it = it->getBelow()) it->setSelected(FALSE);
}
