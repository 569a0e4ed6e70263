#pragma once
// A closeable tab with the readings of one meter, each with its difference to the previous
// reading and its rates per day, month and year since then and since the first reading.
// It keeps a copy of the meter taken when it opened: the copy fixes the rows it shows, its
// title and its columns (one to three quantities). It reloads at once on a change of
// readings.
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <modules/shell/fm_shelltab.h>

class FF_CounterValueTree;
class FM_CountersPage;

class FM_CountersValueTab : public FM_ShellTab {
  FXDECLARE(FM_CountersValueTab)
protected:
  FM_CountersValueTab() = default;

public:
  enum { ID_ADD_VALUE = FM_ShellTab::ID_FIRST_COMMAND, ID_EDIT_VALUE, ID_DELETE_VALUE, ID_LAST };
  static_assert(ID_ADD_VALUE == 55 && ID_DELETE_VALUE == 57, "command ids of the value tab");

  // ct must not be NULL; the tab keeps its own copy.
  FM_CountersValueTab(const BE_COUNTER_TYPE *ct, const FXString &name, FM_CountersPage *book);

  // The quantities a meter shows: 3 with a Z label, else 2 with a Y label, else 1.
  static int axisCountOf(const BE_COUNTER_TYPE *ct);
  // Sorts the readings by date and computes each one's differences and rates against the
  // previous reading and the first one.
  static void computeFigures(BE_COUNTER_VALUE_LIST *list);

  void tableChanged(int tableType) override;
  void reload() override;

  FF_CounterValueTree *getTree() const { return tree; }
  const BE_COUNTER_TYPE *getCounterType() const { return counterType.get(); }
  int getAxisCount() const { return axisCount; }

  long onCmdAddValue(FXObject *, FXSelector, void *);
  long onCmdEditValue(FXObject *, FXSelector, void *);
  long onCmdDeleteValue(FXObject *, FXSelector, void *);
  long onTreeChanged(FXObject *, FXSelector, void *);
  long onTreeDoubleClicked(FXObject *, FXSelector, void *);
  long onTreeRightButtonPress(FXObject *, FXSelector, void *);

protected:
  void addColumns() override;
  bool reloadsOnRestore() const override { return true; }

private:
  void editValue(BE_COUNTER_VALUE *cv);

  be::CounterTypePtr counterType;
  FF_CounterValueTree *tree = nullptr;
  int axisCount = 1;
};
