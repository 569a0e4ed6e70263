#pragma once
// A closeable tab with the readings of one meter, each with its difference to the previous
// reading and its rates per day, month and year since then and since the first reading.
// It keeps a copy of the meter taken when it opened: the copy fixes the rows it shows, its
// title and its columns (one to three quantities). It reloads at once on a change of
// readings.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <modules/shell/fm_detailtab.h>

class FF_CounterValueTree;
class FM_CountersPage;

class FM_CountersValueTab : public FM_DetailTab {
  FXX_DECLARE(FM_CountersValueTab)
public:
  // ct must not be NULL; the tab keeps its own copy.
  FM_CountersValueTab(const BE_COUNTER_TYPE *ct, const FXString &name, FM_CountersPage *book);

  // The quantities a meter shows: 3 with a Z label, else 2 with a Y label, else 1.
  static int axisCountOf(const BE_COUNTER_TYPE *ct);
  // Sorts the readings by date and computes each one's differences and rates against the
  // previous reading and the first one.
  static void computeFigures(BE_COUNTER_VALUE_LIST *list);

  void reload() override;

  FF_CounterValueTree *getTree() const { return tree; }
  const BE_COUNTER_TYPE *getCounterType() const { return counterType.get(); }
  int getAxisCount() const { return axisCount; }

protected:
  void addColumns() override;
  void addRecords() override;

private:
  be::CounterTypePtr counterType;
  FF_CounterValueTree *tree = nullptr;
  int axisCount = 1;
};
