/*
 * Connects a tab's tree to the open book. Messages of the tree end in virtual hooks that do
 * nothing here, while the record commands run a dialog, store the result and broadcast the table
 * concerned. setTree() has to run before the settings are restored or the book closes, since both
 * work on treeWidget. The editing commands leave the rows to whoever handles the broadcast;
 * addGroup() alone also inserts its new row itself.
 */
#include <modules/shell/fm_shelltab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <velkano/dbnode.h>
#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/basetree.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include <modules/ff_modulesettings.h>
#include <modules/shell/fm_shellpage.h>
#include <views/ff_editstore.h>
#include <views/ff_grouptree.h>
#include <views/ff_objectview.h>

FF_IMPLEMENT_MESSAGES(FM_ShellTab, FF_ModTabPage, FM_SHELLTAB_MESSAGES);

FXuint ffShellTreeOptions() {
  return FXuint(LAYOUT_SIDE_LEFT) | LAYOUT_FILL_X | LAYOUT_FILL_Y | FRAME_SUNKEN | FRAME_THICK |
         FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES;
}

FM_ShellTab::FM_ShellTab(const FXString &name, FM_ShellPage *book, const FXString &settingsGroup, bool closeable)
    : FF_ModTabPage(name, book, LAYOUT_FILL_X | LAYOUT_FILL_Y), settingsGroup(settingsGroup) {
  setCloseable(closeable);
}

// The cast is unchecked and relies on the constructor, which accepts only an FM_ShellPage as the
// book.
FM_ShellPage *FM_ShellTab::getShellPage() const { return static_cast<FM_ShellPage *>(getTabBookOwner()); }

void FM_ShellTab::setTree(FXFoldingList *tree) {
  treeWidget = tree;
  auto *xapp = dynamic_cast<FXXApp *>(getApp());
  if (xapp == nullptr) return;
  FXIcon *open = xapp->getIcon("minifolderopen");
  FXIcon *closed = xapp->getIcon("minifolder");
  // The check trees and the cell trees keep their folder icons each in their own members.
  if (auto *groups = dynamic_cast<FF_GroupTree *>(tree)) {
    if (open) groups->setOpenIcon(open);
    if (closed) groups->setClosedIcon(closed);
  } else if (auto *cells = dynamic_cast<FXXBaseTree *>(tree)) {
    if (open) cells->setOpenIcon(open);
    if (closed) cells->setClosedIcon(closed);
  }
}

void FM_ShellTab::restoreSettings(VELK_DB_NODE *db) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Init");
  // The columns must be there before the stored widths can be applied to them, and a second
  // restore must not append them again.
  if (treeWidget->getNumHeaders() == 0) addColumns();
  ffRestorePageLayout(treeWidget, db, settingsGroup.text());
  // Comes after the layout, because a reload such as fmReloadDetailTab sorts by the header's
  // arrow, which has just been restored.
  if (reloadsOnRestore()) reload();
}

void FM_ShellTab::storeSettings(VELK_DB_NODE *db) {
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Fini");
  ffStorePageLayout(treeWidget, db, settingsGroup.text());
}

void FM_ShellTab::addColumns() {}

void FM_ShellTab::openItem(FXFoldingItem *) {}

void FM_ShellTab::treeMenu(const FXEvent *) {}

long FM_ShellTab::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_ShellTab::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  openItem(static_cast<FXFoldingItem *>(ptr));
  return 1;
}

long FM_ShellTab::onTreeRightButtonPress(FXObject *, FXSelector, void *ptr) {
  treeMenu(static_cast<FXEvent *>(ptr));
  return 1;
}

void FM_ShellTab::bookOpened(BE_BOOK *) { tableChanged(0); }

void FM_ShellTab::bookClosing() { treeWidget->clearItems(); }

void FM_ShellTab::bookClosed() {}

void FM_ShellTab::spareEvent() {}

FF_App *FM_ShellTab::getFFApp() const { return dynamic_cast<FF_App *>(getApp()); }

BE_BOOK *FM_ShellTab::getOpenBook() const {
  FF_App *app = getFFApp();
  return app ? app->getBook() : nullptr;
}

void FM_ShellTab::runPopup(const FXEvent *event, std::initializer_list<FM_MenuEntry> entries) {
  ffRunPopup(this, this, event, entries);
}

