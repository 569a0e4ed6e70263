#pragma once
// The groups of one group table of the book in a plain group tree, with buttons to add and
// edit them (the frame of views/ff_objectview.h). The view writes the book itself, signals
// the table and reloads; it sends nothing to its target. Owners use it to choose a group:
// selectGroup, makeGroupVisible, then getFirstSelectedGroup.
#include <widgora/foxclass.h>

#include <cstdint>

#include "views/ff_objectview.h"

class FF_GroupView : public FF_ObjectView {
  FXX_DECLARE(FF_GroupView)
public:
  // groupTableType: the BE_BOOK_TABLE_TYPE_ of the group table shown.
  FF_GroupView(int groupTableType, FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Reads the groups again (sorted by the column with the arrow, expanded); the group that
  // was current stays current and selected when it still exists ("Item not found" logged
  // otherwise). Without an open book the tree stays empty. Edit Group waits for a chosen
  // group.
  void reloadGroups();
  void selectGroup(int gid, FXbool on);
  void makeGroupVisible(int gid);
  // The tree's groups (the tree keeps them).
  BE_GROUP *getCurrentGroup() const;
  BE_GROUP *getFirstSelectedGroup() const;
  int getGroupTableType() const { return groupTableType; }

  long onCmdAddGroup(FXObject *, FXSelector, void *);
  long onCmdEditGroup(FXObject *, FXSelector, void *);
  // Deleting groups is not offered: the button stays disabled.
  long onCmdDeleteGroup(FXObject *, FXSelector, void *);
  long onChgTree(FXObject *, FXSelector, void *item);

private:
  // The groups read again, the current one kept (reloadGroups without the buttons).
  void fillTree();

  int groupTableType = 0;
};
