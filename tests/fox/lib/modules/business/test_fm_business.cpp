// The business module on a book with a buy and a sell task: which task page loads on which
// module event, the reload's rows and selection, and the pages' settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_business.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <views/ff_jobtree.h>

#include "foxbook.h"
#include "recording_module.h"

namespace {

// The flags decide where a task shows up: OPEN alone puts it on "Sells", OPEN with INCOMING on
// "Buys", and a task without OPEN on neither.
constexpr uint32_t kOpenSell = BE_TASK_FLAGS_OPEN;
constexpr uint32_t kBusinessOpenBuy = BE_TASK_FLAGS_OPEN | BE_TASK_FLAGS_INCOMING;

// Fixture with one open task and one job per direction. The business module is the second one
// added, so the tests bring it up with selectModuleAt(1). Rows are counted as task plus jobs,
// which makes 2 on a freshly loaded page.
class BusinessModuleTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    buyTask_ = addTask(kBusinessOpenBuy, "B-1");
    buyInvoice_ = addJob(buyTask_, BE_Job_Type_Invoice);
    sellTask_ = addTask(kOpenSell, "S-1");
    sellOrder_ = addJob(sellTask_, BE_Job_Type_Order);
    addTask(0, "closed");  // on neither page

    window_ = guitest::newWindow("business", 900, 500);
    manager_ = new FF_ModuleManager(foxtest::app(), window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // From here the signals the tests send through the application reach the manager and, through
    // it, both modules.
    foxtest::app()->setListener(manager_);
    // Another module first, so that the business module starts hidden.
    manager_->addModule(new foxtest::RecordingModule(manager_, FF_MODULE_ID_OUTBOX, "Other", &otherEvents_));
    module_ = new FM_Business(manager_);
    manager_->addModule(module_);
    guitest::showWindow(window_);
  }
  void TearDown() override {
    // The listener goes first, because deleting the window also deletes the manager, its child,
    // and the application would be left with a dangling pointer. The base class takes the book
    // down last, after the pages that show it.
    foxtest::app()->setListener(nullptr);
    delete window_;
    BookTest::TearDown();
  }

  // Writes straight to the book and tells no module, so a test must signal the change or reload a
  // page itself before the row can appear. Returns the id the task has once it is in the book.
  uint32_t addTask(uint32_t flags, const char *code) {
    be::TaskPtr task(BE_Task_new());
    BE_Task_SetFlags(task.get(), flags);
    BE_Task_SetCode(task.get(), code);
    EXPECT_EQ(0, BE_Book_AddTask(book_.get(), BE_BOOK_TABLE_TYPE_TASK, task.get(), 1));
    return BE_Task_GetId(task.get());
  }
  // Like addTask, without a broadcast. No reference id is set, so the job belongs to the task but
  // to no other job.
  uint32_t addJob(uint32_t taskId, int type) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetTaskId(job.get(), taskId);
    BE_Job_SetType(job.get(), type);
    EXPECT_EQ(0, BE_Book_AddJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, job.get(), 1));
    return BE_Job_GetId(job.get());
  }

  FM_BusinessPage *page() const { return module_->getPage(); }
  FM_BusinessTaskPage *buys() const { return page()->getBuysPage(); }
  FM_BusinessTaskPage *sells() const { return page()->getSellsPage(); }
  static int rowCount(FM_BusinessTaskPage *p) { return (int)foxtest::treeRows(p->getJobTree()).size(); }

  FXMainWindow *window_ = nullptr;
  FF_ModuleManager *manager_ = nullptr;
  FM_Business *module_ = nullptr;
  // Filled by the recording module through a pointer, so it has to outlive the manager; as a
  // member it is destroyed only after TearDown.
  std::vector<std::string> otherEvents_;
  uint32_t buyTask_ = 0, buyInvoice_ = 0, sellTask_ = 0, sellOrder_ = 0;
};

