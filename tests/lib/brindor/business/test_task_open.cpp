// Open ordered and open delivered quantities of a task.
#include <engine/lib/book/be_task.h>

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "business_test_support.h"

using namespace biztest;

namespace {

struct OpenTaskLine {
  const char *code;
  const char *quantity;   // NULL: no quantity
  const char *sellPrice;  // NULL: no amount
};

// The order of the jobs in a case counts: a delivery lowers ordered quantities only when its order
// stands before it in the task.
struct JobLines {
  int type;
  std::vector<OpenTaskLine> lines;
};

struct Entry {
  const char *code;
  const char *quantity;
  const char *sellPrice;
};

// The job comes back as a raw pointer that nothing here frees; taskWith puts it straight into the
// job list of its task.
BE_JOB *newJob(const JobLines &j) {
  BE_JOB *job = BE_Job_new();
  BE_Job_SetType(job, j.type);
  for (const OpenTaskLine &l : j.lines) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetCode(item, l.code);
    Value v = value(l.quantity);
    BE_Item_SetValue(item, v.get());
    v = value(l.sellPrice);
    BE_Item_SetSellPriceValue(item, v.get());
    BE_Job_AddItem(job, item);
  }
  return job;
}

be::TaskPtr taskWith(const std::vector<JobLines> &jobs) {
  be::TaskPtr task(BE_Task_new());
  // Jobs go in as the case lists them, so the calculation meets them in that order.
  for (const JobLines &j : jobs) BE_Job_List_Add(newJob(j), BE_Task_GetJobs(task.get()));
  return task;
}

// The ASSERT lines end this helper, not the test that calls it. The count is compared before the
// loop, so the walk with BE_Item_List_Next cannot run past the last entry.
void expectEntries(const BE_ITEM_LIST *list, const std::vector<Entry> &expected) {
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(expected.size(), BE_Item_List_GetCount(list));
  const BE_ITEM *item = BE_Item_List_First(list);
  for (const Entry &e : expected) {
    EXPECT_STREQ(e.code, BE_Item_GetCode(item));
    EXPECT_TRUE(equals(BE_Item_GetValue(item), e.quantity))
        << e.code << " quantity " << text(BE_Item_GetValue(item));
    EXPECT_TRUE(equals(BE_Item_GetSellPriceValue(item), e.sellPrice))
        << e.code << " sell " << text(BE_Item_GetSellPriceValue(item));
    // Every decimal field of an entry is set after a calculation.
    EXPECT_TRUE(equals(BE_Item_GetBuyPriceValue(item), "0"));
    // newJob sets no tax sums and no buy price, so a zero here comes from the calculation and not
    // from the lines.
    EXPECT_TRUE(equals(BE_Item_GetBuyTaxSumValue(item), "0"));
    EXPECT_TRUE(equals(BE_Item_GetSellTaxSumValue(item), "0"));
    item = BE_Item_List_Next(item);
  }
}

constexpr int kOrder = BE_Job_Type_Order;
constexpr int kDelivery = BE_Job_Type_Delivery;
constexpr int kInvoice = BE_Job_Type_Invoice;

struct OpenCase {
  const char *name;
  std::vector<JobLines> jobs;
  std::vector<Entry> ordered;
  std::vector<Entry> delivered;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of the case instead of
// the raw bytes of the struct.
void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.name; }

class TaskOpenItems : public ::testing::TestWithParam<OpenCase> {};

// Both calculations run on one task, so a line counted into the wrong list shows up. The billed
// list has to stay empty, even in the cases with invoices.
TEST_P(TaskOpenItems, OrderedAndDelivered) {
  const OpenCase &c = GetParam();
  be::TaskPtr task = taskWith(c.jobs);
  BE_Task_CalcOpenOrderedItems(task.get());
  BE_Task_CalcOpenDeliveredItems(task.get());
  expectEntries(BE_Task_GetOpenOrderedItems(task.get()), c.ordered);
  expectEntries(BE_Task_GetOpenDeliveredItems(task.get()), c.delivered);
  EXPECT_EQ(0u, BE_Item_List_GetCount(BE_Task_GetOpenBilledItems(task.get())));
}

