// Open tasks and open bills gathered from the task, job and item tables.
#include "engine/lib/business/be_openitems.h"

#include <gtest/gtest.h>

#include <ostream>

#include "business_book_support.h"

using namespace biztest;

namespace {

// Checks how open tasks and open bills are gathered from a book. The fixture creates a book with
// task, job and item tables, and its add helpers store rows that are linked by the ids they
// return, so a task has to be added before its jobs and a job before its items. openTasks and
// openBills then run the library's gathering on the stored rows, and the tests compare the lists,
// sums and quantities that come back. The last fixture leaves out the job table to see how a
// failing run ends.
constexpr uint32_t kOpenSell = BE_TASK_FLAGS_OPEN;
// Only the incoming flag separates a buy task from a sell task. Without the open flag a task is
// not gathered in either direction.
constexpr uint32_t kOpenBuy = BE_TASK_FLAGS_OPEN | BE_TASK_FLAGS_INCOMING;
// Default commodity of addJob, which the payment test expects to find again on the gathered task.
constexpr uint32_t kOpenItemsEur = 1;

class OpenItemsBook : public BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    // All three tables are needed even where a test stores no jobs or items, because gathering
    // fails with a negative code when the job table is missing.
    createBook({BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM});
  }

  uint32_t addTask(uint32_t flags) {
    be::TaskPtr task(BE_Task_new());
    BE_Task_SetFlags(task.get(), flags);
    EXPECT_EQ(0, BE_Book_AddTask(book(), BE_BOOK_TABLE_TYPE_TASK, task.get(), 1));
    // Read after the add, as no id is set on the task here. Jobs refer to the task by this number.
    return BE_Task_GetId(task.get());
  }
  uint32_t addJob(uint32_t taskId, int type, uint32_t referenceId = 0, uint32_t commodity = kOpenItemsEur) {
    Job job(BE_Job_new());
    BE_Job_SetTaskId(job.get(), taskId);
    BE_Job_SetType(job.get(), type);
    BE_Job_SetReferenceId(job.get(), referenceId);
    BE_Job_SetCommodityId(job.get(), commodity);
    EXPECT_EQ(0, BE_Book_AddJob(book(), BE_BOOK_TABLE_TYPE_JOB, job.get(), 1));
    return BE_Job_GetId(job.get());
  }
  // An item line with the amounts on the sell side, and ten times them on the buy side.
  void addItem(uint32_t jobId, const char *price, const char *taxSum, const char *code = nullptr,
               const char *quantity = "1") {
    // The buy side starts out empty and the sell side has tax id 0, so a tax sum given here counts
    // in the total without belonging to a tax.
    be::ItemPtr item(newItem({}, {0, price, taxSum}));
    Value buyPrice = value(price);
    if (buyPrice) {
      Value ten = value("10");
      // A price of 100 becomes 1000 on the buy side. The factor makes the two sides impossible to
      // confuse in a sum.
      STV_Value_MultValue(buyPrice.get(), ten.get());
    }
    BE_Item_SetBuyPriceValue(item.get(), buyPrice.get());
    BE_Item_SetJobId(item.get(), jobId);
    BE_Item_SetCode(item.get(), code);
    Value q = value(quantity);
    BE_Item_SetValue(item.get(), q.get());
    EXPECT_EQ(0, BE_Book_AddItem(book(), BE_BOOK_TABLE_TYPE_ITEM, item.get(), 1));
  }

  // An open task of the direction with an invoice of 100 + 19 and 50 + 9.50.
  uint32_t addInvoiceTask(uint32_t flags, uint32_t *invoiceId) {
    // On the sell side the invoice comes to 100 + 19 + 50 + 9.50 = 178.50, on the buy side to 1000
    // + 500 = 1500. The invoice id is written through the pointer, which therefore must not be
    // null.
    const uint32_t taskId = addTask(flags);
    *invoiceId = addJob(taskId, BE_Job_Type_Invoice);
    addItem(*invoiceId, "100", "19");
    addItem(*invoiceId, "50", "9.50");
    return taskId;
  }

  be::TaskListPtr openTasks(int selector) {
    be::TaskListPtr tasks(BE_Task_List_new());
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only be used in a function
    // that returns void.
    EXPECT_EQ(0, BE_Book_GetOpenTasks(book(), selector, tasks.get()));
    return tasks;
  }
  be::JobListPtr openBills(int selector) {
    be::JobListPtr jobs(BE_Job_List_new());
    EXPECT_EQ(0, BE_Book_GetOpenBills(book(), selector, jobs.get()));
    return jobs;
  }
};

