// The task page's task and job commands on a book, the job and payment dialogs answered by
// stubs in the dialog table: what each command stores, in which direction, and that a
// refused edit leaves the book as it was.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <string>
#include <vector>

#include <sqlite3.h>

#include <app/ff_dialogentries.h>
#include <dialogs/business/ff_editpayment.h>
#include <dialogs/ff_builtindialogs.h>
#include <dialogs/ff_conflicthandler.h>
#include <editors/ff_valueedit.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_task.h>
#include <modules/business/fm_bus_taskpage.h>
#include <modules/business/fm_business.h>
#include <modules/business/fm_businesspage.h>
#include <modules/ff_modulemanager.h>
#include <strovia/db.h>
#include <strovia/sharing.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <views/ff_jobtree.h>

#include "../page_user_steps.h"
#include "business_documents.h"
#include "module_fixture.h"
#include "recording_module.h"
#include "user_actions.h"

namespace {

using brindortest::value;

constexpr uint32_t kOpenBuy = BE_TASK_FLAGS_OPEN | BE_TASK_FLAGS_INCOMING;

class TaskCommandsTest : public foxtest::ModuleTest<FM_Business> {
protected:
  TaskCommandsTest() : ModuleTest("business", 900, 500) {}
  void SetUp() override {
    ModuleTest::SetUp();
    startModule();
    manager_->addModule(new foxtest::RecordingModule(manager_, FF_MODULE_ID_OUTBOX, "rec", &events_));
    guitest::showWindow(window_);
    module_->activate();
    page()->getTabBook()->setCurrent(1, TRUE);  // both pages active
    ffDialogs().editJob = [this](FF_App *, FXWindow *, const FXString &title, BE_JOB *job, int direction) {
      titles_.push_back(title.text());
      directions_.push_back(direction);
      BE_Job_SetPartnerId(job, 42);
      return accept_;
    };
    ffDialogs().editPayment = [this](FF_App *, FXWindow *, const FXString &title, BE_JOB *, int direction) {
      titles_.push_back(title.text());
      directions_.push_back(direction);
      return accept_;
    };
  }

  FM_BusinessPage *page() const { return module_->getPage(); }
  FM_BusinessTaskPage *side(bool buys) const { return buys ? page()->getBuysPage() : page()->getSellsPage(); }

  std::vector<be::TaskPtr> storedTasks() {
    be::TaskListPtr list(BE_Task_List_new());
    EXPECT_EQ(0, BE_Book_ReadTaskList(book_.get(), BE_BOOK_TABLE_TYPE_TASK, list.get()));
    std::vector<be::TaskPtr> out;
    while (BE_TASK *t = BE_Task_List_First(list.get())) {
      BE_Task_List_Del(t);
      out.emplace_back(t);
    }
    return out;
  }
  be::JobPtr storedJob(uint32_t id, bool buys) {
    BE_JOB *job = nullptr;
    EXPECT_EQ(0, BE_Book_ReadJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, id, &job));
    if (job) {
      EXPECT_EQ(0, BE_Book_ReadJobSubObjects(book_.get(), job, buys ? 1 : 0));
    }
    return be::JobPtr(job);
  }
  uint32_t currentJobId(bool buys) const {
    const BE_JOB *j = side(buys)->getJobTree()->getCurrentJob();
    return j ? BE_Job_GetId(j) : 0;
  }
  // Chooses the entry of the page's pop-up menu that sends id, at the current row (a check
  // entry sends its new state).
  void command(bool buys, FXSelector id) {
    ASSERT_TRUE(pagesteps::chooseCommand(side(buys)->getJobTree(), side(buys), id)) << id;
  }
  // Clicks the job's row, which makes it current.
  void clickJob(bool buys, uint32_t jobId) {
    FF_JobTree *tree = side(buys)->getJobTree();
    ASSERT_TRUE(pagesteps::clickLabel(tree, tree->findJobItemById((int)jobId)));
  }
  // A task on the page's side with one job of the type holding one line of amount.
  uint32_t startTask(bool buys, FXSelector id) {
    command(buys, id);
    return currentJobId(buys);
  }
  void addLine(uint32_t jobId, const char *amount) {
    be::ItemPtr item(BE_Item_new());
    BE_Item_SetJobId(item.get(), jobId);
    BE_Item_SetCode(item.get(), "C-1");
    BE_Item_SetValue(item.get(), value("1").get());
    BE_Item_SetBuyPriceValue(item.get(), value(amount).get());
    BE_Item_SetSellPriceValue(item.get(), value(amount).get());
    ASSERT_EQ(0, BE_Book_AddItem(book_.get(), BE_BOOK_TABLE_TYPE_ITEM, item.get(), 1));
  }

