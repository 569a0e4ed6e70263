// The counter value tree: the cells of a series of readings with the differences, rates and
// totals the owner computes (empty for a reading without predecessor and for the differences
// of a reading of the same day), the column limit of 32 and the sorts per column.
#include <string>
#include <vector>

#include <engine/lib/book/be_counter_value_fns.h>

#include <views/ff_countervaluetree.h>

#include "drawnrows.h"
#include "window_fixture.h"

namespace {

using brindortest::LogCapture;
using foxtest::drawnRows;
using foxtest::firstCells;
using CV = FF_CounterValueTree;

struct Reading {
  uint32_t id;
  const char *date;
  const char *x;
  const char *y;
  const char *note = nullptr;
};

// The readings with their figures computed as the counters page does: sorted by date, each
// against the one before and against the first.
be::CounterValueListPtr series(std::initializer_list<Reading> readings) {
  be::CounterValueListPtr list(BE_CounterValue_List_new());
  for (const Reading &r : readings) {
    BE_COUNTER_VALUE *cv = BE_CounterValue_new();
    BE_CounterValue_SetId(cv, r.id);
    BE_CounterValue_SetDate(cv, r.date ? brindortest::date(r.date).get() : nullptr);
    BE_CounterValue_SetValueX(cv, brindortest::value(r.x).get());
    BE_CounterValue_SetValueY(cv, brindortest::value(r.y).get());
    BE_CounterValue_SetValueZ(cv, nullptr);
    BE_CounterValue_SetNote(cv, r.note);
    BE_CounterValue_List_Add(cv, list.get());
  }
  BE_CounterValue_List_CalculateTotalValues(list.get());
  BE_CounterValue_List_CalculateDiffValues(list.get());
  return list;
}

class CounterValueTreeTest : public foxtest::WidgetWindowTest<FF_CounterValueTree> {
protected:
  CounterValueTreeTest() : WidgetWindowTest("readings", 900, 300) {}
  // Moves the readings of list into the tree (mode 0), in list order.
  void add(be::CounterValueListPtr list) {
    while (BE_COUNTER_VALUE *cv = BE_CounterValue_List_First(list.get())) {
      BE_CounterValue_List_Del(cv);
      tree_->addCounterValue(cv, 0);
    }
  }
};

TEST_F(CounterValueTreeTest, ReadingsShowTheirFiguresAndAFirstReadingNone) {
  for (int type :
       {CV::COLUMN_DATE, CV::COLUMN_X_VALUE, CV::COLUMN_Z_VALUE, CV::COLUMN_NOTE, CV::COLUMN_DAYS_DIFFERENCE,
        CV::COLUMN_X_DIFFERENCE, CV::COLUMN_X_PER_DAY, CV::COLUMN_X_PER_MONTH, CV::COLUMN_X_PER_YEAR,
        CV::COLUMN_TOTAL_X_PER_DAY, CV::COLUMN_TOTAL_X_PER_MONTH, CV::COLUMN_TOTAL_X_PER_YEAR, CV::COLUMN_Y_DIFFERENCE})
    tree_->addColumn(type, 60);
  EXPECT_EQ("Quantity 1 per Year since First", std::string(tree_->getHeaderText(11).text()));
  tree_->setFirstReadingId(1);
  add(series({{1, "20260101", "100", "10", "start & <go>"},
              {2, "20260131", "130", "13"},
              {3, "20260131", "131", "13"},
              {4, "20260302", "190", "13", "tab\there"}}));
  const std::vector<std::string> expected = {
      // The first reading: no figure since a reading before, not even the days.
      "2026/01/01\t<right>100.00</right>\t\tstart &amp; &lt;go&gt;\t\t\t\t\t\t\t\t\t\t",
      "2026/01/31\t<right>130.00</right>\t\t\t<right>30</right>\t<right>30.00</right>\t<right>1.00</right>\t"
      "<right>30.00</right>\t<right>365.00</right>\t<right>1.00</right>\t<right>30.00</right>\t<right>365.00</right>\t"
      "<right>3.00</right>\t",
      // The same day as the reading before: no differences or rates, but totals since the first.
      "2026/01/31\t<right>131.00</right>\t\t\t<right>0</right>\t\t\t\t\t<right>1.03</right>\t<right>31.00</right>\t"
      "<right>377.17</right>\t\t",
      "2026/03/02\t<right>190.00</right>\t\ttab here\t<right>30</right>\t<right>59.00</right>\t<right>1.97</right>\t"
      "<right>59.00</right>\t<right>717.83</right>\t<right>1.50</right>\t<right>45.00</right>\t<right>547.50</right>\t"
      "<right>0.00</right>\t",
  };
  EXPECT_EQ(expected, drawnRows(tree_));
  // Each row is as high as its cells measured as mark-up, without measuring them.
  for (FXFoldingItem *i = tree_->getFirstItem(); i; i = i->getNext()) {
    auto *row = static_cast<FF_CounterValueTreeItem *>(i);
    FXXHtmlTreeItem measured(row->getItemText(tree_));
    EXPECT_EQ(measured.getHeight(tree_), row->getHeight(tree_));
  }
}

TEST_F(CounterValueTreeTest, AllTypesCanBeAddedButOnlyThirtyTwoColumns) {
  tree_->addColumn(28, 50);
  tree_->addColumn("Own", 0, 50);
  EXPECT_EQ(0, tree_->getNumHeaders());
  for (int type = CV::COLUMN_DATE; type < CV::COLUMN_TYPE_COUNT; type++) tree_->addColumn(type, 20);
  EXPECT_EQ(27, tree_->getNumHeaders());
  for (int i = 0; i < 6; i++) tree_->addColumn("Own", CV::COLUMN_NOTE, 20);
  EXPECT_EQ(32, tree_->getNumHeaders());
  EXPECT_EQ("Own", std::string(tree_->getHeaderText(31).text()));
}

TEST_F(CounterValueTreeTest, ColumnsSortByDateNumbersAndDifferences) {
  for (int type : {CV::COLUMN_NOTE, CV::COLUMN_DATE, CV::COLUMN_X_VALUE, CV::COLUMN_DAYS_DIFFERENCE,
                   CV::COLUMN_X_DIFFERENCE, CV::COLUMN_X_PER_DAY, CV::COLUMN_TOTAL_Z_PER_YEAR})
    tree_->addColumn(type, 60);
  add(series({{1, "20260101", "100", nullptr, "first"},
              {2, "20260111", "90", nullptr, "second"},
              {3, "20260411", "150", nullptr, "third"},
              {4, "20260412", nullptr, nullptr, "no x"}}));
  const struct {
    FXint col;
    FXbool up;
    std::vector<std::string> order;
  } cases[] = {
      {1, FALSE, {"no x", "third", "second", "first"}},
      {1, TRUE, {"first", "second", "third", "no x"}},
      // An unset X-Value before every set one.
      {2, TRUE, {"no x", "second", "first", "third"}},
      {3, TRUE, {"first", "no x", "second", "third"}},
      // A difference not computed (the first reading, one without X) before every computed one.
      {4, TRUE, {"first", "no x", "second", "third"}},
      {4, FALSE, {"third", "second", "first", "no x"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + (c.up ? " up" : " down"));
    tree_->sortByColumn(c.col, c.up);
    EXPECT_EQ(c.order, firstCells(tree_));
  }
  EXPECT_EQ("no x\t2026/04/12\t\t<right>1</right>\t\t\t\t", std::string(drawnRows(tree_).back()));
  LogCapture log;
  for (FXint col : {0, 5, 6, 7}) tree_->sortByColumn(col, TRUE);
  EXPECT_EQ((std::vector<std::string>{"third", "second", "first", "no x"}), firstCells(tree_));
  for (FXint col : {0, 5, 6})
    EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Sort by column " + std::to_string(col) + " (up) not implemented"));
  EXPECT_EQ(3, log.count(VELK_LoggerLevel_Error, "not implemented"));
}

TEST_F(CounterValueTreeTest, LookUpsAndCopiesThatOutliveAClear) {
  tree_->addColumn(CV::COLUMN_NOTE, 60);
  be::CounterValueListPtr list = series({{1, "20260101", "1", nullptr, "a"}, {2, "20260102", "2", nullptr, "b"}});
  be::CounterValueList2Ptr in(BE_CounterValue_List2_new());
  for (BE_COUNTER_VALUE *cv = BE_CounterValue_List_First(list.get()); cv; cv = BE_CounterValue_List_Next(cv))
    BE_CounterValue_List2_PushBack(in.get(), cv);
  tree_->addCounterValues(in.get(), 1);
  tree_->addCounterValue(BE_CounterValue_dup(BE_CounterValue_List_First(list.get())), 2);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), firstCells(tree_));
  EXPECT_TRUE(tree_->findCounterValueItemById(1)->getParent() == nullptr);
  EXPECT_EQ(nullptr, tree_->findCounterValueItemByPtr(BE_CounterValue_List_First(list.get())));

  tree_->setCurrentItem(tree_->findCounterValueItemById(2));
  EXPECT_EQ(2u, BE_CounterValue_GetId(tree_->getCurrentCounterValue()));
  tree_->selectCounterValue(2, TRUE);
  tree_->selectCounterValueByPtr(tree_->findCounterValueItemById(1)->getCounterValue(), TRUE);
  tree_->makeCounterValueVisible(2);
  EXPECT_EQ(1u, BE_CounterValue_GetId(tree_->getFirstSelectedCounterValue()));
  be::CounterValueList2Ptr out(BE_CounterValue_List2_new());
  tree_->getSelectedCounterValues(out.get(), 1);
  tree_->clearItems();
  be::CounterValuePtr first(BE_CounterValue_List2_GetFront(out.get())), last(BE_CounterValue_List2_GetBack(out.get()));
  EXPECT_STREQ("a", BE_CounterValue_GetNote(first.get()));
  EXPECT_STREQ("b", BE_CounterValue_GetNote(last.get()));
  EXPECT_EQ(1, BE_CounterValue_GetDiffDays(last.get())) << "the computed figures travel with the copy";
}

}  // namespace