struct PaymentCase {
  const char *payment;  // NULL: no payment job
  const char *open;
  uint32_t openBills;
};

void PrintTo(const PaymentCase &c, std::ostream *os) {
  *os << "payment " << (c.payment ? c.payment : "none");
}

class OpenItemsPayment : public OpenItemsBook, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(OpenItemsPayment, PaymentReducesInvoiceAndTask) {
  const PaymentCase &c = GetParam();
  uint32_t invoiceId = 0;
  const uint32_t taskId = addInvoiceTask(kOpenSell, &invoiceId);
  if (c.payment) addItem(addJob(taskId, BE_Job_Type_Payment, invoiceId), c.payment, nullptr);

  be::TaskListPtr tasks = openTasks(0);
  ASSERT_EQ(1u, BE_Task_List_GetCount(tasks.get()));
  const BE_TASK *task = BE_Task_List_First(tasks.get());
  EXPECT_EQ(taskId, BE_Task_GetId(task));
  EXPECT_NE(0u, BE_Task_GetDbId(task));
  EXPECT_EQ(kOpenItemsEur, BE_Task_GetCommodityId(task));
  EXPECT_TRUE(equals(BE_Task_GetTotalSum(task), "178.50")) << text(BE_Task_GetTotalSum(task));
  EXPECT_TRUE(equals(BE_Task_GetOpenSum(task), c.open)) << text(BE_Task_GetOpenSum(task));
  // The invoice is stored before the payment and is expected as the first job of the task.
  const BE_JOB *invoice = BE_Job_List_First(BE_Task_GetJobs(task));
  ASSERT_NE(nullptr, invoice);
  EXPECT_EQ(invoiceId, BE_Job_GetId(invoice));
  EXPECT_EQ(2u, BE_Item_List_GetCount(BE_Job_GetItems(invoice)));
  EXPECT_TRUE(equals(BE_Job_GetTotalSum(invoice), "178.50"));
  EXPECT_TRUE(equals(BE_Job_GetOpenSum(invoice), c.open)) << text(BE_Job_GetOpenSum(invoice));

