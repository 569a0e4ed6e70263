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
  // Rebuilds the row from the item's current code, name and memo; the caller then updates the item.
  void updateText();
  FF_GROUPTREE_LABELLED_ITEM(FF_ItemTreeItem, BE_ITEM, be::ItemPtr, getEngineItem)
};

class FF_ItemTree : public FF_GroupTree {
  FXX_DECLARE(FF_ItemTree)
public:
  // The columns in header order.
  enum Column { COLUMN_CODE, COLUMN_NAME, COLUMN_MEMO, COLUMN_COUNT };

  FF_ItemTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
              FXint w = 0, FXint h = 0);

  // Takes r over and appends its item under the group item of its group id (root for 0, and,
  // logged, for a group id without group item); the const form adds a copy.
  void addEngineItem(BE_ITEM *r);
  void addEngineItem(const BE_ITEM *r);

  // findEngineItemById, findEngineItemByPtr, getCurrentEngineItem, getFirstSelectedEngineItem,
  // selectEngineItem, selectEngineItemByPtr, makeEngineItemVisible, getSelectedEngineItems
  // (pointers) and getEngineItems (list mode, other modes as 2): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_ItemTreeItem, getEngineItem, BE_ITEM, BE_ITEM_LIST2, BE_Item)
  FF_GROUPTREE_LOOKUPS(EngineItem, EngineItem)
  FF_GROUPTREE_PTR_LOOKUPS(EngineItem, EngineItem)
  FF_GROUPTREE_SELECTED(EngineItems)
  FF_GROUPTREE_ALL_IN_MODE(EngineItems, FF_LIST_REFERENCES)

  void sortByColumn(FXint col, FXbool up) override;
};
