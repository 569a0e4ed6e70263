#pragma once
// A cell tree of engine objects in group folders: group items (type 0) carry their group's
// id and the BE_Group as data with one bold name cell; object items (type 1) are added by
// the derived trees. The groups stay the owner's: it keeps the group tree it added alive
// while the items exist.
#include <fx.h>
#include <widgora/basetree.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_group.h>

class FF_GroupTree2 : public FXXBaseTree {
  FXX_DECLARE(FF_GroupTree2)
public:
  enum { ITEM_TYPE_GROUP = 0, ITEM_TYPE_OBJECT = 1 };

  FF_GroupTree2(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                FXint w = 0, FXint h = 0);
  ~FF_GroupTree2() override;

  // Appends the group's item under the item of its parent group (root when the parent id is
  // 0 or names no group item).
  FXXBaseTreeItem *addGroup(BE_GROUP *grp);
  // Every group of the tree, depth first; excludeId leaves out that group with its subtree.
  void addGroupTree(BE_GROUP_TREE *tree, int excludeId);

  FXXBaseTreeItem *findGroupItemById(int gid) const;
  void makeGroupVisible(int gid);
  BE_GROUP *getCurrentGroup() const;
  BE_GROUP *getFirstSelectedGroup() const;
  // Clears the selected state of every item (no repaint).
  void deselectAll();

  // The item's data when it has the given type, else NULL.
  static void *itemData(const FXFoldingItem *item, FXint type);
};