  be::JobListPtr bills = openBills(0);
  // A fully paid invoice drops out of the bills, while its task was still listed above with an
  // open sum of 0.
  ASSERT_EQ(c.openBills, BE_Job_List_GetCount(bills.get()));
  if (c.openBills) {
    const BE_JOB *bill = BE_Job_List_First(bills.get());
    EXPECT_EQ(invoiceId, BE_Job_GetId(bill));
    EXPECT_TRUE(equals(BE_Job_GetTotalSum(bill), "178.50"));
    EXPECT_TRUE(equals(BE_Job_GetOpenSum(bill), c.open));
    // Bills come without their item lines, unlike the jobs inside a gathered task, which keep
    // them.
    EXPECT_EQ(0u, BE_Item_List_GetCount(BE_Job_GetItems(bill)));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenItemsPayment,
                         ::testing::Values(PaymentCase{"178.50", "0", 0},
                                           PaymentCase{"100", "78.50", 1},
                                           PaymentCase{nullptr, "178.50", 1}));

// Selector 0 gives the sell direction; 1 and 7 both give the buy direction. Of the four tasks
// stored, one is open in each direction, so each list must hold exactly one entry.
TEST_F(OpenItemsBook, SelectorChoosesDirectionAndSide) {
  uint32_t sellInvoice = 0, buyInvoice = 0;
  addInvoiceTask(kOpenSell, &sellInvoice);
  const uint32_t buyTask = addInvoiceTask(kOpenBuy, &buyInvoice);
  addInvoiceTask(BE_TASK_FLAGS_INCOMING, &sellInvoice);  // closed
  addInvoiceTask(0, &sellInvoice);                        // closed

  be::TaskListPtr buys = openTasks(1);
  ASSERT_EQ(1u, BE_Task_List_GetCount(buys.get()));
  EXPECT_EQ(buyTask, BE_Task_GetId(BE_Task_List_First(buys.get())));
  // The buy side of the items: ten times the sell price, no tax.
  EXPECT_TRUE(equals(BE_Task_GetTotalSum(BE_Task_List_First(buys.get())), "1500"));
  be::JobListPtr bills = openBills(7);
  ASSERT_EQ(1u, BE_Job_List_GetCount(bills.get()));
  EXPECT_EQ(buyInvoice, BE_Job_GetId(BE_Job_List_First(bills.get())));
  EXPECT_EQ(1u, BE_Task_List_GetCount(openTasks(0).get()));
}

// The payment refers to an invoice of a closed task, which is not gathered. The open invoice
// therefore keeps its 178.50 and stays a bill, even though the open sum of its task falls to
// 178.50 - 178.50 = 0.
TEST_F(OpenItemsBook, PaymentOfUncollectedInvoiceChangesNothing) {
  uint32_t closedInvoice = 0, openInvoice = 0;
  addInvoiceTask(0, &closedInvoice);
  const uint32_t taskId = addInvoiceTask(kOpenSell, &openInvoice);
  addItem(addJob(taskId, BE_Job_Type_Payment, closedInvoice), "178.50", nullptr);

  be::TaskListPtr tasks = openTasks(0);
  ASSERT_EQ(1u, BE_Task_List_GetCount(tasks.get()));
  const BE_TASK *task = BE_Task_List_First(tasks.get());
  EXPECT_TRUE(equals(BE_Job_GetOpenSum(BE_Job_List_First(BE_Task_GetJobs(task))), "178.50"));
  // The payment itself still lowers its own task's open sum.
  EXPECT_TRUE(equals(BE_Task_GetOpenSum(task), "0"));
  be::JobListPtr bills = openBills(0);
  ASSERT_EQ(1u, BE_Job_List_GetCount(bills.get()));
  EXPECT_TRUE(equals(BE_Job_GetOpenSum(BE_Job_List_First(bills.get())), "178.50"));
}

TEST_F(OpenItemsBook, ItemWithoutJobIsLoggedAndIgnored) {
  uint32_t invoiceId = 0;
  addInvoiceTask(kOpenSell, &invoiceId);
  addItem(0, "1000", nullptr);
  // Capturing starts after the rows are stored, so the one warning counted below comes from the
  // gathering.
  LogCapture log;
  be::TaskListPtr tasks = openTasks(0);
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Warning, "Item's job id is 0"));
  // Had the stray item been counted, the total would be 1178.50.
  EXPECT_TRUE(equals(BE_Task_GetTotalSum(BE_Task_List_First(tasks.get())), "178.50"));
}

// Missing rows are no error: an open task is listed without jobs, and once it has a job without
// items its total is a real 0.
TEST_F(OpenItemsBook, TaskWithoutJobsOrItemsStillCounts) {
  const uint32_t bare = addTask(kOpenSell);
  be::TaskListPtr tasks = openTasks(0);
  ASSERT_EQ(1u, BE_Task_List_GetCount(tasks.get()));
  EXPECT_EQ(bare, BE_Task_GetId(BE_Task_List_First(tasks.get())));

  // A job but still no item at all.
  addJob(bare, BE_Job_Type_Order);
  // The assignment frees the first list together with its tasks, so the task pointer is fetched
  // anew below.
  tasks = openTasks(0);
  ASSERT_EQ(1u, BE_Task_List_GetCount(tasks.get()));
  const BE_TASK *task = BE_Task_List_First(tasks.get());
  EXPECT_EQ(1u, BE_Job_List_GetCount(BE_Task_GetJobs(task)));
  EXPECT_TRUE(equals(BE_Task_GetTotalSum(task), "0"));
  EXPECT_EQ(0u, BE_Job_List_GetCount(openBills(0).get()));
}

