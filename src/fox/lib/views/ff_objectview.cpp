/*
 * Builds a list view from an object tree and a button column, and runs its group dialogs, reloads
 * and messages to the owner, with a constant kind deciding at each step what applies. Tree
 * messages end in onChgTree, which sets the buttons. Group commands first check for an open book
 * and a current item, then keep the editing flag raised while a dialog runs. A reload calls
 * beginReload, adds the records and finishes with endReload. The store functions turn return codes
 * into the FF_VIEW_ answers, on which ffEditUntilStored decides whether to open the dialog again.
 */
#include "views/ff_objectview.h"

#include <iterator>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/question.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_enable.h>
#include <app/ff_errorbox.h>
#include <app/ff_storeerror.h>
#include <app/ff_tr.h>
#include "views/ff_editstore.h"
#include "views/ff_grouptree.h"

namespace {

// Pairs a group table with its two dialog titles, held as untranslated keys; runGroupDialog
// translates them when a dialog opens.
struct GroupTableTitles {
  int table;
  FF_GroupDialogTitles titles;
};

// The last row serves every other table.
constexpr GroupTableTitles kGroupTitles[] = {
    {BE_BOOK_TABLE_TYPE_PARTNERGROUP, {FF_N_("Add Partner Group"), FF_N_("Edit Partner Group")}},
    {BE_BOOK_TABLE_TYPE_TAXGROUP, {FF_N_("Add Tax Group"), FF_N_("Edit Tax Group")}},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP, {FF_N_("Add Item Group"), FF_N_("Edit Item Group")}},
    {BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP, {FF_N_("Add Transfer Group"), FF_N_("Edit Transfer Group")}},
    {BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, {FF_N_("Add Bank Account Group"), FF_N_("Edit Bank Account Group")}},
    {BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, {FF_N_("Add Report Group"), FF_N_("Edit Report Group")}},
    {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, {FF_N_("Add Report Group"), FF_N_("Edit Report Group")}},
    {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, {FF_N_("Add Report Group"), FF_N_("Edit Report Group")}},
    {BE_BOOK_TABLE_TYPE_NONE, {FF_N_("Add Group"), FF_N_("Edit Group")}},
};

}  // namespace

// The reference points into the constant table above, so callers may keep it.
const FF_GroupDialogTitles &ffGroupDialogTitles(int groupTable) {
  for (const GroupTableTitles &row : kGroupTitles)
    if (row.table == groupTable) return row.titles;
  // No row matched: the row before the end is the fallback, so a new table's row has to go above
  // it.
  return std::end(kGroupTitles)[-1].titles;
}