  FF_DialogEntriesScope dialogs_;
  bool accept_ = true;
  std::vector<std::string> titles_;
  std::vector<int> directions_;
  std::vector<std::string> events_;
};

// What each command broadcast, in order, for the tables it wrote.
TEST_F(TaskCommandsTest, CommandsBroadcastEveryTableTheyWrote) {
  const std::vector<std::string> taskJobItems = {"rec:tableChanged10", "rec:tableChanged11", "rec:tableChanged13"};
  events_.clear();
  const uint32_t orderId = startTask(true, FM_BusinessTaskPage::ID_NEW_TASK_ORDER);
  EXPECT_EQ(taskJobItems, events_);
  events_.clear();
  command(true, FM_BusinessTaskPage::ID_ADD_INVOICE);
  EXPECT_EQ(taskJobItems, events_);
  events_.clear();
  clickJob(true, orderId);
  command(true, FM_BusinessTaskPage::ID_EDIT_JOB);
  EXPECT_EQ("Edit Order", titles_.back());
  EXPECT_EQ((std::vector<std::string>{"rec:tableChanged11", "rec:tableChanged13"}), events_);
  events_.clear();
  command(true, FM_BusinessTaskPage::ID_MARK_MAILED);
  EXPECT_EQ((std::vector<std::string>{"rec:tableChanged11"}), events_);
}

TEST_F(TaskCommandsTest, NewTaskWithAnInvoiceOnEachSide) {
  const struct {
    bool buys;
    uint32_t flags;
  } cases[] = {{true, kOpenBuy}, {false, BE_TASK_FLAGS_OPEN}};
  for (const auto &c : cases) {
    const uint32_t jobId = startTask(c.buys, FM_BusinessTaskPage::ID_NEW_TASK_INVOICE);
    ASSERT_NE(0u, jobId) << c.buys;
    be::JobPtr job = storedJob(jobId, c.buys);
    EXPECT_EQ(BE_Job_Type_Invoice, BE_Job_GetType(job.get()));
    EXPECT_EQ(2, BE_Job_GetPriority(job.get()));
    std::vector<be::TaskPtr> tasks = storedTasks();
    const BE_TASK *task = tasks.back().get();
    EXPECT_EQ(BE_Task_GetId(task), BE_Job_GetTaskId(job.get()));
    EXPECT_EQ(c.flags, BE_Task_GetFlags(task));
    EXPECT_EQ(42u, BE_Task_GetPartnerId(task));
  }
  EXPECT_EQ((std::vector<std::string>{"Start New Task With An Invoice", "Start New Task With An Invoice"}), titles_);
  EXPECT_EQ((std::vector<int>{1, 0}), directions_);
  EXPECT_EQ(2u, storedTasks().size());
}

TEST_F(TaskCommandsTest, CancelledNewTaskStoresNothing) {
  accept_ = false;
  command(true, FM_BusinessTaskPage::ID_NEW_TASK_ORDER);
  EXPECT_TRUE(storedTasks().empty());
}

