#pragma once
// Items or item templates with their item groups in a tree, with buttons to add and edit
// them and their groups (the frame of views/ff_objectview.h). The target gets SEL_INSERTED
// with a new item to store, SEL_OPENED before and SEL_REPLACED after an edit; the view
// writes the groups.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_item.h>

#include "views/ff_itemtree.h"
#include "views/ff_objectview.h"

class FF_ItemView : public FF_ObjectView {
  FXX_DECLARE(FF_ItemView)
public:
  // itemTableType: the book table of the items (items or item templates), handed to the
  // item dialog.
  FF_ItemView(int itemTableType, FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Reload with copies of list (the caller keeps it); the owner sorts afterwards.
  void setEngineItems(const BE_ITEM_LIST *list);
  // getItemTree and getEngineItems (a copy of every item shown, depth first): views/ff_objectview.h.
  FF_OBJECTVIEW_RECORDS(FF_ItemTree, getItemTree, BE_ITEM_LIST, EngineItems, BE_Item)
  int getItemTableType() const { return itemTableType; }

  // Deleting items is not offered: the button stays disabled.
  FF_OBJECTVIEW_HANDLERS(onCmdAddItem, onCmdEditItem, onCmdDeleteItem)

private:
  int itemTableType = 0;
};