FXVerticalFrame *ffViewButtonColumn(FXComposite *view) {
  return new FXVerticalFrame(view, LAYOUT_FILL_Y | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

ThemeButton *ffViewButton(FXComposite *column, const char *text, FXObject *tgt, FXSelector id) {
  return new ThemeButton(column, FF_Tr(text), nullptr, tgt, id, BUTTON_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
}

// The tree is created before the column because the frame lays out its children in order, which
// puts the tree on the left. The view is the tree's target, so selection changes come back to
// onChgTree and onSelTree through the message map.
FF_ObjectView::FF_ObjectView(const FF_ObjectViewKind &k, MakeTree makeTree, FXComposite *p, FXuint opts, FXint x,
                             FXint y, FXint w, FXint h, FXuint treeOpts)
    : FXHorizontalFrame(p, opts, x, y, w, h, 4, 4, 4, 4, 4, 4), kind(&k) {
  tree = makeTree(this, this, FF_OBJECTVIEW_ID_TREE, treeOpts);
  // Under another application class, or when an icon is missing, the tree keeps the folder icons
  // it already has.
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) {
    if (FXIcon *open = xapp->getIcon("minifolderopen")) tree->setOpenIcon(open);
    if (FXIcon *closed = xapp->getIcon("minifolder")) tree->setClosedIcon(closed);
  }
  FXVerticalFrame *column = ffViewButtonColumn(this);
  // Without a group table the three group button pointers stay null, and getButton returns null
  // for their ids.
  if (kind->groupTable != 0) {
    addGroupButton = ffViewButton(column, FF_N_("Add Group"), this, FF_OBJECTVIEW_ID_ADD_GROUP);
    editGroupButton = ffViewButton(column, FF_N_("Edit Group"), this, FF_OBJECTVIEW_ID_EDIT_GROUP);
    deleteGroupButton = ffViewButton(column, FF_N_("Delete Group"), this, FF_OBJECTVIEW_ID_DELETE_GROUP);
    new FXLabel(column, FXString::null);
    new FXHorizontalSeparator(column, SEPARATOR_GROOVE | LAYOUT_FILL_X);
    new FXLabel(column, FXString::null);
  }
  addObjectButton = ffViewButton(column, kind->addObjectText, this, FF_OBJECTVIEW_ID_ADD_OBJECT);
  editObjectButton = ffViewButton(column, kind->editObjectText, this, FF_OBJECTVIEW_ID_EDIT_OBJECT);
  deleteObjectButton = ffViewButton(column, kind->deleteObjectText, this, FF_OBJECTVIEW_ID_DELETE_OBJECT);
  // A delete the view cannot carry out is never offered.
  if (!deletes()) deleteObjectButton->disable();
  if (deleteGroupButton && !kind->deletesGroups) deleteGroupButton->disable();
  // No row has been chosen yet, so Edit and Delete start disabled. Other kinds start with Edit
  // enabled, and the group handler checks for a current group itself.
  if (kind->buttonsFollowSelection) {
    setObjectButtons(false);
    setGroupButtons(false);
  }
}

ThemeButton *FF_ObjectView::getButton(FF_ObjectViewId id) const {
  switch (id) {
  case FF_OBJECTVIEW_ID_ADD_OBJECT: return addObjectButton;
  case FF_OBJECTVIEW_ID_EDIT_OBJECT: return editObjectButton;
  case FF_OBJECTVIEW_ID_DELETE_OBJECT: return deleteObjectButton;
  case FF_OBJECTVIEW_ID_ADD_GROUP: return addGroupButton;
  case FF_OBJECTVIEW_ID_EDIT_GROUP: return editGroupButton;
  case FF_OBJECTVIEW_ID_DELETE_GROUP: return deleteGroupButton;
  default: return nullptr;
  }
}

void FF_ObjectView::readConfig(VELK_DB_NODE *db) { ffRestoreHeaders(tree, db, kFF_HeaderConfigKeys); }

void FF_ObjectView::writeConfig(VELK_DB_NODE *db) {
  if (db) ffStoreHeaders(tree, db, kFF_HeaderConfigKeys);
}

void FF_ObjectView::clearItems() { tree->clearItems(FALSE); }

void FF_ObjectView::sort() { tree->sort(); }

FF_App *FF_ObjectView::ffApp() const { return dynamic_cast<FF_App *>(getApp()); }

// Null also when the application object is not an FF_App, so one test of the result covers both
// cases for the handlers.
FF_App *FF_ObjectView::appWithBook() const {
  FF_App *app = ffApp();
  return app && app->getBook() ? app : nullptr;
}

// Maps the message type to its note bit and sends it when the kind has that bit. With the default
// notes 1 | 2 | 4 = 7, SEL_DELETED gives 8, 7 & 8 is 0, and the target hears nothing. A type
// without a bit is not sent either.
long FF_ObjectView::notify(FXuint type, void *data) {
  unsigned note = 0;
  switch (type) {
  case SEL_INSERTED: note = FF_NOTE_INSERTED; break;
  case SEL_OPENED: note = FF_NOTE_OPENED; break;
  case SEL_REPLACED: note = FF_NOTE_REPLACED; break;
  case SEL_DELETED: note = FF_NOTE_DELETED; break;
  default: break;
  }
  if (target && (kind->notes & note)) {
    const long answer = target->tryHandle(this, FXSEL(type, message), data);
    // A target without a handler answers 0, which has to become FF_VIEW_STORED, or ffAddObject
    // would drop the new record as not stored.
    return answer ? answer : FF_VIEW_STORED;
  }
  return FF_VIEW_STORED;
}

long ffViewStoreAnswer(FXApp *app, FXWindow *owner, const char *stepFormat, int rv) {
  if (rv >= 0) return FF_VIEW_STORED;
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Return code: %d", rv);
  // A record another program or window deleted cannot be stored again: the view is read anew
  // instead of offering the same input once more.
  if (rv == VELK_ERROR_NOT_FOUND) {
    FF_ShowDatabaseError(app, owner, stepFormat, rv);
    return FF_VIEW_STORE_RELOAD;
  }
  // True from the error dialog means the user wants the book's version (3); false keeps the input
  // (2), which sends ffEditUntilStored round again.
  return FF_ShowStoreError(app, owner, stepFormat, rv) ? FF_VIEW_STORE_RELOAD : FF_VIEW_STORE_KEEP_INPUT;
}

long ffShownStoreAnswer(FXApp *app, FXWindow *owner, const char *stepFormat, int rv) {
  if (rv == STV_ERROR_CHANGED) return ffViewStoreAnswer(app, owner, stepFormat, rv);
  // Tested before the general failure below, which would keep offering the dialog for a record
  // that can no longer be stored.
  if (rv == VELK_ERROR_NOT_FOUND) return FF_VIEW_STORE_RELOAD;
  return rv < 0 ? FF_VIEW_STORE_KEEP_INPUT : FF_VIEW_STORED;
}

namespace {

FXString bookClosedText() {
  return FF_Tr(
      "The book this was opened from was closed while the dialog was open.\nNothing was stored, into "
      "no book: open the record again in the book open now.");
}

}  // namespace

long ffEditUntilStored(const std::function<bool()> &edit, const std::function<long()> &store) {
  // The records being edited belong to the book open now: a dialog left open while that book
  // was closed (and maybe another opened) stores nothing, into no book.
  auto *app = dynamic_cast<FF_App *>(FXApp::instance());
  // Comparing generations instead of asking whether a book is open also catches another book
  // opened in the meantime. Without an FF_App the comparison is skipped.
  const uint64_t book = app ? app->getBookGeneration() : 0;
  // Starting with the keep-input answer makes the loop run at least once. If the first store
  // answers 2 and the second 1, edit runs twice and the result is 1.
  long answer = FF_VIEW_STORE_KEEP_INPUT;
  while (answer == FF_VIEW_STORE_KEEP_INPUT) {
    // A cancel leaves the answer at FF_VIEW_STORE_KEEP_INPUT, also after a failed store, and
    // callers read that value as "cancelled".
    if (!edit()) break;
    // The check sits between dialog and store because the book can change while the dialog is
    // open; store must not run after that.
    if (app && app->getBookGeneration() != book) {
      VELK_LOG_WARN(FF_LOG_DOMAIN, "The book was closed while its record was edited: nothing stored");
      FF_ShowErrorBox(app, app->getActiveWindow(), FF_N_("Book Closed"), bookClosedText());
      return FF_VIEW_STORE_RELOAD;
    }
    answer = store();
  }
  return answer;
}

// The scope puts the flag back to its earlier value on return, also when edit throws, so nested
// calls do not lower it too early.
long FF_ObjectView::whileEditing(const std::function<long()> &edit) {
  EditingScope scope(this);
  return edit();
}

void FF_ObjectView::signalTables(const FF_SignalTables &tables) const {
  FF_App *app = ffApp();
  if (!app) return;
  for (int t : tables) {
    // The first 0 ends the list even when values follow: {5, 0, 7, 0} signals 5 alone.
    if (t == 0) break;
    app->signalTableChanged(t);
  }
}

void FF_ObjectView::afterOwnStore(int rv, const char *step, int table) {
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "%s", FXStringFormat(step, rv).text());
    FF_ShowDatabaseError(getApp(), this, step, rv);
  } else {
    // The braces fill the other three places of the array with 0, so one table is signalled, and
    // none when table is 0.
    signalTables({table});
  }
}