TEST_F(TaskCommandsTest, OfferAddedOnAnOrderRowIsAnUnbookedCopy) {
  const uint32_t orderId = startTask(false, FM_BusinessTaskPage::ID_NEW_TASK_ORDER);
  addLine(orderId, "800");
  // The stored order is booked, marked and coded: the copy takes none of it.
  be::JobPtr order = storedJob(orderId, false);
  BE_Job_SetCode(order.get(), "ORD-1");
  BE_Job_SetTransactionId(order.get(), 9);
  BE_Job_SetFlags(order.get(), BE_JOB_FLAGS_PRINTED | BE_JOB_FLAGS_MAILED);
  BE_Job_SetDocName(order.get(), "order.pdf");
  ASSERT_EQ(0, BE_Book_WriteJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, order.get(), 1));
  side(false)->reload();
  clickJob(false, orderId);

  command(false, FM_BusinessTaskPage::ID_ADD_OFFER);
  const uint32_t offerId = currentJobId(false);
  ASSERT_NE(0u, offerId);
  ASSERT_NE(orderId, offerId);
  be::JobPtr offer = storedJob(offerId, false);
  EXPECT_EQ(BE_Job_Type_Offer, BE_Job_GetType(offer.get()));
  EXPECT_EQ(orderId, BE_Job_GetReferenceId(offer.get()));
  EXPECT_EQ(nullptr, BE_Job_GetCode(offer.get()));
  EXPECT_EQ(0u, BE_Job_GetTransactionId(offer.get()));
  EXPECT_EQ(0u, BE_Job_GetFlags(offer.get()));
  EXPECT_EQ(nullptr, BE_Job_GetDocName(offer.get()));
  ASSERT_EQ(1u, BE_Item_List_GetCount(BE_Job_GetItems(offer.get())));
  const BE_ITEM *copied = BE_Item_List_First(BE_Job_GetItems(offer.get()));
  be::JobPtr orderAfter = storedJob(orderId, false);
  ASSERT_EQ(1u, BE_Item_List_GetCount(BE_Job_GetItems(orderAfter.get())));
  EXPECT_NE(BE_Item_GetId(BE_Item_List_First(BE_Job_GetItems(orderAfter.get()))), BE_Item_GetId(copied));
  EXPECT_EQ("Add Offer To Task", titles_.back());
}

TEST_F(TaskCommandsTest, PaymentForAnInvoiceHoldsItsOpenSum) {
  const uint32_t invoiceId = startTask(true, FM_BusinessTaskPage::ID_NEW_TASK_INVOICE);
  addLine(invoiceId, "119.00");
  side(true)->reload();
  clickJob(true, invoiceId);

  command(true, FM_BusinessTaskPage::ID_ADD_PAYMENT);
  EXPECT_EQ("Create Payment for Invoice", titles_.back());
  const uint32_t paymentId = currentJobId(true);
  ASSERT_NE(invoiceId, paymentId);
  be::JobPtr payment = storedJob(paymentId, true);
  EXPECT_EQ(BE_Job_Type_Payment, BE_Job_GetType(payment.get()));
  EXPECT_EQ(invoiceId, BE_Job_GetReferenceId(payment.get()));
  ASSERT_EQ(1u, BE_Item_List_GetCount(BE_Job_GetItems(payment.get())));
  const BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(payment.get()));
  EXPECT_EQ(0, STV_Value_Compare(value("119.00").get(), BE_Item_GetBuyPriceValue(item)));

  // A payment needs an invoice.
  foxtest::MessageBoxes boxes;
  command(true, FM_BusinessTaskPage::ID_ADD_PAYMENT);
  EXPECT_TRUE(boxes.any("Not an Invoice"));
}

TEST_F(TaskCommandsTest, MarkingPrintedAndMailedReachesBookAndRow) {
  const uint32_t jobId = startTask(false, FM_BusinessTaskPage::ID_NEW_TASK_DELIVERY);
  ASSERT_EQ(0, bizdocs::writeSender());
  command(false, FM_BusinessTaskPage::ID_CREATE_PDF);
  command(false, FM_BusinessTaskPage::ID_MARK_PRINTED);
  command(false, FM_BusinessTaskPage::ID_MARK_MAILED);
  EXPECT_EQ(BE_JOB_FLAGS_PRINTED | BE_JOB_FLAGS_MAILED, BE_Job_GetFlags(storedJob(jobId, false).get()));
  command(false, FM_BusinessTaskPage::ID_MARK_PRINTED);
  EXPECT_EQ(BE_JOB_FLAGS_MAILED, BE_Job_GetFlags(storedJob(jobId, false).get()));
  FF_JobTreeItem *row = side(false)->getJobTree()->findJobItemById((int)jobId);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(BE_JOB_FLAGS_MAILED, BE_Job_GetFlags(row->getJob()));
  EXPECT_TRUE(row->getFlags() & FF_JobTreeItem::FLAG_MAILED);
  EXPECT_FALSE(row->getFlags() & FF_JobTreeItem::FLAG_PRINTED);
}

