#pragma once
// Items or item templates of the book in their item-template groups, with code, name and
// memo, one entry (row) per item; each entry owns its item.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_item.h>

#include "views/ff_grouptree.h"

class FF_ItemTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_ItemTreeItem)
public:
  // Takes r over.
  FF_ItemTreeItem(BE_ITEM *r, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_ItemTreeItem() override;

  // Rebuilds the row from the item's current code, name and memo; the caller then updates the item.
  void updateText();
  BE_ITEM *getEngineItem() const { return item.get(); }

private:
  be::ItemPtr item;
};

class FF_ItemTree : public FF_GroupTree {
  FXX_DECLARE(FF_ItemTree)
public:
  // The columns in header order.
  enum Column { COLUMN_CODE, COLUMN_NAME, COLUMN_MEMO, COLUMN_COUNT };

  FF_ItemTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
              FXint w = 0, FXint h = 0);
  ~FF_ItemTree() override;

  void create() override;

  // Takes r over and appends its item under the group item of its group id (root for 0, and,
  // logged, for a group id without group item); the const form adds a copy.
  void addEngineItem(BE_ITEM *r);
  void addEngineItem(const BE_ITEM *r);

  FF_ItemTreeItem *findEngineItemById(int id) const;
  FF_ItemTreeItem *findEngineItemByPtr(const BE_ITEM *r) const;
  BE_ITEM *getCurrentEngineItem() const;
  BE_ITEM *getFirstSelectedEngineItem() const;
  // Appends the items of all selected items as pointers (the tree keeps them).
  void getSelectedEngineItems(BE_ITEM_LIST2 *list) const;
  // Appends the items of all items in list mode (FF_ListMode); other modes act as 2.
  void getEngineItems(BE_ITEM_LIST2 *list, int mode) const;
  // Item state only: no repaint, no message.
  void selectEngineItem(int id, FXbool on);
  void selectEngineItemByPtr(const BE_ITEM *r, FXbool on);
  void makeEngineItemVisible(int id);

  void sortByColumn(FXint col, FXbool up) override;
};