// 0 stands for the root: it is the result when the kind does not use the current group and when
// there is no current group.
uint32_t FF_ObjectView::newRecordGroupId() const {
  if (!kind->newInCurrentGroup) return 0;
  const BE_GROUP *g = tree->getCurrentGroup();
  return g ? BE_Group_GetId(g) : 0;
}

// Delete needs a way to delete as well as a suitable row, so a kind without one keeps it disabled
// while Edit follows the row.
void FF_ObjectView::setObjectButtons(bool on) {
  ffSetEnabled(editObjectButton, on);
  ffSetEnabled(deleteObjectButton, on && deletes());
}

void FF_ObjectView::setGroupButtons(bool on) {
  ffSetEnabled(editGroupButton, on);
  ffSetEnabled(deleteGroupButton, on && kind->deletesGroups);
}

FXFoldingItem *FF_ObjectView::buttonItem(FXFoldingItem *item) const {
  if (!kind->buttonsFollowSelection) return item;
  FXFoldingItem *current = tree->getCurrentItem();
  // The current item can be unselected, for instance after a click that deselects it; it then
  // counts as no choice.
  return current && current->isSelected() ? current : nullptr;
}

// An object item enables the object buttons and disables the group buttons, a group item does the
// reverse, and an item of another class disables both pairs. The pointer must be an FXFoldingItem,
// since it arrives untyped.
long FF_ObjectView::onChgTree(FXObject *, FXSelector, void *ptr) {
  FXFoldingItem *item = buttonItem(static_cast<FXFoldingItem *>(ptr));
  // For kinds that follow the current row a null item changes nothing; for the others null goes on
  // and disables both pairs.
  if (!item && !kind->buttonsFollowSelection) return 1;
  auto *g = dynamic_cast<FF_GroupTreeItem *>(item);
  setObjectButtons(g && g->isObjectItem());
  setGroupButtons(g && !g->isObjectItem());
  return 1;
}