TEST_F(TaskCommandsTest, ClosedTaskLeavesThePageButStaysInTheBook) {
  startTask(true, FM_BusinessTaskPage::ID_NEW_TASK_ORDER);
  // A hasty Return keeps the task: No is the question's default.
  guitest::laterWithModal<FXMessageBox>([](FXMessageBox *) { guitest::user::key(KEY_Return); });
  command(true, FM_BusinessTaskPage::ID_CLOSE_TASK);
  EXPECT_NE(0, (int)foxtest::treeRows(side(true)->getJobTree()).size());
  guitest::laterWithModal<FXMessageBox>(
      [](FXMessageBox *box) { useractions::press(box, FXMessageBox::ID_CLICKED_YES); });
  command(true, FM_BusinessTaskPage::ID_CLOSE_TASK);
  EXPECT_EQ(0, (int)foxtest::treeRows(side(true)->getJobTree()).size());
  std::vector<be::TaskPtr> tasks = storedTasks();
  ASSERT_EQ(1u, tasks.size());
  EXPECT_EQ((uint32_t)BE_TASK_FLAGS_INCOMING, BE_Task_GetFlags(tasks[0].get()));
}

TEST_F(TaskCommandsTest, RefusedEditLeavesTheBookAsItWas) {
  // The book is already in an edit: the command's own edit is refused, the dialog comes back
  // and the user cancels it.
  ASSERT_EQ(0, BE_Book_BeginEdit(book_.get(), 0));
  int passes = 0;
  ffDialogs().editJob = [&passes](FF_App *, FXWindow *, const FXString &, BE_JOB *job, int) {
    BE_Job_SetPartnerId(job, 42);
    return ++passes == 1;
  };
  foxtest::MessageBoxes boxes;
  command(true, FM_BusinessTaskPage::ID_NEW_TASK_INVOICE);
  ASSERT_EQ(0, BE_Book_EndEdit(book_.get(), BE_BOOK_FLAGS_ABORT));
  EXPECT_TRUE(boxes.any("Database Error"));
  EXPECT_EQ(2, passes);
  EXPECT_TRUE(storedTasks().empty());
}

// The memo of the job the dialog shows ("" for none).
std::string memoOf(const BE_JOB *job) { return BE_Job_GetMemo(job) ? BE_Job_GetMemo(job) : ""; }

// Two programs change one job: A's store is refused with a box that says so in words with its
// code; "No" brings the dialog back with A's input, "Yes" takes what the book holds; B's
// change is never overwritten.
TEST_F(TaskCommandsTest, AJobStoreOverAnotherProgramsChangeKeepsTheInputAndOffersToReload) {
  const uint32_t orderId = startTask(true, FM_BusinessTaskPage::ID_NEW_TASK_ORDER);
  ASSERT_NE(0u, orderId);
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  foxtest::MessageBoxes boxes;
  std::vector<std::string> memosShown;
  ffDialogs().editJob = [&](FF_App *, FXWindow *, const FXString &, BE_JOB *job, int) {
    memosShown.push_back(memoOf(job));
    if (memosShown.size() == 1) {
      BE_JOB *read = nullptr;
      EXPECT_EQ(0, BE_Book_ReadJob(other.get(), BE_BOOK_TABLE_TYPE_JOB, orderId, &read));
      be::JobPtr seenByB(read);
      EXPECT_EQ(0, BE_Book_ReadJobSubObjects(other.get(), seenByB.get(), 1));
      be::JobPtr editedByB(BE_Job_dup(seenByB.get()));
      BE_Job_SetMemo(editedByB.get(), "by B");
      EXPECT_EQ(0, BE_Book_ApplyJob(other.get(), editedByB.get(), seenByB.get(), 1));
      boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
    } else {
      boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_YES);
    }
    BE_Job_SetMemo(job, "typed by A");
    return true;
  };
  clickJob(true, orderId);
  command(true, FM_BusinessTaskPage::ID_EDIT_JOB);
  EXPECT_EQ((std::vector<std::string>{"", "typed by A"}), memosShown);
  ASSERT_EQ(2u, boxes.boxes().size());
  const std::string text = boxes.boxes()[0].text;
  EXPECT_NE(std::string::npos, text.find("another program")) << text;
  EXPECT_NE(std::string::npos, text.find(std::to_string(STV_ERROR_CHANGED))) << text;
  EXPECT_EQ("by B", memoOf(storedJob(orderId, true).get()));
  // The page shows what the book holds.
  FF_JobTreeItem *row = side(true)->getJobTree()->findJobItemById((int)orderId);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ("by B", memoOf(row->getJob()));
  BE_Book_Close(other.get(), 0);
}

