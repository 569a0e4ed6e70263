// The job tree: task and job rows by job type, empty cells for missing sums, parents by
// reference and task with their log lines, the task tool tip's sections, the nine status
// icons and the status tool tip, the compares per column and the handed-out jobs.
#include <functional>
#include <string>
#include <vector>

#include <engine/be_utils.h>
#include <widgora/app.h>

#include <views/ff_jobtree.h>

#include "window_fixture.h"

namespace {

using brindortest::LogCapture;
using JT = FF_JobTree;

// Returns a bare value that nothing here frees; the tests pass it directly to the setters for
// sums.
STV_VALUE *sum(const char *text) { return text ? STV_Value_fromString(text) : nullptr; }

// The fill function runs last, so it can override what is set here; an empty one is skipped. Task
// id 0 means that the job belongs to no task.
BE_JOB *job(uint32_t id, int type, uint32_t taskId, std::function<void(BE_JOB *)> fill = nullptr) {
  BE_JOB *j = BE_Job_new();
  BE_Job_SetId(j, id);
  BE_Job_SetType(j, type);
  BE_Job_SetTaskId(j, taskId);
  if (fill) fill(j);
  return j;
}

BE_ITEM *item(const char *memo, const char *name, const char *code, const char *value, int units = 0) {
  BE_ITEM *i = BE_Item_new();
  BE_Item_SetMemo(i, memo);
  BE_Item_SetName(i, name);
  BE_Item_SetCode(i, code);
  BE_Item_SetValue(i, value ? brindortest::value(value).get() : nullptr);
  BE_Item_SetUnits(i, units);
  return i;
}

BE_ITEM_LIST *items(std::initializer_list<BE_ITEM *> all) {
  BE_ITEM_LIST *list = BE_Item_List_new();
  for (BE_ITEM *i : all) BE_Item_List_Add(i, list);
  return list;
}

// A cell is stored when its tab is reached, so "a\t\t" gives {"a", ""}. As row texts end with a
// tab, there is no extra empty cell at the end; text after the last tab would be dropped.
std::vector<std::string> cells(const FXString &row) {
  std::vector<std::string> out;
  std::string cell;
  for (const char *p = row.text(); *p; p++) {
    if (*p == '\t') {
      out.push_back(cell);
      cell.clear();
    } else {
      cell += *p;
    }
  }
  return out;
}

class JobTreeTest : public foxtest::WidgetWindowTest<FF_JobTree> {
protected:
  JobTreeTest() : WidgetWindowTest("jobs", 900, 300) {}
  // The enter date is set before fill runs, so a test can replace it.
  BE_TASK *newTask(uint32_t id, std::function<void(BE_TASK *)> fill = nullptr) {
    BE_TASK *t = BE_Task_new();
    BE_Task_SetId(t, id);
    BE_Task_SetEnterDate(t, brindortest::date("20260110").get());
    if (fill) fill(t);
    return t;
  }
  // The task is freed when this returns. What the tests look up later therefore has to come from
  // the tree's own rows, not from the task.
  void addTask(uint32_t id, std::function<void(BE_TASK *)> fill = nullptr) {
    be::TaskPtr t(newTask(id, fill));
    tree_->addTask(t.get(), 0);
  }
  // The tests compare the icons by pointer, which works only if the application returns the same
  // object each time for the same name.
  FXIcon *icon(const char *name) { return dynamic_cast<FXXApp *>(win_->getApp())->getIcon(name); }
  // The job has to be in the tree already, as the item found is used without a check.
  std::vector<std::string> row(int jobId) { return cells(tree_->findJobItemById(jobId)->getText()); }
};

TEST_F(JobTreeTest, JobRowsShowTheCellsOfTheirType) {
  // All the jobs get the same fields, so each difference between the rows comes from the type
  // alone. Types 5 and 6 hide the total, only type 7 shows the open sum, and the unknown type 11
  // has neither a type text nor an icon.
  struct Case {
    int type;
    const char *typeText;
    const char *due;    // due date cell: every job shows the due date it has
    const char *total;  // total cell
    const char *open;   // open cell
    const char *icon;
  } cases[] = {
      {1, "Request", "2026/02/01", "<right>7.00</right>", "", "doc24x24"},
      {2, "Offer", "2026/02/01", "<right>7.00</right>", "", "doc24x24"},
      {3, "Order", "2026/02/01", "<right>7.00</right>", "", "doc24x24"},
      {5, "Release", "2026/02/01", "", "", "doc24x24"},
      {6, "Delivery", "2026/02/01", "", "", "van24x24"},
      {7, "Invoice", "2026/02/01", "<right>7.00</right>", "<right>2.50</right>", "bill24x24"},
      {8, "Payment", "2026/02/01", "<right>7.00</right>", "", "payment24x24"},
      {9, "Reminder", "2026/02/01", "<right>7.00</right>", "", "doc24x24"},
      {10, "Cancellation", "2026/02/01", "<right>7.00</right>", "", "doc24x24"},
      {11, "", "2026/02/01", "<right>7.00</right>", "", nullptr},
  };
  for (const Case &c : cases) {
    // The type also serves as the job id, which keeps the rows apart and lets the checks below
    // find each one by its type.
    tree_->addJob(job(c.type, c.type, 0,
                      [](BE_JOB *j) {
                        BE_Job_SetEnterDate(j, brindortest::date("20260115").get());
                        BE_Job_SetDueDate(j, brindortest::date("20260201").get());
                        BE_Job_SetCode(j, "R&D");
                        BE_Job_SetPriority(j, 3);
                        BE_Job_SetMemo(j, "<b>bold?</b>");
                        BE_Job_SetTotalSum(j, sum("7"));
                        BE_Job_SetOpenSum(j, sum("2.5"));
                      }),
                  0);
    // Ten cells in column order. Code and memo come out escaped, priority 3 reads "high", and the
    // sum 7 becomes "7.00" aligned to the right.
    const std::vector<std::string> expected = {
        c.typeText, "2026/01/15", c.due, "R&amp;D", "high", "", "&lt;b&gt;bold?&lt;/b&gt;", c.total, c.open, ""};
    EXPECT_EQ(expected, row(c.type)) << c.type;
    EXPECT_EQ(c.icon ? icon(c.icon) : nullptr, tree_->findJobItemById(c.type)->getOpenIcon()) << c.type;
  }
}

// A task or job whose sums were cleared shows empty amount cells.
TEST_F(JobTreeTest, MissingSumsGiveEmptyCells) {
  addTask(1, [](BE_TASK *t) {
    BE_Task_SetTotalSum(t, nullptr);
    BE_Task_SetOpenSum(t, nullptr);
  });
  // Type 7 is the one that shows both amounts when they are set, so the empty cells can only come
  // from the missing sums.
  tree_->addJob(job(5, 7, 1,
                    [](BE_JOB *j) {
                      BE_Job_SetTotalSum(j, nullptr);
                      BE_Job_SetOpenSum(j, nullptr);
                    }),
                0);
  const std::vector<std::string> task = cells(tree_->findTaskItemById(1)->getText());
  // This stops the test before the indexed reads below if the row has fewer cells.
  ASSERT_EQ(10u, task.size());
  EXPECT_EQ("Task", task[JT::COLUMN_TYPE]);
  EXPECT_EQ("2026/01/10", task[JT::COLUMN_ENTER_DATE]);
  EXPECT_EQ("", task[JT::COLUMN_TOTAL_AMOUNT]);
  EXPECT_EQ("", task[JT::COLUMN_OPEN_AMOUNT]);
  EXPECT_EQ("", row(5)[JT::COLUMN_TOTAL_AMOUNT]);
  EXPECT_EQ("", row(5)[JT::COLUMN_OPEN_AMOUNT]);
}

TEST_F(JobTreeTest, AmountsCarryTheSymbolOfTheBooksCommodity) {
  openBook();
  const uint32_t euro = addCurrency("EUR", "E");
  // The currency is added to the book before this call, so that the tree reads it along with the
  // others and can find the symbol for the job's commodity id.
  tree_->readPartnersAndCommodities();
  tree_->addJob(job(1, 8, 0,
                    [euro](BE_JOB *j) {
                      BE_Job_SetCommodityId(j, euro);
                      BE_Job_SetTotalSum(j, sum("-5"));
                    }),
                0);
  EXPECT_EQ("<right>-5.00 E</right>", row(1)[JT::COLUMN_TOTAL_AMOUNT]);
}

// Job 12 names job 13 before that one exists, so it falls back to its task and stays there when 13
// arrives. Job 14 misses both its reference 99 and its task 2, which logs one line of each kind
// and puts it at the root. Job 15 has no task id and goes to the root without a line. That makes
// two reference errors and one task error.
TEST_F(JobTreeTest, JobsHangBelowTheirReferenceTheirTaskOrTheRoot) {
  addTask(1);
  LogCapture log;
  tree_->addJob(job(10, 3, 1), 0);
  tree_->addJob(job(11, 7, 1, [](BE_JOB *j) { BE_Job_SetReferenceId(j, 10); }), 0);
  tree_->addJob(job(12, 8, 1, [](BE_JOB *j) { BE_Job_SetReferenceId(j, 13); }), 0);  // its reference comes later
  tree_->addJob(job(13, 7, 1), 0);
  tree_->addJob(job(14, 8, 2, [](BE_JOB *j) { BE_Job_SetReferenceId(j, 99); }), 0);
  tree_->addJob(job(15, 2, 0), 0);
  EXPECT_EQ(2, log.count(VELK_LoggerLevel_Error, "Reference job not found, reassigning to task"));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Task not found, reassigning to root"));
  FXFoldingItem *task = tree_->findTaskItemById(1);
  struct Placement {
    int id;
    FXFoldingItem *parent;
  } placements[] = {{10, task}, {11, tree_->findJobItemById(10)}, {12, task}, {13, task}, {14, nullptr}, {15, nullptr}};
  for (const Placement &p : placements) EXPECT_EQ(p.parent, tree_->findJobItemById(p.id)->getParent()) << p.id;

  // A deleted row leaves the index: a later job of its id finds the row that replaced it.
  tree_->removeItem(tree_->findJobItemById(10));
  tree_->addJob(job(10, 3, 1), 0);
  // If the index still held the removed row, this look-up of job 10 would lead to an item that is
  // already deleted.
  tree_->addJob(job(16, 7, 1, [](BE_JOB *j) { BE_Job_SetReferenceId(j, 10); }), 0);
  EXPECT_EQ(tree_->findJobItemById(10), tree_->findJobItemById(16)->getParent());
}

TEST_F(JobTreeTest, TaskRowsTakeTheirMemoAndSumUpTheOpenItems) {
  BE_JOB_LIST *jobs = BE_Job_List_new();
  // The empty memo has to be passed over: the task has none of its own, so its row takes the first
  // memo of its jobs that has a text.
  BE_Job_List_Add(job(1, 3, 7, [](BE_JOB *j) { BE_Job_SetMemo(j, ""); }), jobs);
  BE_Job_List_Add(job(2, 7, 7, [](BE_JOB *j) { BE_Job_SetMemo(j, "second & last"); }), jobs);
  addTask(7, [jobs](BE_TASK *t) {
    BE_Task_SetJobs(t, jobs);
    BE_Task_SetTotalSum(t, sum("100"));
    // Two of the four items reach the tip. "Screws" is shown by its name because its memo is
    // empty, and stays although its value is 0, since it has units. The next one has only a code,
    // which is escaped. The item with the value -1 is left out, and so is the last one, which has
    // no text to show.
    BE_Task_SetOpenOrderedItems(t, items({item("", "Screws", "S1", "0", 1), item(nullptr, nullptr, "<C>", "2.5"),
                                          item("memo", "name", "code", "-1"), item("", "", "", "4")}));
    // Its value is negative, so this item is left out too and the section falls back to its "no
    // unbilled deliveries" line.
    BE_Task_SetOpenDeliveredItems(t, items({item("x", nullptr, nullptr, "-3")}));
  });
  FF_JobTreeItem *task = tree_->findTaskItemById(7);
  const std::vector<std::string> row = cells(task->getText());
  EXPECT_EQ("second &amp; last", row[JT::COLUMN_MEMO]);
  EXPECT_EQ("<right>100.00</right>", row[JT::COLUMN_TOTAL_AMOUNT]);
  EXPECT_EQ(icon("doc24x24"), task->getOpenIcon());
  // A task row carries a placeholder job with id 0. Its task id is what leads back to the task.
  EXPECT_EQ(0u, BE_Job_GetId(task->getJob()));
  EXPECT_EQ(7u, BE_Job_GetTaskId(task->getJob()));

  const std::string tip = task->getColumnTooltipText(JT::COLUMN_MEMO).text();
  // The quantity, a blank, the unit.
  const std::string expected =
      std::string("<html><h2>Task</h2><h3>Open Orders</h3><table><tr><td>Screws</td><td>0.00 ") +
      BE_Utils_ItemUnitsToString(1) +
      "</td></tr><tr><td>&lt;C&gt;</td><td>2.50</td></tr></table>"
      "<h3>Open Deliveries</h3><i>no unbilled deliveries</i>"
      "<h3>Open Bills</h3><i>no unpaid bills</i></html>";
  EXPECT_EQ(expected, tip);
}

TEST_F(JobTreeTest, TheStatusColumnShowsNineIconsAndFourToolTipRows) {
  // One line for each icon position: the name of the full icon, then that of the partial one, or
  // null where the position knows only on and off.
  const char *positions[JT::STATUS_POSITIONS][2] = {
      {"urgent", nullptr},
      {"reminded", nullptr},
      {"billed_full", "billed_partial"},
      {"fileprint", nullptr},
      {"pdf", nullptr},
      {"mailappt", nullptr},
      {"paid_full", "paid_partial"},
      {"delivered_full", "delivered_part"},
      {"booked_full", "booked_partial"},
  };
  // These bits follow the same order as the positions above. Where a partial state exists, its bit
  // is the next higher one: billed is 0x40 in full and 0x80 in part. For the other positions the
  // shifted bit belongs to another state, as 0x1 shifted gives 0x2, so the loop shifts only where
  // a partial icon is named.
  const int fullBits[] = {0x1, 0x2, 0x40, 0x400, 0x800, 0x1000, 0x4, 0x10, 0x100};
  for (const auto &names : positions)
    for (const char *name : names)
      if (name) {
        // Without this check a name with no icon would make the comparisons below hold with null
        // on both sides.
        ASSERT_NE(nullptr, icon(name)) << name;
      }
  for (int p = 0; p < JT::STATUS_POSITIONS; p++) {
    EXPECT_EQ(icon("empty16x16"), tree_->statusIcon(p, 0)) << p;
    EXPECT_EQ(icon(positions[p][0]), tree_->statusIcon(p, fullBits[p])) << p;
    if (positions[p][1]) {
      EXPECT_EQ(icon(positions[p][1]), tree_->statusIcon(p, fullBits[p] << 1)) << p;
      EXPECT_EQ(icon(positions[p][0]), tree_->statusIcon(p, fullBits[p] | fullBits[p] << 1)) << p;  // full wins
    }
  }
  // The rows of the tip have their own order, which is not that of the icons. In the second case
  // 0x4 and 0x8 are both set and the full payment wins; 0x80 and 0x20 give partial billing and
  // partial delivery, and 0x100 gives full booking.
  struct Case {
    int flags;
    std::vector<std::string> states;  // billing, payment, delivery, booking
  } cases[] = {
      {0,
       {"<font color=red>not</font> billed", "<font color=red>not</font> paid", "<font color=red>not</font> delivered",
        "<font color=red>not</font> booked"}},
      {0x4 | 0x8 | 0x80 | 0x20 | 0x100,
       {"partially billed\n", "fully paid\n", "partially delivered\n", "fully booked\n"}},
  };
  const char *labels[] = {"<b>Billing status:</b>", "<b>Payment status:</b>", "<b>Delivery status:</b>",
                          "<b>Booking status:</b>"};
  for (const Case &c : cases) {
    tree_->addJob(job(1, 7, 0), c.flags);
    std::string expected = "<html><table>";
    for (int i = 0; i < 4; i++)
      expected += std::string("<tr><td>") + labels[i] + "</td><td>" + c.states[i] + "</td></tr>";
    expected += "</table></html>";
    EXPECT_EQ(expected, tree_->findJobItemById(1)->getColumnTooltipText(JT::COLUMN_FLAGS).text()) << c.flags;
    // Both cases use job id 1, so the first row has to go before the next one is added.
    tree_->clearItems();
  }
  // The status column is drawn without a failure on a shown tree.
  tree_->addJob(job(1, 7, 0), 0x1);
  win_->create();
  win_->show();
  // Nothing is expected of the result here; the step is passed if painting the row with its status
  // icons returns.
  win_->getApp()->repaint();
}

// The status column starts wide enough for all nine positions: the last ones (paid,
// delivered, booked) must not be cut off on a first run.
TEST_F(JobTreeTest, TheStatusColumnStartsWideEnoughForAllNineIcons) {
  int needed = 0;
  for (int p = 0; p < JT::STATUS_POSITIONS; p++) {
    FXIcon *blank = tree_->statusIcon(p, 0);
    ASSERT_NE(nullptr, blank) << p;
    // A gap of 4 pixels goes between two icons but not after the last one. With icons 16 pixels
    // wide that is 9 * 16 + 8 * 4 = 176.
    needed += blank->getWidth() + (p + 1 < JT::STATUS_POSITIONS ? 4 : 0);
  }
  EXPECT_GE(tree_->getHeaderSize(JT::COLUMN_FLAGS), needed);
}

// On the page a 1024 pixels wide screen leaves, every column, the amounts and the flags too,
// ends inside the list; long codes and memos give way instead, the rows' types stay whole.
TEST_F(JobTreeTest, EveryColumnFitsTheWidthOfASmallScreen) {
  win_->resize(850, 300);
  // The new size may take effect only after resize returns, so the test waits for it before it
  // fills the tree.
  ASSERT_TRUE(guitest::user::waitUntil([this] { return win_->getWidth() == 850; }));
  BE_JOB_LIST *jobs = BE_Job_List_new();
  for (uint32_t id : {1u, 2u})
    BE_Job_List_Add(job(id, id == 1 ? 7 : 8, 7,
                        [](BE_JOB *j) {
                          BE_Job_SetCode(j, "INV-2026-000123-GARDEN-FURNITURE");
                          BE_Job_SetMemo(j, "Benches and tables for the whole garden of the second house");
                          BE_Job_SetEnterDate(j, brindortest::date("20261218").get());
                          BE_Job_SetDueDate(j, brindortest::date("20261224").get());
                          BE_Job_SetTotalSum(j, sum("119000"));
                          BE_Job_SetOpenSum(j, sum("69000"));
                        }),
                    jobs);
  addTask(7, [jobs](BE_TASK *t) {
    BE_Task_SetJobs(t, jobs);
    BE_Task_SetMemo(t, "A long memo of the task that says what the whole task is about");
    BE_Task_SetTotalSum(t, sum("119000"));
  });
  // The job rows are opened so that their long codes and memos are on show too; the flush then
  // lets the pending layout run before anything is measured.
  tree_->expandTree(tree_->findTaskItemById(7), FALSE);
  guitest::flush();
  FXHeader *header = tree_->getHeader();
  const FXint last = header->getNumItems() - 1;
  // Offset plus size of the last column is the right edge of all columns together, which must not
  // exceed the visible width.
  EXPECT_LE(header->getItemOffset(last) + header->getItemSize(last), tree_->getViewportWidth())
      << "the last column ends outside the list";
  const std::vector<FXint> need = tree_->contentWidths();
  // The type column has to get exactly what its contents need: less would cut the texts, and more
  // would take room from the other columns.
  EXPECT_EQ(need[JT::COLUMN_TYPE], header->getItemSize(JT::COLUMN_TYPE)) << "the rows' types are cut";
  const std::vector<FXint> captions = tree_->captionWidths();
  // The two amount columns are held to the width of their captions, a weaker demand than the full
  // content width asked of the type column.
  for (int col : {JT::COLUMN_TOTAL_AMOUNT, JT::COLUMN_OPEN_AMOUNT})
    EXPECT_GE(header->getItemSize(col), captions[col]) << "column " << col;
}

// A list filled on a wide window and then narrowed to what a 1024 pixels wide screen leaves
// fits its columns again: no sideways scrolling, every caption whole.
TEST_F(JobTreeTest, ColumnsFitAgainWhenTheWindowNarrows) {
  win_->resize(1200, 300);
  ASSERT_TRUE(guitest::user::waitUntil([this] { return win_->getWidth() == 1200; }));
  BE_JOB_LIST *jobs = BE_Job_List_new();
  for (uint32_t id : {1u, 2u})
    BE_Job_List_Add(job(id, id == 1 ? 7 : 8, 7,
                        [id](BE_JOB *j) {
                          BE_Job_SetCode(j, id == 1 ? "INV-4711" : "");
                          BE_Job_SetEnterDate(j, brindortest::date("20261218").get());
                          BE_Job_SetDueDate(j, brindortest::date("20261219").get());
                          BE_Job_SetTotalSum(j, sum(id == 1 ? "11900" : "5000"));
                          BE_Job_SetOpenSum(j, id == 1 ? sum("11900") : nullptr);
                        }),
                    jobs);
  addTask(7, [jobs](BE_TASK *t) {
    BE_Task_SetJobs(t, jobs);
    BE_Task_SetMemo(t, "Office chairs");
    BE_Task_SetTotalSum(t, sum("11900"));
  });
  tree_->expandTree(tree_->findTaskItemById(7), FALSE);
  // The columns have to settle at the wide size first; otherwise the later resize would be part of
  // the first layout and the narrowing would not be tested.
  guitest::flush();
  win_->resize(850, 300);
  ASSERT_TRUE(guitest::user::waitUntil([this] { return win_->getWidth() == 850; }));
  // The window already has its new width here, but the tree may still have a layout pending, so
  // the columns are read only after this flush.
  guitest::flush();
  FXHeader *header = tree_->getHeader();
  const FXint last = header->getNumItems() - 1;
  // Collected only for the failure messages, to show how the width was shared out.
  std::string widths;
  for (FXint c = 0; c <= last; c++) widths += std::to_string(header->getItemSize(c)) + " ";
  EXPECT_LE(header->getItemOffset(last) + header->getItemSize(last), tree_->getViewportWidth()) << widths;
  EXPECT_FALSE(tree_->horizontalScrollBar()->shown()) << widths << " viewport " << tree_->getViewportWidth();
  const std::vector<FXint> captions = tree_->captionWidths();
  // The loop starts at 1, so the caption of the first column is not checked.
  for (FXint c = 1; c <= last; c++) EXPECT_GE(header->getItemSize(c), captions[c]) << "column " << c << ": " << widths;
}

TEST_F(JobTreeTest, ColumnsSortByTheirFieldsAndTheOthersLog) {
  tree_->addJob(job(1, 7, 0,
                    [](BE_JOB *j) {
                      BE_Job_SetOpenSum(j, sum("10"));
                      BE_Job_SetCode(j, "b");
                      BE_Job_SetPriority(j, 2);
                    }),
                0);
  tree_->addJob(job(2, 7, 0,
                    [](BE_JOB *j) {
                      BE_Job_SetOpenSum(j, sum("9"));
                      BE_Job_SetCode(j, "A");
                      BE_Job_SetPriority(j, 4);
                    }),
                0);
  tree_->addJob(job(3, 7, 0,
                    [](BE_JOB *j) {
                      BE_Job_SetOpenSum(j, nullptr);
                      BE_Job_SetPriority(j, 1);
                    }),
                0);
  // Walks the rows of the top level only, which is enough because these jobs have no task. The
  // cast is unchecked and relies on each row being a job row.
  auto order = [this] {
    std::vector<int> ids;
    for (FXFoldingItem *i = tree_->getFirstItem(); i; i = i->getNext())
      ids.push_back((int)BE_Job_GetId(static_cast<FF_JobTreeItem *>(i)->getJob()));
    return ids;
  };
  // Job 3 has neither an open sum nor a code and therefore comes first going up in both columns.
  // The sums 9 and 10 would change places if compared as text, and the codes "A" and "b" differ in
  // case as well. The priorities 1, 2 and 4 belong to the jobs 3, 1 and 2.
  struct Case {
    int col;
    bool up;
    std::vector<int> ids;
  } cases[] = {
      {JT::COLUMN_OPEN_AMOUNT, true, {3, 2, 1}},
      {JT::COLUMN_OPEN_AMOUNT, false, {1, 2, 3}},
      {JT::COLUMN_CODE, true, {3, 2, 1}},
      {JT::COLUMN_PRIORITY, true, {3, 1, 2}},
  };
  for (const Case &c : cases) {
    tree_->sortByColumn(c.col, c.up);
    EXPECT_EQ(c.ids, order()) << c.col;
  }
  // A column without a compare has to leave the rows as they are. The expected order {3, 1, 2} is
  // what the priority sort, the last of the cases above, left behind, so that case has to stay
  // last. Column 12 lies beyond the ten columns of the tree.
  for (int col : {(int)JT::COLUMN_TYPE, (int)JT::COLUMN_PARTNER, (int)JT::COLUMN_FLAGS, 12}) {
    LogCapture log;
    tree_->sortByColumn(col, TRUE);
    EXPECT_EQ((std::vector<int>{3, 1, 2}), order());
    EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Sort by column " + std::to_string(col) + " (up) not implemented"));
  }
}

TEST_F(JobTreeTest, CurrentJobsAndHandedOutJobs) {
  LogCapture log;
  EXPECT_EQ(nullptr, tree_->getCurrentJob());
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Debug, "No current item"));  // asked often with nothing chosen
  addTask(4);
  tree_->addJob(job(1, 3, 4), 0);
  tree_->addJob(job(2, 7, 4), 0);
  tree_->setCurrentJob(0, FALSE);  // the task row's placeholder has id 0
  EXPECT_EQ(4u, BE_Job_GetTaskId(tree_->getCurrentJob()));
  // A row with a group is no job either. It gives null with a line of its own, different from the
  // one for the row below, which has neither a group nor a job.
  tree_->appendItem(nullptr, new FF_GroupTreeItem(BE_Group_new(), nullptr, nullptr, nullptr));
  tree_->setCurrentItem(tree_->getLastItem());
  EXPECT_EQ(nullptr, tree_->getCurrentJob());
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Item is no group"));
  tree_->appendItem(nullptr, new FF_GroupTreeItem(nullptr, nullptr, nullptr));
  tree_->setCurrentItem(tree_->getLastItem());
  EXPECT_EQ(nullptr, tree_->getCurrentJob());
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Item is no job"));

  // Job 2 sits below the row of task 4, so making it visible has to open that row.
  tree_->makeJobVisible(2);
  EXPECT_TRUE(tree_->findTaskItemById(4)->isExpanded());
  BE_JOB_LIST2 *list = BE_Job_List2_new();
  tree_->getJobs(list, FF_LIST_COPIES);
  // The placeholder of task 4 counts along with the two jobs, while the group row and the plain
  // row add nothing.
  ASSERT_EQ(3u, BE_Job_List2_GetSize(list));
  BE_JOB_LIST2_ITERATOR *it = BE_Job_List2_First(list);
  std::vector<int> ids;
  for (BE_JOB *j = BE_Job_List2Iterator_Data(it); j; j = BE_Job_List2Iterator_Next(it)) {
    ids.push_back((int)BE_Job_GetId(j));
    EXPECT_EQ(nullptr, tree_->findJobItemByPtr(j));  // a copy, not the row's own
    // With FF_LIST_COPIES the caller owns the jobs in the list, so each one is freed here. This
    // has to come after the id and the look-up by pointer, which still use it.
    BE_Job_free(j);
  }
  BE_Job_List2Iterator_free(it);
  BE_Job_List2_free(list);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), ids);  // the task's placeholder first
}

}  // namespace