long FF_ObjectView::onSelTree(FXObject *, FXSelector, void *) {
  // Sent through the message map, so a view that maps SEL_CHANGED to a handler of its own gets
  // that one. The null item does no harm, as buttonItem looks at the current item for these kinds.
  if (kind->buttonsFollowSelection) handle(this, FXSEL(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE), nullptr);
  return 0;
}

void FF_ObjectView::showAdded(FXFoldingItem *item) {
  tree->makeItemVisible(item);
  if (kind->addKeepsSelection) {
    tree->selectItem(item, FALSE);
    return;
  }
  tree->deselectAll();
  // Selected before it becomes current: setCurrentItem notifies, and onChgTree may then ask
  // whether the current item is selected. In the other order the buttons could end up disabled.
  item->setSelected(TRUE);
  tree->setCurrentItem(item, TRUE);
  tree->sort();
}

// With gid 0, or a group that has no item, parent is null and the item moves to the root. It is
// made visible last because sorting can change its place.
void FF_ObjectView::moveUnderGroup(FXFoldingItem *item, uint32_t gid) {
  FF_GroupTreeItem *parent = gid ? tree->findGroupItemById(static_cast<int>(gid)) : nullptr;
  if (parent) tree->updateItem(parent);
  tree->moveItem(nullptr, parent, item);
  tree->sort();
  tree->makeItemVisible(item);
}

bool FF_ObjectView::beginReload() {
  // Cleared before the book is checked, so a view without an open book ends up empty instead of
  // showing old rows.
  tree->clearItems(FALSE);
  FF_App *app = appWithBook();
  if (!app) return false;
  if (kind->groupTable == 0) return true;
  be::GroupTreePtr groups(BE_Group_Tree_new());
  // A failed read is logged and the reload still goes on, so the records are shown even without
  // their groups.
  if (int rv = BE_Book_ReadGroupTree(app->getBook(), kind->groupTable, groups.get()); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the groups of the view (%d)", rv);
  else
    tree->addGroupTree(groups.get(), 0);
  return true;
}

// A snapshot for one reload: the pointers hold as long as the items stay in the tree. If two items
// carry the same group id, emplace keeps the first one found.
FF_GroupItemIndex FF_ObjectView::indexGroupItems() const {
  FF_GroupItemIndex index;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
    if (auto *g = dynamic_cast<FF_GroupTreeItem *>(i); g && !g->isObjectItem() && g->getGroup())
      index.emplace(BE_Group_GetId(g->getGroup()), g);
  return index;
}

void FF_ObjectView::endReload() {
  tree->expandAll();
  // Calls the frame's own onChgTree directly, not through the message map. In an empty tree the
  // first item is null.
  onChgTree(tree, FXSEL(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE), tree->getFirstItem());
}

bool FF_ObjectView::askDelete(const char *caption, const char *text) {
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr(caption), FF_Tr(text)) == MBOX_CLICKED_YES) return true;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
  return false;
}