// A new task stored while another program holds the write lock: the box says in words that
// the book is busy, with the code after it, and the dialog comes back with the input; once
// the other program is done the same input is stored, once.
TEST_F(TaskCommandsTest, ANewJobStoredWhileTheBookIsBusyKeepsTheInputAndSaysWhy) {
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  ASSERT_EQ(0, STV_DB_SetBusyTimeout(BE_Book_GetDataBase(book_.get()), 50));
  ASSERT_EQ(0, BE_Book_BeginEdit(other.get(), 0));
  std::vector<std::string> memosShown;
  ffDialogs().editJob = [&](FF_App *, FXWindow *, const FXString &, BE_JOB *job, int) {
    memosShown.push_back(memoOf(job));
    if (memosShown.size() == 2) EXPECT_EQ(0, BE_Book_EndEdit(other.get(), 0));
    BE_Job_SetMemo(job, "typed");
    return true;
  };
  foxtest::MessageBoxes boxes;
  command(true, FM_BusinessTaskPage::ID_NEW_TASK_INVOICE);
  EXPECT_EQ((std::vector<std::string>{"", "typed"}), memosShown);
  ASSERT_EQ(1u, boxes.boxes().size());
  const std::string text = boxes.boxes()[0].text;
  EXPECT_NE(std::string::npos, text.find("busy in another program")) << text;
  EXPECT_LT(text.find("busy"), text.find(std::to_string(VELK_ERROR_NOT_AVAILABLE))) << text;
  ASSERT_EQ(1u, storedTasks().size());
  const uint32_t jobId = currentJobId(true);
  ASSERT_NE(0u, jobId);
  EXPECT_EQ("typed", memoOf(storedJob(jobId, true).get()));
  BE_Book_Close(other.get(), 0);
}

}  // namespace

namespace {

TEST_F(TaskCommandsTest, DeletedJobLeavesBookAndPage) {
  const uint32_t orderId = startTask(false, FM_BusinessTaskPage::ID_NEW_TASK_ORDER);
  ASSERT_NE(0u, orderId);
  events_.clear();
  command(false, FM_BusinessTaskPage::ID_DELETE_JOB);
  BE_JOB *gone = nullptr;
  EXPECT_LT(BE_Book_ReadJob(book_.get(), BE_BOOK_TABLE_TYPE_JOB, orderId, &gone), 0);
  BE_Job_free(gone);
  EXPECT_EQ(nullptr, side(false)->getJobTree()->findJobItemById((int)orderId));
  EXPECT_EQ((std::vector<std::string>{"rec:tableChanged11", "rec:tableChanged13"}), events_);
}

}  // namespace

namespace {

// Puts a trigger into the book's database file that makes every operation ("DELETE",
// "UPDATE") on the table type's table fail, so that a command's edit fails half-way.
void refuseInBook(BE_BOOK *book, const std::string &file, int tableType, const std::string &operation) {
  const std::string table = "t" + std::to_string(BE_Book_GetTableId(book, tableType));
  const std::string sql = "CREATE TRIGGER refuse_" + operation + "_" + table + " BEFORE " + operation + " ON " + table +
                          " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
  sqlite3 *conn = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr)) << sqlite3_errmsg(conn);
  sqlite3_close(conn);
}

