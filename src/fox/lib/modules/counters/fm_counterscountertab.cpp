#include <modules/counters/fm_counterscountertab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/counters/fm_counterspage.h>
#include <modules/shell/fm_shellrebuild.h>
#include <views/ff_countertypetree.h>

namespace {

struct CounterTabRows {
  using Tree = FF_CounterTypeTree;
  using Record = BE_COUNTER_TYPE;
  using ListPtr = be::CounterTypeListPtr;
  static constexpr int groupTable = BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP;
  static BE_COUNTER_TYPE_LIST *newList() { return BE_CounterType_List_new(); }
  static int read(BE_BOOK *book, const char *, BE_COUNTER_TYPE_LIST *list) {
    return BE_Book_ReadCounterTypeList(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, list);
  }
  static BE_COUNTER_TYPE *first(BE_COUNTER_TYPE_LIST *list) { return BE_CounterType_List_First(list); }
  static void take(BE_COUNTER_TYPE *ct) { BE_CounterType_List_Del(ct); }
  static uint32_t id(const BE_COUNTER_TYPE *ct) { return BE_CounterType_GetId(ct); }
  static BE_COUNTER_TYPE *current(Tree *tree) { return tree->getCurrentCounterType(); }
  static void add(Tree *tree, BE_COUNTER_TYPE *ct) { tree->addCounterType(ct, FALSE, 0); }
  static FXFoldingItem *find(Tree *tree, int id) { return tree->findCounterTypeItemById(id); }
};

constexpr int kColumns[] = {FF_CounterTypeTree::COLUMN_NAME, FF_CounterTypeTree::COLUMN_X_LABEL,
                            FF_CounterTypeTree::COLUMN_Y_LABEL, FF_CounterTypeTree::COLUMN_Z_LABEL};

}  // namespace

FXDEFMAP(FM_CountersCounterTab) FM_CountersCounterTabMap[] = {
    FXMAPFUNC(SEL_COMMAND, FM_CountersCounterTab::ID_ADD_GROUP, FM_CountersCounterTab::onCmdAddGroup),
    FXMAPFUNC(SEL_COMMAND, FM_CountersCounterTab::ID_EDIT_GROUP, FM_CountersCounterTab::onCmdEditGroup),
    FXMAPFUNC(SEL_COMMAND, FM_CountersCounterTab::ID_DELETE_GROUP, FM_CountersCounterTab::onCmdDeleteGroup),
    FXMAPFUNC(SEL_COMMAND, FM_CountersCounterTab::ID_ADD_COUNTER_TYPE, FM_CountersCounterTab::onCmdAddCounterType),
    FXMAPFUNC(SEL_COMMAND, FM_CountersCounterTab::ID_EDIT_COUNTER_TYPE, FM_CountersCounterTab::onCmdEditCounterType),
    FXMAPFUNC(SEL_COMMAND, FM_CountersCounterTab::ID_DELETE_COUNTER_TYPE,
              FM_CountersCounterTab::onCmdDeleteCounterType),
    FXMAPFUNC(SEL_CHANGED, FM_CountersCounterTab::ID_TREE, FM_CountersCounterTab::onTreeChanged),
    FXMAPFUNC(SEL_DOUBLECLICKED, FM_CountersCounterTab::ID_TREE, FM_CountersCounterTab::onTreeDoubleClicked),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, FM_CountersCounterTab::ID_TREE, FM_CountersCounterTab::onTreeRightButtonPress),
};

FXIMPLEMENT(FM_CountersCounterTab, FM_ShellTab, FM_CountersCounterTabMap, ARRAYNUMBER(FM_CountersCounterTabMap))

FM_CountersCounterTab::FM_CountersCounterTab(const FXString &name, FM_CountersPage *book)
    : FM_ShellTab(name, book, "countersTab", false) {
  tree = new FF_CounterTypeTree(this, this, ID_TREE, ffShellTreeOptions());
  setTree(tree);
}