// title is an untranslated key. A kind's own dialog gets no group table, while the general one
// needs it.
bool FF_ObjectView::runGroupDialog(const char *title, BE_GROUP *grp) {
  if (kind->editGroup) return kind->editGroup(ffApp(), this, FF_Tr(title), grp);
  return ffDialogs().editGroup(ffApp(), this, FF_Tr(title), kind->groupTable, grp);
}

long FF_ObjectView::onCmdAddGroup(FXObject *, FXSelector, void *) {
  FF_App *app = appWithBook();
  if (!app || kind->groupTable == 0) return 1;
  EditingScope scope(this);
  be::GroupPtr grp(BE_Group_new());
  const BE_GROUP *current = tree->getCurrentGroup();
  // The new group starts below the current group, or at the root with parent id 0.
  BE_Group_SetParentId(grp.get(), current ? BE_Group_GetId(current) : 0);
  // A refused add offers the dialog again with what was typed; only a stored group is shown.
  const long answer = ffAddGroupUntilStored(
      app, this, app->getBook(), kind->groupTable, grp.get(), "Unable to write object to database: %d",
      [&] { return runGroupDialog(ffGroupDialogTitles(kind->groupTable).add, grp.get()); });
  if (answer != FF_VIEW_STORED) return 1;
  // Released only once stored; on the earlier return the holder still frees the group. The item is
  // then looked up by this same pointer.
  BE_GROUP *added = grp.release();
  tree->addGroup(added);
  if (FF_GroupTreeItem *item = tree->findGroupItemByPtr(added)) showAdded(item);
  signalTables({kind->groupTable});
  return 1;
}

long FF_ObjectView::onCmdEditGroup(FXObject *, FXSelector, void *) {
  FF_App *app = appWithBook();
  FF_GroupTreeItem *item = tree->getCurrentGroupItem();
  BE_GROUP *grp = item ? item->getGroup() : nullptr;
  if (!app || !grp) return 1;
  EditingScope scope(this);
  // The view's own reference: the group outlives a reload of the tree during the dialog.
  BE_Group_Attach(grp);
  be::GroupPtr kept(grp);
  // A group another program changed meanwhile is refused in words and the input offered again.
  int rv = 0;
  const long answer = ffEditStoredGroup(
      app, this, app->getBook(), kind->groupTable, grp, "Unable to write object to database: %d",
      [&] { return runGroupDialog(ffGroupDialogTitles(kind->groupTable).edit, grp); }, &rv);
  // rv is filled by the call above, and a failure is logged whatever the user chose afterwards.
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "%s", FXStringFormat(kind->groupWriteFailedLog, rv).text());
  // The user cancelled, so no table is signalled. A reload answer goes on, which refreshes the row
  // and signals the table.
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return 1;
  // Looked up again because a reload during the dialog may have replaced the items; without an
  // item just the row update is skipped.
  if (FF_GroupTreeItem *again = tree->findGroupItemByPtr(grp)) {
    again->setText(ffGroupItemText(grp));
    tree->updateItem(again);
  }
  signalTables({kind->groupTable});
  return 1;
}

long FF_ObjectView::onCmdDeleteGroup(FXObject *, FXSelector, void *) {
  FF_GroupTreeItem *item = tree->getCurrentGroupItem();
  const BE_GROUP *grp = item ? item->getGroup() : nullptr;
  if (!appWithBook() || !grp || !kind->deletesGroups) return 1;
  // Passes the id instead of the pointer, so nothing here depends on the group surviving a reload
  // during the deletion.
  deleteThroughApp(kind->groupTable, BE_Group_GetId(grp));
  return 1;
}

void FF_ObjectView::deleteThroughApp(int tableType, uint32_t id) {
  FF_App *app = appWithBook();
  if (!app) return;
  bool deleted = false;
  {
    // The inner block lowers the flag before SEL_DELETED goes out, so an owner that checks
    // isEditing() before reloading is not held back by this scope.
    EditingScope scope(this);
    deleted = app->askAndDeleteRecord(this, tableType, id);
  }
  // Sent directly and not through notify, so the target gets it whatever the kind's notes say.
  if (deleted && target) target->tryHandle(this, FXSEL(SEL_DELETED, message), nullptr);
}
