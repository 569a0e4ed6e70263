// The counter type tree: label cells under their headers, headers of the caller's own, the
// column limit of 32, sorting by name only, grouping and the list modes.
#include <string>
#include <vector>

#include <views/ff_countertypetree.h>

#include "drawnrows.h"
#include "window_fixture.h"

namespace {

using foxtest::group;
using brindortest::LogCapture;
using foxtest::drawnRows;
using foxtest::firstCells;

// Feeds counter types to FF_CounterTypeTree and compares headers, drawn cells, row order and
// selection. counter() makes a record with no holder, and the tests pass it straight to the tree,
// which takes it over unless the mode asks for a copy. Columns are added first, then groups, then
// counters, since a counter looks for its group row when it is added. The rows are read back with
// drawnRows() for all cells or firstCells() for the first column, where two leading spaces mark a
// row below a group.
BE_COUNTER_TYPE *counter(uint32_t id, const char *name, uint32_t group = 0, const char *x = nullptr,
                         const char *y = nullptr, const char *z = nullptr, const char *description = nullptr) {
  BE_COUNTER_TYPE *ct = BE_CounterType_new();
  BE_CounterType_SetId(ct, id);
  BE_CounterType_SetGroupId(ct, group);
  BE_CounterType_SetName(ct, name);
  BE_CounterType_SetXLabel(ct, x);
  BE_CounterType_SetYLabel(ct, y);
  BE_CounterType_SetZLabel(ct, z);
  BE_CounterType_SetDescription(ct, description);
  return ct;
}

class CounterTypeTreeTest : public foxtest::WidgetWindowTest<FF_CounterTypeTree> {
protected:
  CounterTypeTreeTest() : WidgetWindowTest("counters", 700, 300, FOLDINGLIST_EXTENDEDSELECT) {}
};

TEST_F(CounterTypeTreeTest, LabelColumnsShowTheirLabelsUnderTheirHeaders) {
  tree_->addColumn(FF_CounterTypeTree::COLUMN_NAME, 100);
  tree_->addColumn(FF_CounterTypeTree::COLUMN_Z_LABEL, 80);
  // The overload with a caption replaces the standard header text, while the type still decides
  // which label the cells show.
  tree_->addColumn("Second quantity", FF_CounterTypeTree::COLUMN_Y_LABEL, 80);
  tree_->addColumn(FF_CounterTypeTree::COLUMN_DESCRIPTION, 80);
  tree_->addColumn(FF_CounterTypeTree::COLUMN_X_LABEL, 80);
  std::vector<std::string> headers;
  for (FXint i = 0; i < tree_->getNumHeaders(); i++) headers.push_back(tree_->getHeaderText(i).text());
  EXPECT_EQ((std::vector<std::string>{"Name", "Quantity 3", "Second quantity", "Description", "Quantity 1"}), headers);
  tree_->addCounterType(counter(1, "Power & Heat", 0, "kWh", "m\xc2\xb3", "<b>", "main\tmeter"), FALSE, 0);
  tree_->addCounterType(counter(2, "Water"), FALSE, 0);
  // Mark-up characters are escaped, and the tab inside "main meter" becomes a blank, because tabs
  // separate the cells. Labels that are null still yield their empty cells, so "Water" ends with
  // five tabs.
  EXPECT_EQ((std::vector<std::string>{"Power &amp; Heat\t&lt;b&gt;\tm\xc2\xb3\tmain meter\tkWh\t", "Water\t\t\t\t\t"}),
            drawnRows(tree_));
}

TEST_F(CounterTypeTreeTest, ColumnsBeyondTheThirtySecondAndUnknownTypesAreIgnored) {
  // Neither 6 nor 0 is a column type; both overloads must refuse such a number without adding a
  // header.
  tree_->addColumn(6, 50);
  tree_->addColumn("Six", 6, 50);
  tree_->addColumn(0, 50);
  EXPECT_EQ(0, tree_->getNumHeaders());
  // The 33rd call is dropped without an error. The overload without a caption then meets the same
  // limit, and the tree's own column count has to agree with the headers.
  for (int i = 0; i < 33; i++) tree_->addColumn("Own", FF_CounterTypeTree::COLUMN_NAME, 20);
  EXPECT_EQ(32, tree_->getNumHeaders());
  tree_->addColumn(FF_CounterTypeTree::COLUMN_NAME, 20);
  EXPECT_EQ(32, tree_->getColumns().count);
}

// A tree without window: the check comes before anything is drawn or appended.
class BareCounterTypeTree : public FF_CounterTypeTree {
public:
  BareCounterTypeTree() = default;
};

TEST(CounterTypeTreeDeathTest, AHeaderMustBeGiven) {
  // The pattern is the signature an assertion prints, with its parentheses and asterisk escaped
  // for the regular expression, so changing the parameters of addColumn() means changing it here
  // too.
  EXPECT_DEATH(BareCounterTypeTree().addColumn(nullptr, FF_CounterTypeTree::COLUMN_NAME, 20),
               "void FF_CounterTypeTree::addColumn\\(const char\\*, int, int\\)");
}

TEST_F(CounterTypeTreeTest, OnlyTheNameSortsAndCountersComeBeforeGroups) {
  tree_->addColumn(FF_CounterTypeTree::COLUMN_NAME, 100);
  tree_->addColumn(FF_CounterTypeTree::COLUMN_X_LABEL, 100);
  tree_->addGroup(group(5, "Flat"));
  LogCapture log;
  tree_->addCounterType(counter(1, "water", 0, "b"), FALSE, 0);
  tree_->addCounterType(counter(2, nullptr, 0, "a"), FALSE, 0);
  tree_->addCounterType(counter(3, "Gas", 5), FALSE, 0);
  // The TRUE sends this counter to the root although group 5 exists, and no message is logged for
  // it.
  tree_->addCounterType(counter(4, "Power", 5), TRUE, 0);
  // Group 8 does not exist, so "Oil" goes to the root with the one logged message. The last
  // argument turns on its colours, which the final check of this test reads.
  tree_->addCounterType(counter(5, "Oil", 8), FALSE, 1);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Info, "Group for counter type not found, reassigning to root"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Info, "reassigning to root"));
  EXPECT_EQ((std::vector<std::string>{"Flat", "  Gas", "water", "", "Power", "Oil"}), firstCells(tree_));

  tree_->sortByColumn(0, TRUE);
  // A missing name counts as empty and comes first going up. Going down reverses the whole order,
  // so the group then precedes the counters; "Gas" stays below "Flat" both times.
  EXPECT_EQ((std::vector<std::string>{"", "Oil", "Power", "water", "Flat", "  Gas"}), firstCells(tree_));
  tree_->sortByColumn(0, FALSE);
  EXPECT_EQ((std::vector<std::string>{"Flat", "  Gas", "water", "Power", "Oil", ""}), firstCells(tree_));
  tree_->sortByColumn(1, TRUE);
  // Column 1 exists but has no sort and logs an error; column 2 does not exist and is passed over
  // silently. Both leave the rows as they were.
  tree_->sortByColumn(2, TRUE);
  EXPECT_EQ((std::vector<std::string>{"Flat", "  Gas", "water", "Power", "Oil", ""}), firstCells(tree_));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Sort by column 1 (up) not implemented"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "not implemented"));
  EXPECT_TRUE(tree_->findCounterTypeItemById(5)->getUseColors());
}

