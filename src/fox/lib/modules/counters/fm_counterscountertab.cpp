#include <modules/counters/fm_counterscountertab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>

#include <modules/counters/fm_counterspage.h>
#include <modules/shell/fm_shellrebuild.h>
#include <views/ff_countertypetree.h>

namespace {

struct CounterTabRows {
  using Tree = FF_CounterTypeTree;
  using Record = BE_COUNTER_TYPE;
  using Ptr = be::CounterTypePtr;
  using ListPtr = be::CounterTypeListPtr;
  static constexpr int groupTable = BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP;
  static constexpr auto setGroupId = BE_CounterType_SetGroupId;
  static constexpr auto dialog = &FF_DialogEntries::editCounterType;
  static BE_COUNTER_TYPE_LIST *newList() { return BE_CounterType_List_new(); }
  static int read(BE_BOOK *book, const char *, BE_COUNTER_TYPE_LIST *list) {
    return BE_Book_ReadCounterTypeList(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, list);
  }
  static BE_COUNTER_TYPE *first(BE_COUNTER_TYPE_LIST *list) { return BE_CounterType_List_First(list); }
  static void take(BE_COUNTER_TYPE *ct) { BE_CounterType_List_Del(ct); }
  static uint32_t id(const BE_COUNTER_TYPE *ct) { return BE_CounterType_GetId(ct); }
  static BE_COUNTER_TYPE *current(Tree *tree) { return tree->getCurrentCounterType(); }
  static BE_COUNTER_TYPE *firstSelected(Tree *tree) { return tree->getFirstSelectedCounterType(); }
  static void add(Tree *tree, BE_COUNTER_TYPE *ct) { tree->addCounterType(ct, FALSE, 0); }
  static FXFoldingItem *find(Tree *tree, int id) { return tree->findCounterTypeItemById(id); }
  static BE_COUNTER_TYPE *newRecord() { return BE_CounterType_new(); }
  static int store(BE_BOOK *book, BE_COUNTER_TYPE *ct) {
    return BE_Book_AddCounterType(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, ct, 1);
  }
  static int write(BE_BOOK *book, BE_COUNTER_TYPE *ct) {
    return BE_Book_WriteCounterType(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, ct, 1);
  }
};

constexpr FM_GroupTabKind kKind = {BE_BOOK_TABLE_TYPE_COUNTERTYPE,
                                   BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP,
                                   FF_N_("Add Counter Group"),
                                   FF_N_("Edit Counter Group"),
                                   FF_N_("Add Counter"),
                                   FF_N_("Edit Counter"),
                                   FF_N_("Delete Counter"),
                                   FF_N_("Add Counter Type"),
                                   FF_N_("Edit Counter Type"),
                                   FF_N_("Unable to add counter (%d)"),
                                   FF_N_("Unable to write counter back (%d)")};

constexpr int kColumns[] = {FF_CounterTypeTree::COLUMN_NAME, FF_CounterTypeTree::COLUMN_X_LABEL,
                            FF_CounterTypeTree::COLUMN_Y_LABEL, FF_CounterTypeTree::COLUMN_Z_LABEL};

}  // namespace

FXIMPLEMENT(FM_CountersCounterTab, FM_GroupTab, nullptr, 0)

FM_CountersCounterTab::FM_CountersCounterTab(const FXString &name, FM_ShellPage *book)
    : FM_GroupTab(name, book, "countersTab", kKind) {
  tree = new FF_CounterTypeTree(this, this, ID_TREE, ffShellTreeOptions());
  setGroupTree<CounterTabRows>(tree);
}

void FM_CountersCounterTab::addColumns() {
  for (int type : kColumns) tree->addColumn(type, 100);
}

void FM_CountersCounterTab::openItem(FXFoldingItem *folding) {
  auto *item = dynamic_cast<FF_CounterTypeTreeItem *>(folding);
  if (item && item->isObjectItem() && item->getCounterType())
    static_cast<FM_CountersPage *>(getShellPage())->openValueTab(item->getCounterType());
}
