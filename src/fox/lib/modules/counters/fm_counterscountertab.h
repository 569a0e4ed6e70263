#pragma once
// The fixed tab of the counters module: the book's meter groups with their meters. A
// double click on a meter opens its readings; the pop-up menu adds and edits groups
// and meters. It rebuilds at once on a change of meters or meter groups, shown or not.
#include <widgora/foxclass.h>

#include <modules/shell/fm_grouptab.h>

class FF_CounterTypeTree;
class FM_ShellPage;

class FM_CountersCounterTab : public FM_GroupTab {
  FXX_DECLARE(FM_CountersCounterTab)
public:
  FM_CountersCounterTab(const FXString &name, FM_ShellPage *book);

  FF_CounterTypeTree *getTree() const { return tree; }

protected:
  void addColumns() override;
  void openItem(FXFoldingItem *item) override;

private:
  FF_CounterTypeTree *tree = nullptr;
};