TEST_F(CounterTypeTreeTest, LookUpsAndListModes) {
  tree_->addColumn(FF_CounterTypeTree::COLUMN_NAME, 100);
  tree_->addGroup(group(5, "Flat"));
  be::CounterTypeList2Ptr in(BE_CounterType_List2_new());
  be::CounterTypePtr mine(counter(1, "mine", 5));
  BE_CounterType_List2_PushBack(in.get(), mine.get());
  // Mode 1 stores a copy, so mine stays with its holder, and the FALSE lets the counter go under
  // its group.
  tree_->addCounterTypes(in.get(), 1, FALSE);
  // Without this, the next call in mode 0 would hand over mine as well, and both the tree and the
  // holder would own it.
  BE_CounterType_List2_Clear(in.get());
  BE_CounterType_List2_PushBack(in.get(), counter(2, "given", 5));
  // Mode 0 gives the listed record itself to the tree, and the TRUE puts it at the root in spite
  // of its group id 5.
  tree_->addCounterTypes(in.get(), 0, TRUE);
  EXPECT_EQ((std::vector<std::string>{"Flat", "  mine", "given"}), firstCells(tree_));
  EXPECT_EQ(nullptr, tree_->findCounterTypeItemByPtr(mine.get())) << "a copy went in";
  BE_COUNTER_TYPE *given = tree_->findCounterTypeItemById(2)->getCounterType();
  EXPECT_EQ(tree_->findCounterTypeItemById(2), tree_->findCounterTypeItemByPtr(given));

  tree_->setCurrentItem(tree_->findGroupItemById(5));
  EXPECT_EQ(nullptr, tree_->getCurrentCounterType());
  tree_->selectCounterTypeByPtr(given, TRUE);
  tree_->selectCounterType(1, TRUE);
  tree_->makeCounterTypeVisible(1);
  // "given" was selected first, but the look-up goes by tree order and finds counter 1 below
  // "Flat".
  EXPECT_EQ(1u, BE_CounterType_GetId(tree_->getFirstSelectedCounterType()));
  be::CounterTypeList2Ptr refs(BE_CounterType_List2_new());
  // Mode 2 lists the tree's own records with an added reference, which is why the last one is the
  // very pointer given.
  tree_->getSelectedCounterTypes(refs.get(), 2);
  ASSERT_EQ(2u, BE_CounterType_List2_GetSize(refs.get()));
  EXPECT_EQ(given, BE_CounterType_List2_GetBack(refs.get()));
  tree_->clearItems();
  // The references keep the records alive after the rows are gone.
  be::CounterTypePtr first(BE_CounterType_List2_GetFront(refs.get())), second(BE_CounterType_List2_GetBack(refs.get()));
  EXPECT_STREQ("mine", BE_CounterType_GetName(first.get()));
  EXPECT_STREQ("given", BE_CounterType_GetName(second.get()));
}

}  // namespace