// The order has commodity 0, which counts as unset, so the task takes 3 from the delivery and not
// 4 from the later invoice. Item codes match regardless of case: 10 of A1 ordered less 4 of a1
// delivered leaves 6 to deliver. The invoice has no items, so all 4 delivered stay open.
TEST_F(OpenItemsBook, OpenQuantitiesAndFirstCommodity) {
  const uint32_t taskId = addTask(kOpenSell);
  const uint32_t order = addJob(taskId, BE_Job_Type_Order, 0, 0);
  addItem(order, "100", nullptr, "A1", "10");
  const uint32_t delivery = addJob(taskId, BE_Job_Type_Delivery, 0, 3);
  addItem(delivery, "40", nullptr, "a1", "4");
  addJob(taskId, BE_Job_Type_Invoice, 0, 4);

  be::TaskListPtr tasks = openTasks(0);
  const BE_TASK *task = BE_Task_List_First(tasks.get());
  ASSERT_NE(nullptr, task);
  EXPECT_EQ(3u, BE_Task_GetCommodityId(task));
  const BE_ITEM *ordered = BE_Item_List_First(BE_Task_GetOpenOrderedItems(task));
  ASSERT_NE(nullptr, ordered);
  EXPECT_STREQ("A1", BE_Item_GetCode(ordered));
  EXPECT_TRUE(equals(BE_Item_GetValue(ordered), "6"));
  const BE_ITEM *delivered = BE_Item_List_First(BE_Task_GetOpenDeliveredItems(task));
  ASSERT_NE(nullptr, delivered);
  EXPECT_TRUE(equals(BE_Item_GetValue(delivered), "4"));
}

// With only a closed task in the book, both calls succeed and the entry already in each list stays
// the only one.
TEST_F(OpenItemsBook, NothingFoundLeavesCallersListsAlone) {
  addTask(0);
  be::TaskListPtr tasks(BE_Task_List_new());
  BE_Task_List_Add(BE_Task_new(), tasks.get());
  EXPECT_EQ(0, BE_Book_GetOpenTasks(book(), 0, tasks.get()));
  EXPECT_EQ(1u, BE_Task_List_GetCount(tasks.get()));
  be::JobListPtr jobs(BE_Job_List_new());
  BE_Job_List_Add(BE_Job_new(), jobs.get());
  EXPECT_EQ(0, BE_Book_GetOpenBills(book(), 0, jobs.get()));
  EXPECT_EQ(1u, BE_Job_List_GetCount(jobs.get()));
}

// Derives from BookTest directly, since the setup of OpenItemsBook would create the job table.
class OpenItemsWithoutJobTable : public BookTest {};

TEST_F(OpenItemsWithoutJobTable, FailingPassReturnsItsCodeAndHandsOverNothing) {
  createBook({BE_BOOK_TABLE_TYPE_TASK, BE_BOOK_TABLE_TYPE_ITEM});
  be::TaskPtr task(BE_Task_new());
  BE_Task_SetFlags(task.get(), kOpenSell);
  ASSERT_EQ(0, BE_Book_AddTask(book(), BE_BOOK_TABLE_TYPE_TASK, task.get(), 1));
  be::TaskListPtr tasks(BE_Task_List_new());
  // The expected value comes first, so this demands a result below 0. An open task is stored and
  // its table exists, yet the caller's list must stay empty rather than receive a partial result.
  EXPECT_GT(0, BE_Book_GetOpenTasks(book(), 0, tasks.get()));
  EXPECT_EQ(0u, BE_Task_List_GetCount(tasks.get()));
  be::JobListPtr jobs(BE_Job_List_new());
  EXPECT_GT(0, BE_Book_GetOpenBills(book(), 0, jobs.get()));
  EXPECT_EQ(0u, BE_Job_List_GetCount(jobs.get()));
}

}  // namespace