// Answers every pass of the conflicts dialog that comes up with Ok (its preselected
// solutions) or Cancel, counting the passes; stops with the test's dropPendingActions.
void answerConflicts(bool ok, int *passes) {
  guitest::later([ok, passes] {
    if (auto *dialog = dynamic_cast<FF_ConflictHandler *>(guitest::findModal())) {
      ++*passes;
      useractions::press(dialog, ok ? FXDialogBox::ID_ACCEPT : FXDialogBox::ID_CANCEL);
    }
    answerConflicts(ok, passes);
  });
}

class TaskLifecycleTest : public TaskCommandsTest {
protected:
  void TearDown() override {
    guitest::dropPendingActions();
    TaskCommandsTest::TearDown();
  }
  // A buy task with an invoice of one line, its row current → the invoice's id.
  uint32_t buyInvoice() {
    const uint32_t id = startTask(true, FM_BusinessTaskPage::ID_NEW_TASK_INVOICE);
    addLine(id, "119.00");
    side(true)->reload();
    clickJob(true, id);
    return id;
  }
  size_t stored(int tableType) {
    return tableType == BE_BOOK_TABLE_TYPE_TASK ? storedTasks().size() : storedCount(tableType);
  }
  size_t storedCount(int tableType) {
    if (tableType == BE_BOOK_TABLE_TYPE_JOB) {
      be::JobListPtr list(BE_Job_List_new());
      BE_Book_ReadJobList(book_.get(), tableType, list.get());
      return BE_Job_List_GetCount(list.get());
    }
    be::ItemListPtr list(BE_Item_List_new());
    BE_Book_ReadItemList(book_.get(), tableType, list.get());
    return BE_Item_List_GetCount(list.get());
  }
  std::vector<size_t> counts() {
    return {stored(BE_BOOK_TABLE_TYPE_TASK), stored(BE_BOOK_TABLE_TYPE_JOB), stored(BE_BOOK_TABLE_TYPE_ITEM)};
  }
  std::string databaseFile() { return home_.file("book") + "/" STV_DB_DIR_FILENAME; }
};

// The conflicts dialog lists the task's job, then the job's line; Ok deletes all three in one
// edit and the page broadcasts tasks, jobs and items. Cancel leaves everything.
TEST_F(TaskLifecycleTest, DeletingATaskThroughTheConflictsDialog) {
  buyInvoice();
  const std::vector<size_t> before = {1, 1, 1};
  ASSERT_EQ(before, counts());

  int passes = 0;
  answerConflicts(false, &passes);
  command(true, FM_BusinessTaskPage::ID_DELETE_TASK);
  EXPECT_EQ(1, passes);
  EXPECT_EQ(before, counts());
  EXPECT_EQ(2u, foxtest::treeRows(side(true)->getJobTree()).size());
  guitest::dropPendingActions();

  passes = 0;
  events_.clear();
  ASSERT_TRUE(
      pagesteps::clickLabel(side(true)->getJobTree(), side(true)->getJobTree()->getFirstItem()));  // the task row
  answerConflicts(true, &passes);
  command(true, FM_BusinessTaskPage::ID_DELETE_TASK);
  EXPECT_EQ(2, passes);
  EXPECT_EQ((std::vector<size_t>{0, 0, 0}), counts());
  EXPECT_EQ(0u, foxtest::treeRows(side(true)->getJobTree()).size());
  EXPECT_EQ((std::vector<std::string>{"rec:tableChanged10", "rec:tableChanged11", "rec:tableChanged13"}), events_);
}

