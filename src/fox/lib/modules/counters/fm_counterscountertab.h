#pragma once
// The fixed tab of the counters module: the book's meter groups with their meters. A
// double click on a meter opens its readings; the pop-up menu adds and edits groups
// and meters. It rebuilds at once on a change of meters or meter groups, shown or not.
#include <modules/shell/fm_shelltab.h>

class FF_CounterTypeTree;
class FM_CountersPage;

class FM_CountersCounterTab : public FM_ShellTab {
  FXDECLARE(FM_CountersCounterTab)
protected:
  FM_CountersCounterTab() = default;

public:
  enum {
    ID_ADD_GROUP = FM_ShellTab::ID_FIRST_COMMAND,
    ID_EDIT_GROUP,
    ID_DELETE_GROUP,
    ID_ADD_COUNTER_TYPE,
    ID_EDIT_COUNTER_TYPE,
    ID_DELETE_COUNTER_TYPE,
    ID_LAST
  };
  static_assert(ID_ADD_GROUP == 55 && ID_DELETE_COUNTER_TYPE == 60, "command ids of the counter tab");

  FM_CountersCounterTab(const FXString &name, FM_CountersPage *book);

  void tableChanged(int tableType) override;

  FF_CounterTypeTree *getTree() const { return tree; }

  long onCmdAddGroup(FXObject *, FXSelector, void *);
  long onCmdEditGroup(FXObject *, FXSelector, void *);
  long onCmdDeleteGroup(FXObject *, FXSelector, void *);
  long onCmdAddCounterType(FXObject *, FXSelector, void *);
  long onCmdEditCounterType(FXObject *, FXSelector, void *);
  long onCmdDeleteCounterType(FXObject *, FXSelector, void *);
  long onTreeChanged(FXObject *, FXSelector, void *);
  long onTreeDoubleClicked(FXObject *, FXSelector, void *);
  long onTreeRightButtonPress(FXObject *, FXSelector, void *);

protected:
  void addColumns() override;

private:
  FF_CounterTypeTree *tree = nullptr;
};
