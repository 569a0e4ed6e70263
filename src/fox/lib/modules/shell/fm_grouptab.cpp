/*
 * Handles groups itself through FM_ShellTab and objects through steps, a table of functions that
 * setGroupTree supplies for the tab's record type. Table changes, commands and the menu all use
 * steps or groupTree, both null until setGroupTree has run, so a derived tab must call it before
 * any of them arrives.
 */
#include <modules/shell/fm_grouptab.h>

#include <engine/lib/book/be_group.h>

#include <app/ff_app.h>
#include <views/ff_grouptree.h>

FF_IMPLEMENT_MESSAGES(FM_GroupTab, FM_ShellTab, FM_GROUPTAB_MESSAGES);

FM_GroupTab::FM_GroupTab(const FXString &name, FM_ShellPage *book, const FXString &settingsGroup,
                         const FM_GroupTabKind &kind)
    : FM_ShellTab(name, book, settingsGroup, false), kind(&kind) {}

void FM_GroupTab::tableChanged(int tableType) {
  if (tableType == 0 || tableType == kind->objectTable || tableType == kind->groupTable) steps->rebuild(this);
}

long FM_GroupTab::onCmdAddGroup(FXObject *, FXSelector, void *) {
  addGroup(groupTree, kind->groupTable, kind->addGroupTitle);
  return 1;
}

long FM_GroupTab::onCmdEditGroup(FXObject *, FXSelector, void *) {
  editGroup(groupTree, kind->groupTable, kind->editGroupTitle);
  return 1;
}

long FM_GroupTab::onCmdDeleteGroup(FXObject *, FXSelector, void *) {
  deleteGroup(groupTree->getCurrentGroup(), kind->groupTable);
  return 1;
}

long FM_GroupTab::onCmdAddObject(FXObject *, FXSelector, void *) {
  if (getOpenBook() == nullptr) return 1;
  const BE_GROUP *group = groupTree->getFirstSelectedGroup();
  steps->addObject(this, group ? BE_Group_GetId(group) : 0);
  return 1;
}

long FM_GroupTab::onCmdEditObject(FXObject *, FXSelector, void *) {
  // The object is the first selected one and not necessarily the current one; with no object
  // selected, editObject returns without a dialog.
  if (getOpenBook() != nullptr) steps->editObject(this);
  return 1;
}

long FM_GroupTab::onCmdDeleteObject(FXObject *, FXSelector, void *) {
  deleteRecord(kind->objectTable, steps->currentObjectId(this));
  return 1;
}

void FM_GroupTab::treeMenu(const FXEvent *event) {
  // Both checks look at the current row as the menu opens. Adding an object stays enabled without
  // a group, since group id 0 then puts it at the root.
  const bool haveGroup = groupTree->getCurrentGroup() != nullptr;
  const bool haveObject = steps->currentObjectId(this) != 0;
  runPopup(event, {{FF_N_("Add Group"), ID_ADD_GROUP, true},
                   {kind->addObject, ID_ADD_OBJECT, true},
                   {nullptr, 0, true},
                   {FF_N_("Edit Group"), ID_EDIT_GROUP, haveGroup},
                   {FF_N_("Delete Group"), ID_DELETE_GROUP, haveGroup},
                   {nullptr, 0, true},
                   {kind->editObject, ID_EDIT_OBJECT, haveObject},
                   {kind->deleteObject, ID_DELETE_OBJECT, haveObject}});
}
