/*
 * Shows the readings of one counter type with figures derived from the readings before them. The
 * tab copies the counter type at construction and takes the id for each reload and each new
 * reading from that copy. A reload sorts the list it has read, computes the figures in place and
 * tells the tree which reading is the first. The number of axes, fixed at construction, selects
 * the columns from one table.
 */
#include <app/ff_text.h>
#include <modules/counters/fm_countersvaluetab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_counter_value_fns.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <modules/counters/fm_counterspage.h>
#include <modules/shell/fm_shellrebuild.h>
#include <views/ff_countervaluetree.h>

namespace {

struct ValueTabRows {
  // Every reading of the counter: no date bounds.
  static int readOfCounter(BE_BOOK *book, uint32_t counterId, BE_COUNTER_VALUE_LIST *list) {
    return BE_Book_ReadCounterValueListByDateAndType(book, counterId, nullptr, nullptr, list);
  }
  FM_DETAIL_ROWS(CounterValue, BE_COUNTER_VALUE, COUNTERVALUE, readOfCounter);
};

constexpr FM_DetailTabKind kCounterValueKind = {BE_BOOK_TABLE_TYPE_COUNTERVALUE,
                                                0,
                                                FF_N_("Add Value"),
                                                FF_N_("Edit Value"),
                                                FF_N_("Delete Value"),
                                                FF_N_("Unable to write counter value back (%d)")};

using T = FF_CounterValueTree;

// The value tab's columns, each shown from an axis count on.
struct CounterValueColumn {
  int type;
  int axes;
};

// Table order is column order. One axis gives the 10 columns marked 1, two axes add the 8 marked 2
// for 18, and three show all 26.
constexpr CounterValueColumn kCounterValueColumns[] = {
    {T::COLUMN_DATE, 1},
    {T::COLUMN_X_VALUE, 1},
    {T::COLUMN_Y_VALUE, 2},
    {T::COLUMN_Z_VALUE, 3},
    {T::COLUMN_DAYS_DIFFERENCE, 1},
    {T::COLUMN_X_DIFFERENCE, 1},
    {T::COLUMN_Y_DIFFERENCE, 2},
    {T::COLUMN_Z_DIFFERENCE, 3},
    {T::COLUMN_X_PER_DAY, 1},
    {T::COLUMN_X_PER_MONTH, 1},
    {T::COLUMN_X_PER_YEAR, 1},
    {T::COLUMN_Y_PER_DAY, 2},
    {T::COLUMN_Y_PER_MONTH, 2},
    {T::COLUMN_Y_PER_YEAR, 2},
    {T::COLUMN_Z_PER_DAY, 3},
    {T::COLUMN_Z_PER_MONTH, 3},
    {T::COLUMN_Z_PER_YEAR, 3},
    {T::COLUMN_TOTAL_X_PER_DAY, 1},
    {T::COLUMN_TOTAL_X_PER_MONTH, 1},
    {T::COLUMN_TOTAL_X_PER_YEAR, 1},
    {T::COLUMN_TOTAL_Y_PER_DAY, 2},
    {T::COLUMN_TOTAL_Y_PER_MONTH, 2},
    {T::COLUMN_TOTAL_Y_PER_YEAR, 2},
    {T::COLUMN_TOTAL_Z_PER_DAY, 3},
    {T::COLUMN_TOTAL_Z_PER_MONTH, 3},
    {T::COLUMN_TOTAL_Z_PER_YEAR, 3},
};

}  // namespace

FXIMPLEMENT(FM_CountersValueTab, FM_DetailTab, nullptr, 0)

FM_CountersValueTab::FM_CountersValueTab(const BE_COUNTER_TYPE *ct, const FXString &name, FM_CountersPage *book)
    : FM_DetailTab(name, book, "valueTab" + name, kCounterValueKind),
      counterType(BE_CounterType_dup(ct)),
      axisCount(axisCountOf(ct)) {
  tree = new FF_CounterValueTree(this, this, ID_TREE, ffShellTreeOptions());
  setDetailTree<ValueTabRows>(tree);
}

int FM_CountersValueTab::axisCountOf(const BE_COUNTER_TYPE *ct) {
  // The Z label is tested first and alone decides for three, so a meter with a Z label but no Y
  // label still gets the Y columns.
  if (ffHasText(BE_CounterType_GetZLabel(ct))) return 3;
  return ffHasText(BE_CounterType_GetYLabel(ct)) ? 2 : 1;
}

void FM_CountersValueTab::computeFigures(BE_COUNTER_VALUE_LIST *list) {
  BE_CounterValue_List_SortByDate(list, 1);
  const BE_COUNTER_VALUE *first = nullptr;
  const BE_COUNTER_VALUE *previous = nullptr;
  for (BE_COUNTER_VALUE *cv = BE_CounterValue_List_First(list); cv; cv = BE_CounterValue_List_Next(cv)) {
    // first is set only at the end of the first pass, so the first reading is compared with
    // nothing. With sorted readings A, B, C, B is measured against A both times, and C against A
    // for the totals and against B for the differences.
    if (first) BE_CounterValues_CalculateTotalValues(cv, first);
    if (previous) BE_CounterValues_CalculateDiffValues(cv, previous);
    previous = cv;
    if (first == nullptr) first = cv;
  }
}

void FM_CountersValueTab::addColumns() {
  for (const CounterValueColumn &c : kCounterValueColumns)
    if (c.axes <= axisCount) tree->addColumn(c.type, 100);
  // The headers are words ("Quantity 1 per Month since First"): a column is as wide as its header.
  FXHeader *header = tree->getHeader();
  // Columns only grow: at a width of 100, a header text of 150 pixels gives 166, while one of 80
  // gives 96 and leaves 100.
  for (FXint i = 0; i < header->getNumItems(); i++)
    header->setItemSize(i, FXMAX(header->getItemSize(i), header->getFont()->getTextWidth(header->getItemText(i)) + 16));
}

void FM_CountersValueTab::reload() {
  fmReloadDetailTab<ValueTabRows>(getOpenBook(), tree, BE_CounterType_GetId(counterType.get()),
                                  [this](BE_COUNTER_VALUE_LIST *list) {
                                    // The sort inside computeFigures decides which reading comes
                                    // first, so the id is read after it; an empty list yields id
                                    // 0.
                                    computeFigures(list);
                                    const BE_COUNTER_VALUE *first = BE_CounterValue_List_First(list);
                                    tree->setFirstReadingId(first ? BE_CounterValue_GetId(first) : 0);
                                  });
}

void FM_CountersValueTab::addRecords() {
  be::CounterValuePtr tmpl(BE_CounterValue_new());
  BE_CounterValue_SetCounterId(tmpl.get(), BE_CounterType_GetId(counterType.get()));
  if (ffDialogs().editCounterValues(getFFApp(), this, addTitle(), tmpl.get()))
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Added value(s)");
}
