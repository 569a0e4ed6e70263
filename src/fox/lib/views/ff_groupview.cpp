/*
 * Shows the groups of one book table and lets the user add and edit them. Both commands follow the
 * same path: the dialog and the store run inside whileEditing, a stored change is signalled for
 * the table, and the tree is then read again from the book. reloadGroups is the common end of that
 * path; it refills the tree through fillTree and then brings the buttons in line with the new
 * selection. The group id is what carries the current group across a refill.
 */
#include "views/ff_groupview.h"

#include <iterator>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include "views/ff_editstore.h"
#include "views/ff_grouptree.h"
#include "views/ff_objectviewops.h"

namespace {

// The buttons of every group view; the dialogs' titles come from the group table.
constexpr FF_ObjectViewKind kGroupKind = {
    .addObjectText = FF_N_("Add Group"),
    .editObjectText = FF_N_("Edit Group"),
    .deleteObjectText = FF_N_("Delete Group"),
    .modifiedLog = "Modified group",
    .buttonsFollowSelection = true,
};

// Handed to the FF_ObjectView constructor as the function that creates the view's tree, with a
// single column.
FF_GroupTree *makeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts) {
  auto *tree = new FF_GroupTree(p, tgt, sel, opts);
  tree->appendHeader(FF_Tr("Group Name"), nullptr, 1);
  tree->setHeaderSize(0, 100);
  return tree;
}

}  // namespace

FXDEFMAP(FF_GroupView) FF_GroupViewMap[] = {
    FF_OBJECTVIEW_ENTRIES(FF_GroupView, onCmdAddGroup, onCmdEditGroup, onCmdDeleteGroup),
};

FXIMPLEMENT(FF_GroupView, FXHorizontalFrame, FF_GroupViewMap, ARRAYNUMBER(FF_GroupViewMap))

FF_GroupView::FF_GroupView(int table, FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kGroupKind, makeTree, p, opts, x, y, w, h, kTreeOptions), groupTableType(table) {}

// fillTree changes the items with notification off, so the selection handler is called by hand
// afterwards; otherwise the buttons would still reflect the selection from before the reload.
void FF_GroupView::reloadGroups() {
  fillTree();
  onSelTree(tree, FXSEL(SEL_SELECTED, FF_OBJECTVIEW_ID_TREE), nullptr);
}

void FF_GroupView::fillTree() {
  const BE_GROUP *current = tree->getCurrentGroup();
  // Taken before clearItems, since the row is gone afterwards and the reread makes new group
  // objects. If group 7 was current, the new row with id 7 is looked up at the end; 0 means there
  // was no current group.
  const uint32_t currentId = current ? BE_Group_GetId(current) : 0;
  tree->clearItems(FALSE);
  FF_App *app = appWithBook();
  if (!app) return;
  be::GroupTreePtr groups(BE_Group_Tree_new());
  // A failed read is logged and leaves the tree empty, but the function goes on, so a group that
  // was current before is then reported as not found.
  if (int rv = BE_Book_ReadGroupTree(app->getBook(), groupTableType, groups.get()); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the groups of the view (%d)", rv);
  else
    tree->addGroupTree(groups.get(), 0);
  FXint column = 0;
  bool up = true;
  // Rows were appended in the engine's order, so the sort shown by the header arrow has to be
  // applied again after each refill.
  if (ffSortArrow(tree, column, up)) tree->sortByColumn(column, up);
  tree->expandAll();
  if (currentId == 0) return;
  if (FF_GroupTreeItem *item = tree->findGroupItemById(static_cast<int>(currentId))) {
    // Selected and current are separate states in a FOX tree: getFirstSelectedGroup reads the one,
    // getCurrentGroup the other, so both are restored.
    item->setSelected(TRUE);
    tree->makeItemVisible(item);
    tree->setCurrentItem(item, FALSE);
  } else {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Item not found");
  }
}

void FF_GroupView::selectGroup(int gid, FXbool on) {
  if (tree) tree->selectGroup(gid, on);
}

void FF_GroupView::makeGroupVisible(int gid) {
  if (tree) tree->makeGroupVisible(gid);
}

BE_GROUP *FF_GroupView::getCurrentGroup() const { return tree ? tree->getCurrentGroup() : nullptr; }

BE_GROUP *FF_GroupView::getFirstSelectedGroup() const { return tree ? tree->getFirstSelectedGroup() : nullptr; }

long FF_GroupView::onCmdAddGroup(FXObject *, FXSelector, void *) {
  FF_App *app = appWithBook();
  if (!app) return 1;
  be::GroupPtr grp(BE_Group_new());
  // A refused add offers the dialog again with what was typed.
  const long answer = whileEditing([&] {
    // The same grp goes into every round of the dialog, which is how the typed values survive a
    // refused store.
    return ffAddGroupUntilStored(
        app, this, app->getBook(), groupTableType, grp.get(), FF_N_("Unable to add group (%d)"), [&] {
          return ffDialogs().editGroup(app, this, FF_Tr(ffGroupDialogTitles(groupTableType).add), groupTableType,
                                       grp.get());
        });
  });
  // KEEP_INPUT leaves the tree untouched. Any other answer reloads, but only a stored group is
  // signalled to the other users of the table.
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return 1;
  if (answer == FF_VIEW_STORED) signalTables({groupTableType});
  reloadGroups();
  return 1;
}

long FF_GroupView::onCmdEditGroup(FXObject *, FXSelector, void *) {
  FF_App *app = appWithBook();
  BE_GROUP *grp = tree->getCurrentGroup();
  if (!app || !grp) return 1;
  // The view's own reference: the group outlives a reload of the tree during the dialog.
  BE_Group_Attach(grp);
  // Takes over the reference attached above and gives it back on every return below.
  be::GroupPtr kept(grp);
  const long answer = whileEditing([&] {
    return ffEditStoredGroup(app, this, app->getBook(), groupTableType, grp, FF_N_("Unable to edit group (%d)"), [&] {
      return ffDialogs().editGroup(app, this, FF_Tr(ffGroupDialogTitles(groupTableType).edit), groupTableType, grp);
    });
  });
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return 1;
  if (answer == FF_VIEW_STORED) signalTables({groupTableType});
  // The dialog works on the tree's own group object, so the rows are rebuilt from the book even
  // when nothing was stored.
  reloadGroups();
  return 1;
}

long FF_GroupView::onCmdDeleteGroup(FXObject *, FXSelector, void *) { return 1; }

long FF_GroupView::onChgTree(FXObject *, FXSelector, void *ptr) {
  FXFoldingItem *item = buttonItem(static_cast<FXFoldingItem *>(ptr));
  // kGroupKind sets buttonsFollowSelection, so in this view a missing item goes on to the cast,
  // which gives null, and the object buttons are disabled.
  if (!item && !getKind().buttonsFollowSelection) return 1;
  auto *g = dynamic_cast<FF_GroupTreeItem *>(item);
  setObjectButtons(g && !g->isObjectItem());
  return 1;
}