TEST_F(BusinessModuleTest, EventsReachThePagesAsTheirVisibilityAllows) {
  // The page exists as soon as the module does, before its first activation.
  ASSERT_NE(nullptr, page());
  // Hidden pages only note the change.
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_JOB);
  for (FM_BusinessTaskPage *p : {buys(), sells()}) {
    EXPECT_FALSE(p->isActive());
    EXPECT_TRUE(p->getNeedsReload());
    EXPECT_EQ(0, rowCount(p));
  }

  // The first activation loads "Buys" only: one task with its invoice.
  manager_->selectModuleAt(1);
  EXPECT_TRUE(buys()->isActive());
  EXPECT_FALSE(buys()->getNeedsReload());
  EXPECT_EQ(2, rowCount(buys()));
  EXPECT_EQ(0, rowCount(sells()));
  EXPECT_TRUE(sells()->getNeedsReload());
  // No tab counts as current until the first switch, so that switch has no earlier page to
  // deactivate. The later switch from 1 to 0 has one.
  EXPECT_EQ(-1, page()->getCurrentTab());

  // The first switch to "Sells" deactivates nothing: both reload on a change.
  page()->getTabBook()->setCurrent(1, TRUE);
  EXPECT_EQ(1, page()->getCurrentTab());
  EXPECT_TRUE(buys()->isActive());
  EXPECT_TRUE(sells()->isActive());
  EXPECT_EQ(2, rowCount(sells()));
  // One new job on each side and a single signal: both pages go from 2 rows to 3.
  addJob(buyTask_, BE_Job_Type_Payment);
  addJob(sellTask_, BE_Job_Type_Delivery);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_JOB);
  EXPECT_EQ(3, rowCount(buys()));
  EXPECT_EQ(3, rowCount(sells()));

  // Back to "Buys": "Sells" only marks the next change; other tables are ignored.
  page()->getTabBook()->setCurrent(0, TRUE);
  EXPECT_FALSE(sells()->isActive());
  addJob(sellTask_, BE_Job_Type_Invoice);
  // The order matters: the ignored table comes first, while the flag is still down. After the task
  // signal the flag would be up anyway and the check would prove nothing.
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  EXPECT_FALSE(sells()->getNeedsReload());
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_TASK);
  EXPECT_TRUE(sells()->getNeedsReload());
  // The book now holds a task and three jobs for this side, 4 rows in all; the 3 shows that the
  // page has noted the change without loading it.
  EXPECT_EQ(3, rowCount(sells()));

  // Closing the book empties both trees.
  foxtest::app()->signalBookClosing();
  EXPECT_EQ(0, rowCount(buys()));
  EXPECT_EQ(0, rowCount(sells()));
}

// An online session is no event of the business pages: the modules hear it, the task pages
// neither reload nor note a reload.
TEST_F(BusinessModuleTest, AnOnlineSessionLeavesThePagesAsTheyWere) {
  manager_->selectModuleAt(1);
  ASSERT_EQ(2, rowCount(buys()));
  addJob(buyTask_, BE_Job_Type_Payment);  // not broadcast
  // Drops what the activation recorded, so that the comparison sees the session's event alone.
  otherEvents_.clear();
  foxtest::app()->signalBeforeOnlineSession();
  EXPECT_EQ((std::vector<std::string>{"Other:beforeOnlineSession"}), otherEvents_);
  // The unannounced payment is the probe: a reload would have shown 3 rows.
  EXPECT_EQ(2, rowCount(buys()));
  EXPECT_FALSE(buys()->getNeedsReload());
  EXPECT_EQ(0, rowCount(sells()));
  // "Sells" has not been loaded yet, so its flag was up before the session and has to stay up.
  EXPECT_TRUE(sells()->getNeedsReload());
}

TEST_F(BusinessModuleTest, ReloadKeepsTheCurrentJobAndDropsAGoneOne) {
  manager_->selectModuleAt(1);
  FF_JobTree *tree = buys()->getJobTree();
  FF_JobTreeItem *row = tree->findJobItemById((int)buyInvoice_);
  ASSERT_NE(nullptr, row);
  // The row is not used after the reload; the checks ask the tree again and compare job ids, so
  // they hold even if the reload replaces the items.
  tree->setCurrentItem(row, FALSE);
  buys()->reload();
  ASSERT_NE(nullptr, tree->getCurrentJob());
  EXPECT_EQ(buyInvoice_, BE_Job_GetId(tree->getCurrentJob()));
  EXPECT_TRUE(tree->isItemSelected(tree->getCurrentItem()));

  // The job is gone from the book: nothing is selected, not even its task.
  BE_JOB *stored = nullptr;
  // Deleting takes a job object rather than an id, so the stored job is read first; the holder
  // then owns it.
  ASSERT_EQ(0, BE_Book_ReadJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, buyInvoice_, &stored));
  be::JobPtr gone(stored);
  ASSERT_EQ(0, BE_Book_DeleteJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, gone.get(), 1));
  buys()->reload();
  EXPECT_EQ(nullptr, tree->getCurrentItem());
  // The task is still in the book, so the tree has a row to walk over and the loop does not pass
  // on an empty tree.
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) EXPECT_FALSE(i->isSelected());
}

