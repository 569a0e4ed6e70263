/*
 * Turns the commands of a detail tab into calls through steps, a pair of functions that
 * setDetailTree supplies for the tab's record type, so that nothing here depends on that type. A
 * derived tab must call setDetailTree before a command, menu or double click arrives, because
 * steps is null until then.
 */
#include <modules/shell/fm_detailtab.h>

FF_IMPLEMENT_MESSAGES(FM_DetailTab, FM_ShellTab, FM_DETAILTAB_MESSAGES);

FM_DetailTab::FM_DetailTab(const FXString &name, FM_ShellPage *book, const FXString &settingsGroup,
                           const FM_DetailTabKind &kind)
    : FM_ShellTab(name, book, settingsGroup, true), kind(&kind) {}

void FM_DetailTab::tableChanged(int tableType) {
  if (tableType == 0 || tableType == kind->recordTable || (kind->alsoTable != 0 && tableType == kind->alsoTable))
    reload();
}

void FM_DetailTab::addRecords() {}

long FM_DetailTab::onCmdAddRecord(FXObject *, FXSelector, void *) {
  if (getOpenBook() != nullptr) addRecords();
  return 1;
}

long FM_DetailTab::onCmdEditRecord(FXObject *, FXSelector, void *) {
  steps->editRecord(this, nullptr);
  return 1;
}

long FM_DetailTab::onCmdDeleteRecord(FXObject *, FXSelector, void *) {
  deleteRecord(kind->recordTable, steps->currentRecordId(this));
  return 1;
}

void FM_DetailTab::openItem(FXFoldingItem *item) {
  // A null item is dropped here because editRecord would take it to mean the current record and
  // open that one.
  if (item) steps->editRecord(this, item);
}

void FM_DetailTab::treeMenu(const FXEvent *event) {
  const bool haveRecord = steps->currentRecordId(this) != 0;
  runPopup(event, {{kind->addRecord, ID_ADD_RECORD, true},
                   {nullptr, 0, true},
                   {kind->editRecord, ID_EDIT_RECORD, haveRecord},
                   {kind->deleteRecord, ID_DELETE_RECORD, haveRecord}});
}