FM_ShellTab::GroupStore FM_ShellTab::askAndAddGroup(BE_GROUP *group, const BE_GROUP *parent, int groupTable,
                                                    const char *titleKey) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  if (book == nullptr) return GroupStore::Cancelled;
  // The parent's id is taken before the dialog opens, so the parent record, which belongs to the
  // tree, is no longer needed if a reload frees it meanwhile.
  BE_Group_SetParentId(group, parent ? BE_Group_GetId(parent) : 0);
  // A refused add offers the dialog again with what was typed.
  const long answer =
      ffAddGroupUntilStored(app, this, book, groupTable, group, FF_N_("Unable to write object to database: %d"),
                            [&] { return ffDialogs().editGroup(app, this, FF_Tr(titleKey), groupTable, group); });
  if (answer == FF_VIEW_STORED) return GroupStore::Stored;
  // Keeping the input without having stored it is how a cancelled dialog comes back. Every
  // remaining answer counts as Failed, for which the caller still has to broadcast the table.
  return answer == FF_VIEW_STORE_KEEP_INPUT ? GroupStore::Cancelled : GroupStore::Failed;
}

void FM_ShellTab::addGroup(FF_GroupTree *tree, int groupTable, const char *titleKey) {
  be::GroupPtr group(BE_Group_new());
  const GroupStore result = askAndAddGroup(group.get(), tree->getFirstSelectedGroup(), groupTable, titleKey);
  if (result == GroupStore::Cancelled) return;
  if (result == GroupStore::Stored) {
    // Read while the holder still owns the group: release() on the next line hands it to the tree,
    // and from then on the row is looked up by id.
    const int id = (int)BE_Group_GetId(group.get());
    tree->addGroup(group.release());
    tree->makeGroupVisible(id);
    tree->deselectAll();
    if (FF_GroupTreeItem *item = tree->findGroupItemById(id)) {
      tree->selectItem(item, false);
      // Being current, and not just selected, is what carries the new group through the broadcast
      // below: fmRebuildGroupTab remembers the current group's id and shows that group again after
      // refilling the tree.
      tree->setCurrentItem(item, true);
    }
  }
  // Reached for Failed as well as Stored. The application cannot be null here, because both
  // results need an open book, and getOpenBook() obtains that through the application.
  getFFApp()->signalTableChanged(groupTable);
}

void FM_ShellTab::editGroup(FF_GroupTree *tree, int groupTable, const char *titleKey) {
  editGroup(tree->getFirstSelectedGroup(), groupTable, titleKey);
}

void FM_ShellTab::editGroup(const BE_GROUP *shown, int groupTable, const char *titleKey) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  if (book == nullptr || shown == nullptr) return;
  // The dialog edits a copy: a reload while it is open frees the tree's records.
  be::GroupPtr group(BE_Group_dup(shown));
  // Stored against the version shown: a group another program changed meanwhile is refused
  // in words and the input offered again.
  const long answer =
      ffEditStoredGroup(app, this, book, groupTable, group.get(), FF_N_("Unable to write object to database: %d"),
                        [&] { return ffDialogs().editGroup(app, this, FF_Tr(titleKey), groupTable, group.get()); });
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return;
  // The edited copy is dropped on return and the shown row is not touched, so the tree learns of
  // the new values through this broadcast.
  app->signalTableChanged(groupTable);
}

void FM_ShellTab::deleteRecord(int tableType, uint32_t id) {
  if (getOpenBook() != nullptr && id != 0) getFFApp()->askAndDeleteRecord(this, tableType, id);
}

void FM_ShellTab::deleteGroup(const BE_GROUP *group, int groupTable) {
  if (group != nullptr) deleteRecord(groupTable, BE_Group_GetId(group));
}

void FM_ShellTab::editAndStore(const std::function<bool()> &dialog, const std::function<int()> &store, int tableType,
                               const char *failedStep, bool adds) {
  // Wrapped around store so that each refused pass leaves its own log line, also when the user
  // corrects the input and a later pass succeeds.
  auto logged = [&] {
    const int rv = store();
    // failedStep serves as the format and needs one integer placeholder: "Unable to write object
    // to database: %d" with an rv of -3 logs "Unable to write object to database: -3".
    if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "%s", FXStringFormat(failedStep, rv).text());
    return rv;
  };
  const long answer = adds ? ffAddUntilStored(getFFApp(), this, failedStep, dialog, logged)
                           : ffEditAndStore(getFFApp(), this, failedStep, dialog, logged);
  if (answer != FF_VIEW_STORE_KEEP_INPUT) getFFApp()->signalTableChanged(tableType);
}
