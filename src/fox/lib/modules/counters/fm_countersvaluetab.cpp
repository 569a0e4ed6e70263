#include <modules/counters/fm_countersvaluetab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_counter_value_fns.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/counters/fm_counterspage.h>
#include <modules/shell/fm_shellrebuild.h>
#include <views/ff_countervaluetree.h>

namespace {

struct ValueTabRows {
  using Tree = FF_CounterValueTree;
  using Record = BE_COUNTER_VALUE;
  using ListPtr = be::CounterValueListPtr;
  static BE_COUNTER_VALUE_LIST *newList() { return BE_CounterValue_List_new(); }
  static int read(BE_BOOK *book, const char *query, BE_COUNTER_VALUE_LIST *list) {
    return BE_Book_QueryCounterValueList(book, BE_BOOK_TABLE_TYPE_COUNTERVALUE, 0, query, list);
  }
  static BE_COUNTER_VALUE *first(BE_COUNTER_VALUE_LIST *list) { return BE_CounterValue_List_First(list); }
  static void take(BE_COUNTER_VALUE *cv) { BE_CounterValue_List_Del(cv); }
  static uint32_t id(const BE_COUNTER_VALUE *cv) { return BE_CounterValue_GetId(cv); }
  static BE_COUNTER_VALUE *current(Tree *tree) { return tree->getCurrentCounterValue(); }
  static void add(Tree *tree, BE_COUNTER_VALUE *cv) { tree->addCounterValue(cv, 0); }
  static FXFoldingItem *find(Tree *tree, int id) { return tree->findCounterValueItemById(id); }
};

using T = FF_CounterValueTree;

// The value tab's columns, each shown from an axis count on.
struct ValueColumn {
  int type;
  int axes;
};

constexpr ValueColumn kColumns[] = {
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

bool hasText(const char *s) { return s && *s; }

}  // namespace

FXDEFMAP(FM_CountersValueTab) FM_CountersValueTabMap[] = {
    FXMAPFUNC(SEL_COMMAND, FM_CountersValueTab::ID_ADD_VALUE, FM_CountersValueTab::onCmdAddValue),
    FXMAPFUNC(SEL_COMMAND, FM_CountersValueTab::ID_EDIT_VALUE, FM_CountersValueTab::onCmdEditValue),
    FXMAPFUNC(SEL_COMMAND, FM_CountersValueTab::ID_DELETE_VALUE, FM_CountersValueTab::onCmdDeleteValue),
    FXMAPFUNC(SEL_CHANGED, FM_CountersValueTab::ID_TREE, FM_CountersValueTab::onTreeChanged),
    FXMAPFUNC(SEL_DOUBLECLICKED, FM_CountersValueTab::ID_TREE, FM_CountersValueTab::onTreeDoubleClicked),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, FM_CountersValueTab::ID_TREE, FM_CountersValueTab::onTreeRightButtonPress),
};

FXIMPLEMENT(FM_CountersValueTab, FM_ShellTab, FM_CountersValueTabMap, ARRAYNUMBER(FM_CountersValueTabMap))

FM_CountersValueTab::FM_CountersValueTab(const BE_COUNTER_TYPE *ct, const FXString &name, FM_CountersPage *book)
    : FM_ShellTab(name, book, "valueTab" + name, true),
      counterType(BE_CounterType_dup(ct)),
      axisCount(axisCountOf(ct)) {
  tree = new FF_CounterValueTree(this, this, ID_TREE, ffShellTreeOptions());
  setTree(tree);
}

int FM_CountersValueTab::axisCountOf(const BE_COUNTER_TYPE *ct) {
  if (hasText(BE_CounterType_GetZLabel(ct))) return 3;
  return hasText(BE_CounterType_GetYLabel(ct)) ? 2 : 1;
}

void FM_CountersValueTab::computeFigures(BE_COUNTER_VALUE_LIST *list) {
  BE_CounterValue_List_SortByDate(list, 1);
  const BE_COUNTER_VALUE *first = nullptr;
  const BE_COUNTER_VALUE *previous = nullptr;
  for (BE_COUNTER_VALUE *cv = BE_CounterValue_List_First(list); cv; cv = BE_CounterValue_List_Next(cv)) {
    if (first) BE_CounterValues_CalculateTotalValues(cv, first);
    if (previous) BE_CounterValues_CalculateDiffValues(cv, previous);
    previous = cv;
    if (first == nullptr) first = cv;
  }
}

void FM_CountersValueTab::addColumns() {
  for (const ValueColumn &c : kColumns)
    if (c.axes <= axisCount) tree->addColumn(c.type, 100);
  // The headers are words ("Quantity 1 per Month since First"): a column is as wide as its header.
  FXHeader *header = tree->getHeader();
  for (FXint i = 0; i < header->getNumItems(); i++)
    header->setItemSize(i, FXMAX(header->getItemSize(i), header->getFont()->getTextWidth(header->getItemText(i)) + 16));
}

void FM_CountersValueTab::tableChanged(int tableType) {
  if (tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_COUNTERVALUE) reload();
}

void FM_CountersValueTab::reload() {
  FXString query;
  query.format("$counterId==%lld", (long long)BE_CounterType_GetId(counterType.get()));
  fmReloadDetailTab<ValueTabRows>(getOpenBook(), tree, query.text(), computeFigures);
}

long FM_CountersValueTab::onCmdAddValue(FXObject *, FXSelector, void *) {
  if (getOpenBook() == nullptr) return 1;
  be::CounterValuePtr tmpl(BE_CounterValue_new());
  BE_CounterValue_SetCounterId(tmpl.get(), BE_CounterType_GetId(counterType.get()));
  if (ffDialogs().editCounterValues(getFFApp(), this, FF_Tr("Add Value"), tmpl.get()))
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Added value(s)");
  return 1;
}

void FM_CountersValueTab::editValue(BE_COUNTER_VALUE *cv) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  if (book == nullptr || cv == nullptr) return;
  if (!ffDialogs().editCounterValue(app, this, FF_Tr("Edit Value"), cv)) return;
  finishStore(BE_Book_WriteCounterValue(book, BE_BOOK_TABLE_TYPE_COUNTERVALUE, cv, 1), BE_BOOK_TABLE_TYPE_COUNTERVALUE,
              FF_N_("Unable to write counter value back (%d)"));
}

long FM_CountersValueTab::onCmdEditValue(FXObject *, FXSelector, void *) {
  editValue(tree->getCurrentCounterValue());
  return 1;
}

long FM_CountersValueTab::onCmdDeleteValue(FXObject *, FXSelector, void *) {
  if (const BE_COUNTER_VALUE *v = tree->getCurrentCounterValue())
    deleteRecord(BE_BOOK_TABLE_TYPE_COUNTERVALUE, BE_CounterValue_GetId(v));
  return 1;
}

long FM_CountersValueTab::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_CountersValueTab::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  auto *item = dynamic_cast<FF_CounterValueTreeItem *>(static_cast<FXFoldingItem *>(ptr));
  if (item && item->isObjectItem()) editValue(item->getCounterValue());
  return 1;
}

long FM_CountersValueTab::onTreeRightButtonPress(FXObject *, FXSelector, void *ptr) {
  const bool haveValue = tree->getCurrentCounterValue() != nullptr;
  runPopup(static_cast<FXEvent *>(ptr), {{FF_N_("Add Value"), ID_ADD_VALUE, true},
                                         {nullptr, 0, true},
                                         {FF_N_("Edit Value"), ID_EDIT_VALUE, haveValue},
                                         {FF_N_("Delete Value"), ID_DELETE_VALUE, haveValue}});
  return 1;
}