// Orders add to the ordered list and deliveries take from it: 10 - 4 leaves 6, and 100 - 40 leaves
// 60. Deliveries add to the delivered list and invoices take from it. The two lists treat a
// missing code differently: a delivery without an earlier order leaves no ordered entry, while an
// invoice without a delivery makes one of -5 and -50. An entry goes once its quantity is zero,
// even with 100 - 90 = 10 of its amount left. Lines of one code add up across orders, 2 + 1 = 3
// for "A" and "a", under the spelling met first.
const OpenCase kOpenCases[] = {
    {"PartialDeliveryMatchedIgnoringCase",
     {{kOrder, {{"A1", "10", "100"}}}, {kDelivery, {{"a1", "4", "40"}}}},
     {{"A1", "6", "60"}},
     {{"a1", "4", "40"}}},
    {"FullDeliveryLeavesNothingOrdered",
     {{kOrder, {{"A1", "10", "100"}}}, {kDelivery, {{"A1", "10", "100"}}}},
     {},
     {{"A1", "10", "100"}}},
    {"OverDeliveryGoesNegative",
     {{kOrder, {{"A1", "10", "100"}}}, {kDelivery, {{"A1", "12", "120"}}}},
     {{"A1", "-2", "-20"}},
     {{"A1", "12", "120"}}},
    {"DeliveryBeforeOrderIsLost",
     {{kDelivery, {{"A1", "4", "40"}}}, {kOrder, {{"A1", "10", "100"}}}},
     {{"A1", "10", "100"}},
     {{"A1", "4", "40"}}},
    {"DeliveryNeverOrdered", {{kDelivery, {{"B2", "3", "30"}}}}, {}, {{"B2", "3", "30"}}},
    {"InvoiceNeverDelivered", {{kInvoice, {{"C3", "5", "50"}}}}, {}, {{"C3", "-5", "-50"}}},
    // Only the quantity decides: amounts left over do not keep an entry.
    {"InvoicedInFullWithOtherPrice",
     {{kDelivery, {{"A1", "10", "100"}}}, {kInvoice, {{"A1", "10", "90"}}}},
     {},
     {}},
    {"CodesKeepOrderOfFirstAppearance",
     {{kOrder, {{"B", "1", nullptr}, {"A", "2", "20"}}}, {kOrder, {{"a", "1", "10"}, {"C", "5", "5"}}}},
     {{"B", "1", "0"}, {"A", "3", "30"}, {"C", "5", "5"}},
     {}},
    {"LinesWithoutCodeOrQuantityCountNothing",
     {{kOrder, {{nullptr, "5", "5"}, {"", "5", "5"}, {"D", nullptr, "5"}}},
      {kDelivery, {{nullptr, "1", "1"}}}},
     {},
     {}},
    {"OtherJobTypesCountNothing",
     {{BE_Job_Type_Unknown, {{"A", "1", "1"}}},
      {BE_Job_Type_None, {{"A", "1", "1"}}},
      {BE_Job_Type_Request, {{"A", "1", "1"}}},
      {BE_Job_Type_Offer, {{"A", "1", "1"}}},
      {BE_Job_Type_Confirmation, {{"A", "1", "1"}}},
      {BE_Job_Type_Release, {{"A", "1", "1"}}},
      {BE_Job_Type_Payment, {{"A", "1", "1"}}},
      {BE_Job_Type_Reminder, {{"A", "1", "1"}}},
      {BE_Job_Type_Cancellation, {{"A", "1", "1"}}}},
     {},
     {}},
    {"NoJobs", {}, {}, {}},
};

// GoogleTest builds the test names from these, so each case name must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TaskOpenItems, ::testing::ValuesIn(kOpenCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Two orders share one entry. The first line creates it and gives it code, name, memo and units;
// the second adds its quantity, 10 + 2 = 12, and changes none of those.
TEST(TaskOpenItemsEntry, TakesNameMemoAndUnitsFromTheCreatingLine) {
  be::TaskPtr task = taskWith({{kOrder, {{"A1", "10", "100"}}}, {kOrder, {{"a1", "2", "20"}}}});
  BE_JOB *first = BE_Job_List_First(BE_Task_GetJobs(task.get()));
  BE_ITEM *line = BE_Job_GetFirstItem(first);
  BE_Item_SetName(line, "Screw");
  BE_Item_SetMemo(line, "steel");
  BE_Item_SetUnits(line, BE_Item_Units_Hours);
  // The ids are set to non-zero values so that a plain copy of the line would fail the checks for
  // 0 below.
  BE_Item_SetId(line, 44);
  BE_Item_SetJobId(line, 5);
  BE_Item_SetSellAccountId(line, 9);
  // Other units on the second line show that a later line does not overwrite those of the entry.
  BE_Item_SetUnits(BE_Job_GetFirstItem(BE_Job_List_Next(first)), BE_Item_Units_Liters);

  BE_Task_CalcOpenOrderedItems(task.get());
  const BE_ITEM *entry = BE_Item_List_First(BE_Task_GetOpenOrderedItems(task.get()));
  ASSERT_NE(nullptr, entry);
  EXPECT_STREQ("A1", BE_Item_GetCode(entry));
  EXPECT_STREQ("Screw", BE_Item_GetName(entry));
  EXPECT_STREQ("steel", BE_Item_GetMemo(entry));
  EXPECT_EQ(BE_Item_Units_Hours, BE_Item_GetUnits(entry));
  EXPECT_EQ(0u, BE_Item_GetId(entry));
  EXPECT_EQ(0u, BE_Item_GetJobId(entry));
  EXPECT_EQ(0u, BE_Item_GetSellAccountId(entry));
  EXPECT_TRUE(equals(BE_Item_GetValue(entry), "12"));
}

// The calculation does not empty the list first. One call gives 10 - 4 = 6; the second adds 10 and
// takes 4 again, which makes 12, and the amount goes from 60 to 120.
TEST(TaskOpenItemsTwice, SecondCallAddsEveryLineAgain) {
  be::TaskPtr task = taskWith({{kOrder, {{"A1", "10", "100"}}}, {kDelivery, {{"A1", "4", "40"}}}});
  BE_Task_CalcOpenOrderedItems(task.get());
  BE_Task_CalcOpenOrderedItems(task.get());
  expectEntries(BE_Task_GetOpenOrderedItems(task.get()), {{"A1", "12", "120"}});
}

TEST(TaskOpenItemsLists, EachCalculationChangesOnlyItsList) {
  be::TaskPtr task = taskWith({{kOrder, {{"A1", "10", "100"}}}, {kDelivery, {{"A1", "4", "40"}}}});
  BE_Task_CalcOpenOrderedItems(task.get());
  EXPECT_EQ(0u, BE_Item_List_GetCount(BE_Task_GetOpenDeliveredItems(task.get())));
  // With the list taken away, the calculation has to make a new one; expectEntries then checks
  // that it is not null.
  BE_Task_SetOpenDeliveredItems(task.get(), nullptr);
  BE_Task_CalcOpenDeliveredItems(task.get());
  expectEntries(BE_Task_GetOpenDeliveredItems(task.get()), {{"A1", "4", "40"}});
  expectEntries(BE_Task_GetOpenOrderedItems(task.get()), {{"A1", "6", "60"}});
}

}  // namespace