// The task's own delete is refused after the solutions deleted its job and line: the whole
// edit is undone, "Database Error" shown, the page still shows the task.
TEST_F(TaskLifecycleTest, ARefusedTaskDeleteUndoesTheSolutions) {
  buyInvoice();
  refuseInBook(book_.get(), databaseFile(), BE_BOOK_TABLE_TYPE_TASK, "DELETE");
  foxtest::MessageBoxes boxes;
  int passes = 0;
  answerConflicts(true, &passes);
  events_.clear();
  command(true, FM_BusinessTaskPage::ID_DELETE_TASK);
  EXPECT_EQ(2, passes);
  EXPECT_TRUE(boxes.any("Database Error"));
  EXPECT_EQ((std::vector<size_t>{1, 1, 1}), counts());
  EXPECT_EQ(2u, foxtest::treeRows(side(true)->getJobTree()).size());
  EXPECT_TRUE(events_.empty());
}

TEST_F(TaskLifecycleTest, ARefusedCloseLeavesTheTaskOpen) {
  buyInvoice();
  refuseInBook(book_.get(), databaseFile(), BE_BOOK_TABLE_TYPE_TASK, "UPDATE");
  foxtest::MessageBoxes boxes;
  boxes.answer("Close Task", FXMessageBox::ID_CLICKED_YES);
  events_.clear();
  command(true, FM_BusinessTaskPage::ID_CLOSE_TASK);
  EXPECT_TRUE(boxes.any("Database Error"));
  std::vector<be::TaskPtr> tasks = storedTasks();
  ASSERT_EQ(1u, tasks.size());
  EXPECT_EQ(kOpenBuy, BE_Task_GetFlags(tasks[0].get()));
  EXPECT_EQ(2u, foxtest::treeRows(side(true)->getJobTree()).size());
  EXPECT_TRUE(events_.empty());
}

// The payment dialog itself, on each side, through "Add Payment" and "Edit Job": the page's
// direction puts the invoice's open sum where the dialog reads and writes it (the buy price
// on "Buys", the sell price on "Sells").
TEST_F(TaskLifecycleTest, PaymentsMeetTheRealPaymentDialogOnTheirSidesPrice) {
  const uint32_t eur = addCurrency("EUR");
  ffDialogs().editJob = [eur](FF_App *, FXWindow *, const FXString &, BE_JOB *job, int) {
    BE_Job_SetCommodityId(job, eur);
    return true;
  };
  ffDialogs().editPayment = ffBuiltInDialogs().editPayment;
  for (const bool buys : {true, false}) {
    const uint32_t invoiceId = startTask(buys, FM_BusinessTaskPage::ID_NEW_TASK_INVOICE);
    addLine(invoiceId, "119.00");
    side(buys)->reload();
    clickJob(buys, invoiceId);
    std::vector<std::string> shown;
    auto answer = [&shown](const char *typed) {
      guitest::laterWithModal<FF_EditPayment>([&shown, typed](FF_EditPayment *d) {
        shown.push_back(d->getAmountEdit()->getText().text());
        if (typed) d->getAmountEdit()->setText(typed);
        useractions::clickOk(d);
        if (d->shown()) useractions::clickCancel(d);  // refused: no amount
      });
    };
    answer(nullptr);
    command(buys, FM_BusinessTaskPage::ID_ADD_PAYMENT);
    const uint32_t paymentId = currentJobId(buys);
    ASSERT_NE(invoiceId, paymentId) << buys;
    answer("100.00 EUR");
    command(buys, FM_BusinessTaskPage::ID_EDIT_JOB);
    EXPECT_EQ((std::vector<std::string>{"119.00 EUR", "119.00 EUR"}), shown) << buys;

    be::JobPtr payment = storedJob(paymentId, buys);
    ASSERT_EQ(1u, BE_Item_List_GetCount(BE_Job_GetItems(payment.get()))) << buys;
    const BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(payment.get()));
    const STV_VALUE *paid = buys ? BE_Item_GetBuyPriceValue(item) : BE_Item_GetSellPriceValue(item);
    const STV_VALUE *other = buys ? BE_Item_GetSellPriceValue(item) : BE_Item_GetBuyPriceValue(item);
    ASSERT_NE(nullptr, paid) << buys;
    EXPECT_EQ(0, STV_Value_Compare(value("100.00").get(), paid)) << buys;
    EXPECT_TRUE(other == nullptr || STV_Value_IsZero(other)) << buys;  // the book reads an unset price as 0
  }
}

}  // namespace
