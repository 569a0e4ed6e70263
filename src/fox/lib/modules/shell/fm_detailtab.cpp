#include <modules/shell/fm_detailtab.h>

FXDEFMAP(FM_DetailTab) FM_DetailTabMap[] = {
    FXMAPFUNC(SEL_COMMAND, FM_DetailTab::ID_ADD_RECORD, FM_DetailTab::onCmdAddRecord),
    FXMAPFUNC(SEL_COMMAND, FM_DetailTab::ID_EDIT_RECORD, FM_DetailTab::onCmdEditRecord),
    FXMAPFUNC(SEL_COMMAND, FM_DetailTab::ID_DELETE_RECORD, FM_DetailTab::onCmdDeleteRecord),
    FXMAPFUNC(SEL_CHANGED, FM_DetailTab::ID_TREE, FM_DetailTab::onTreeChanged),
    FXMAPFUNC(SEL_DOUBLECLICKED, FM_DetailTab::ID_TREE, FM_DetailTab::onTreeDoubleClicked),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, FM_DetailTab::ID_TREE, FM_DetailTab::onTreeRightButtonPress),
};

FXIMPLEMENT(FM_DetailTab, FM_ShellTab, FM_DetailTabMap, ARRAYNUMBER(FM_DetailTabMap))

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

long FM_DetailTab::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_DetailTab::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  if (auto *item = static_cast<FXFoldingItem *>(ptr)) steps->editRecord(this, item);
  return 1;
}

long FM_DetailTab::onTreeRightButtonPress(FXObject *, FXSelector, void *ptr) {
  const bool haveRecord = steps->currentRecordId(this) != 0;
  runPopup(static_cast<FXEvent *>(ptr), {{kind->addRecord, ID_ADD_RECORD, true},
                                         {nullptr, 0, true},
                                         {kind->editRecord, ID_EDIT_RECORD, haveRecord},
                                         {kind->deleteRecord, ID_DELETE_RECORD, haveRecord}});
  return 1;
}