TEST_F(BusinessModuleTest, SettingsRoundTrip) {
  FF_JobTree *buyTree = buys()->getJobTree();
  FF_JobTree *sellTree = sells()->getJobTree();
  for (int i = 0; i < buyTree->getNumHeaders(); i++) {
    // Each column gets its own width (40, 43, 46 and so on), so a width restored to the wrong
    // column is noticed. MAYBE means no sort arrow.
    buyTree->setHeaderSize(i, 40 + 3 * i);
    buyTree->getHeader()->setArrowDir(i, MAYBE);
    sellTree->getHeader()->setArrowDir(i, MAYBE);
  }
  buyTree->getHeader()->setArrowDir(FF_JobTree::COLUMN_DUE_DATE, TRUE);
  velk::DbNodePtr db(VELK_DB_Group_new("business"));
  page()->storeSettings(db.get());
  // The default -7 is no column, direction or width used here, so a missing variable cannot pass
  // for a stored one.
  EXPECT_EQ(FF_JobTree::COLUMN_DUE_DATE, VELK_DB_GetIntValue(db.get(), "invoicePage/incoming/sortByColumn", 0, -7));
  EXPECT_EQ(1, VELK_DB_GetIntValue(db.get(), "invoicePage/incoming/sortUp", 0, -7));
  EXPECT_EQ(43, VELK_DB_GetIntValue(db.get(), "invoicePage/incoming/columns", 1, -7));
  // Without an arrow only the widths are written.
  EXPECT_TRUE(VELK_DB_VariableExists(db.get(), "invoicePage/outgoing/columns"));
  EXPECT_FALSE(VELK_DB_VariableExists(db.get(), "invoicePage/outgoing/sortByColumn"));
  EXPECT_FALSE(VELK_DB_VariableExists(db.get(), "invoicePage/outgoing/sortUp"));

  // Storing again replaces the direction's group instead of appending widths.
  page()->storeSettings(db.get());
  // The index is one past the last column. Had the second store appended its widths, the first of
  // them, 40, would be found here instead of the default.
  EXPECT_EQ(-7, VELK_DB_GetIntValue(db.get(), "invoicePage/incoming/columns", buyTree->getNumHeaders(), -7));

  auto *other = new FM_BusinessPage(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  other->create();
  FF_JobTree *restored = other->getBuysPage()->getJobTree();
  // Taken before restoreSettings, which may change the widths of this page too; it serves below as
  // the width of an untouched tree.
  const int before = other->getSellsPage()->getJobTree()->getHeaderSize(0);
  other->restoreSettings(db.get());
  for (int i = 0; i < buyTree->getNumHeaders(); i++) EXPECT_EQ(40 + 3 * i, restored->getHeaderSize(i)) << i;
  EXPECT_EQ(TRUE, restored->getHeader()->getArrowDir(FF_JobTree::COLUMN_DUE_DATE));
  EXPECT_EQ(MAYBE, restored->getHeader()->getArrowDir(0));

  // A module group without "invoicePage" keeps the trees' own widths.
  auto *fresh = new FM_BusinessPage(window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  fresh->create();
  velk::DbNodePtr empty(VELK_DB_Group_new("business"));
  fresh->restoreSettings(empty.get());
  EXPECT_EQ(before, fresh->getSellsPage()->getJobTree()->getHeaderSize(0));
  // Both pages are children of window_. A deleted FOX window leaves its parent's list, so TearDown
  // does not free them again.
  delete fresh;
  delete other;
}

TEST_F(BusinessModuleTest, ExpandingATaskOpensItsDirectChildrenOnly) {
  // An order with a confirmation below it, and a release below the confirmation.
  const uint32_t order = addJob(buyTask_, BE_Job_Type_Order);
  be::JobPtr confirmation(BE_Job_new());
  BE_Job_SetTaskId(confirmation.get(), buyTask_);
  BE_Job_SetType(confirmation.get(), BE_Job_Type_Confirmation);
  // The reference id is what places a job below another one. The order must be in the book first,
  // since its id is needed here, and likewise the confirmation for the release.
  BE_Job_SetReferenceId(confirmation.get(), order);
  ASSERT_EQ(0, BE_Book_AddJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, confirmation.get(), 1));
  // The release gives the confirmation a child of its own; without it, finding that row collapsed
  // would say nothing about how deep the expansion goes.
  be::JobPtr release(BE_Job_new());
  BE_Job_SetTaskId(release.get(), buyTask_);
  BE_Job_SetType(release.get(), BE_Job_Type_Release);
  BE_Job_SetReferenceId(release.get(), BE_Job_GetId(confirmation.get()));
  ASSERT_EQ(0, BE_Book_AddJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, release.get(), 1));
  // The jobs were added before the first activation, so its load picks them up without a signal.
  manager_->selectModuleAt(1);
  FF_JobTree *tree = buys()->getJobTree();
  FF_JobTreeItem *taskRow = tree->findTaskItemById((int)buyTask_);
  FF_JobTreeItem *orderRow = tree->findJobItemById((int)order);
  FF_JobTreeItem *confRow = tree->findJobItemById((int)BE_Job_GetId(confirmation.get()));
  ASSERT_TRUE(taskRow && orderRow && confRow);
  // Sends the page the message the tree would send for an expanded row, with the task's row as its
  // data.
  buys()->handle(tree, FXSEL(SEL_EXPANDED, FM_BusinessTaskPage::ID_TREE), taskRow);
  EXPECT_TRUE(orderRow->isExpanded());
  EXPECT_FALSE(confRow->isExpanded());
}

}  // namespace