void FM_CountersCounterTab::addColumns() {
  for (int type : kColumns) tree->addColumn(type, 100);
}

void FM_CountersCounterTab::tableChanged(int tableType) {
  if (tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_COUNTERTYPE || tableType == BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP)
    fmRebuildGroupTab<CounterTabRows>(getOpenBook(), tree);
}

long FM_CountersCounterTab::onCmdAddGroup(FXObject *, FXSelector, void *) {
  addGroup(tree, BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, FF_N_("Add Counter Group"));
  return 1;
}

long FM_CountersCounterTab::onCmdEditGroup(FXObject *, FXSelector, void *) {
  editGroup(tree, BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP, FF_N_("Edit Counter Group"));
  return 1;
}

long FM_CountersCounterTab::onCmdDeleteGroup(FXObject *, FXSelector, void *) {
  deleteGroup(tree->getCurrentGroup(), BE_BOOK_TABLE_TYPE_COUNTERTYPEGROUP);
  return 1;
}

long FM_CountersCounterTab::onCmdAddCounterType(FXObject *, FXSelector, void *) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  if (book == nullptr) return 1;
  be::CounterTypePtr ct(BE_CounterType_new());
  const BE_GROUP *group = tree->getFirstSelectedGroup();
  BE_CounterType_SetGroupId(ct.get(), group ? BE_Group_GetId(group) : 0);
  if (!ffDialogs().editCounterType(app, this, FF_Tr("Add Counter Type"), ct.get())) return 1;
  finishStore(BE_Book_AddCounterType(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, ct.get(), 1), BE_BOOK_TABLE_TYPE_COUNTERTYPE,
              FF_N_("Unable to add counter (%d)"));
  return 1;
}

long FM_CountersCounterTab::onCmdEditCounterType(FXObject *, FXSelector, void *) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  BE_COUNTER_TYPE *ct = tree->getFirstSelectedCounterType();
  if (book == nullptr || ct == nullptr) return 1;
  if (!ffDialogs().editCounterType(app, this, FF_Tr("Edit Counter Type"), ct)) return 1;
  finishStore(BE_Book_WriteCounterType(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, ct, 1), BE_BOOK_TABLE_TYPE_COUNTERTYPE,
              FF_N_("Unable to write counter back (%d)"));
  return 1;
}

long FM_CountersCounterTab::onCmdDeleteCounterType(FXObject *, FXSelector, void *) {
  if (const BE_COUNTER_TYPE *c = tree->getCurrentCounterType())
    deleteRecord(BE_BOOK_TABLE_TYPE_COUNTERTYPE, BE_CounterType_GetId(c));
  return 1;
}

long FM_CountersCounterTab::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_CountersCounterTab::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  auto *item = dynamic_cast<FF_CounterTypeTreeItem *>(static_cast<FXFoldingItem *>(ptr));
  if (item && item->isObjectItem() && item->getCounterType())
    static_cast<FM_CountersPage *>(getShellPage())->openValueTab(item->getCounterType());
  return 1;
}

long FM_CountersCounterTab::onTreeRightButtonPress(FXObject *, FXSelector, void *ptr) {
  const bool haveGroup = tree->getCurrentGroup() != nullptr;
  const bool haveCounter = tree->getCurrentCounterType() != nullptr;
  runPopup(static_cast<FXEvent *>(ptr), {{FF_N_("Add Group"), ID_ADD_GROUP, true},
                                         {FF_N_("Add Counter"), ID_ADD_COUNTER_TYPE, true},
                                         {nullptr, 0, true},
                                         {FF_N_("Edit Group"), ID_EDIT_GROUP, haveGroup},
                                         {FF_N_("Delete Group"), ID_DELETE_GROUP, haveGroup},
                                         {nullptr, 0, true},
                                         {FF_N_("Edit Counter"), ID_EDIT_COUNTER_TYPE, haveCounter},
                                         {FF_N_("Delete Counter"), ID_DELETE_COUNTER_TYPE, haveCounter}});
  return 1;
}
