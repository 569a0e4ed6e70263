#pragma once
// A tree of engine objects sorted into group folders: group items own one BE_Group each and
// are drawn as a folder with the group's name across the row; object items are the base of
// the items of every derived tree.
#include <fx.h>
#include <widgora/checktree.h>

#include <engine/lib/book/be_group.h>

class FF_GroupTreeItem : public FXXHtmlTreeItem {
  FXDECLARE(FF_GroupTreeItem)
protected:
  FF_GroupTreeItem() = default;

public:
  // A group item; takes grp over. Its label is the group's name.
  FF_GroupTreeItem(BE_GROUP *grp, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  // An object item: empty label, no group.
  FF_GroupTreeItem(FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_GroupTreeItem() override;

  bool isObjectItem() const { return objectItem; }
  BE_GROUP *getGroup() const { return group; }

protected:
  void draw(const FXFoldingList *list, FXDC &dc, FXint x, FXint y, FXint w, FXint h) const override;

private:
  bool objectItem = false;
  BE_GROUP *group = nullptr;
};

class FF_GroupTree : public FXXCheckTree {
  FXDECLARE(FF_GroupTree)
protected:
  FF_GroupTree() = default;

public:
  FF_GroupTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
               FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_GroupTree() override;

  void create() override;

  void setOpenIcon(FXIcon *ic) { openIcon = ic; }
  FXIcon *getOpenIcon() const { return openIcon; }
  void setClosedIcon(FXIcon *ic) { closedIcon = ic; }
  FXIcon *getClosedIcon() const { return closedIcon; }

  // Takes grp over and appends its item under the item of its parent group (root when the
  // parent id is 0 or names no group item).
  void addGroup(BE_GROUP *grp);
  // Adds copies of every group of the tree, depth first; excludeId leaves out that group
  // with its subtree (0 leaves out nothing).
  void addGroupTree(const BE_GROUP_TREE *tree, int excludeId);

  FF_GroupTreeItem *findGroupItemById(int gid) const;
  FF_GroupTreeItem *findGroupItemByPtr(const BE_GROUP *grp) const;
  // Compared without regard to case.
  FF_GroupTreeItem *findGroupItemByName(const char *name) const;

  // The nearest group item at or above the current item, and its group.
  FF_GroupTreeItem *getCurrentGroupItem() const;
  BE_GROUP *getCurrentGroup() const;
  BE_GROUP *getFirstSelectedGroup() const;
  void selectGroup(int gid, FXbool on);
  void makeGroupVisible(int gid);
  void deselectAll();
  void expandAll();

  void sortByColumn(FXint col, FXbool up) override;
  void dump(int indent) const;

  // Sort compares: 0 unless both are group items, then the names in byte order (a named
  // group after an unnamed one); the descending twin negates.
  static FXint compareGroups(const FXFoldingItem *a, const FXFoldingItem *b);
  static FXint compareGroupsDown(const FXFoldingItem *a, const FXFoldingItem *b);

  // The next item in depth-first order over all items, open or closed; NULL after the last.
  static FXFoldingItem *nextItem(FXFoldingItem *item);

public:
  // The compare of a derived tree for two object items, wrapped with the rules shared by
  // every group tree: only FF_GroupTreeItems compare, groups by name, objects before groups.
  static FXint compareWithObjects(const FXFoldingItem *a, const FXFoldingItem *b,
                           FXint (*objects)(const FF_GroupTreeItem *, const FF_GroupTreeItem *));

private:
  FXIcon *openIcon = nullptr;
  FXIcon *closedIcon = nullptr;
};

// -1, 0 or 1 for the signs of a compare's result.
inline FXint ffCompareSign(FXint r) { return r > 0 ? 1 : (r < 0 ? -1 : 0); }
