/*
 * Lists counter types under their groups by giving the generic group tab a tree, a row adapter and
 * a table of ids and texts. The constructor builds the tree and registers it with setGroupTree;
 * addColumns and openItem then work on that tree and its rows. Opening a row leads through the
 * shell page to the readings tab of its counter type.
 */
#include <modules/counters/fm_counterscountertab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>

#include <modules/counters/fm_counterspage.h>
#include <modules/shell/fm_shellrebuild.h>
#include <views/ff_countertypetree.h>

namespace {

struct CounterTabRows {
  FM_GROUP_ROWS(CounterType, BE_COUNTER_TYPE, COUNTERTYPE);
  static BE_COUNTER_TYPE *newRecord() { return BE_CounterType_new(); }
};

// Filled by position: the table of the counter types, then that of their groups, then the texts;
// the two error texts each take one integer.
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
  // Group rows and rows without a counter type open nothing. The static_cast requires that the
  // book given to the constructor is an FM_CountersPage.
  if (item && item->isObjectItem() && item->getCounterType())
    static_cast<FM_CountersPage *>(getShellPage())->openValueTab(item->getCounterType());
}
