// Item lines of a job, the distinct taxes of a side and the side's sums.
#include <engine/lib/book/be_job.h>

#include <gtest/gtest.h>

#include <ostream>

#include <tuple>
#include <vector>

#include "business_test_support.h"

using namespace biztest;

namespace {

// Checks the tax breakdown and the sums of a job by running the same test bodies on its buy and
// its sell side. opsOf picks the four library functions of a side, and jobWithLines builds a job
// that holds the test amounts on that side and decoys on the opposite one. The parameterized tests
// call the functions through SideOps and compare what they add up with literal amounts, and a
// plain test at the end covers the item list itself.
enum class Side { Buy, Sell };

// The operations of one side, so that every case runs on both twins.
struct SideOps {
  int (*sample)(const BE_JOB *, uint32_t *, int);
  int (*tax)(const BE_JOB *, uint32_t, STV_VALUE *);
  int (*net)(const BE_JOB *, STV_VALUE *);
  int (*total)(const BE_JOB *, STV_VALUE *);
};

// The braces fill SideOps by position: sample, tax, net, total. Net and total share one signature,
// so swapping them would still compile and only wrong amounts would show it.
SideOps opsOf(Side side) {
  if (side == Side::Buy)
    return {&BE_Job_SampleBuyTaxes, &BE_Job_CalculateBuyTax, &BE_Job_CalculateBuyNetSum,
            &BE_Job_CalculateBuyTotalSum};
  return {&BE_Job_SampleSellTaxes, &BE_Job_CalculateSellTax, &BE_Job_CalculateSellNetSum,
          &BE_Job_CalculateSellTotalSum};
}

// A job whose lines carry the amounts on the given side; the other side gets decoys that
// must never count.
Job jobWithLines(Side side, const std::vector<SideAmounts> &lines) {
  Job job(BE_Job_new());
  // An operation that read the wrong side would sample tax id 99 and add 1000 for each line.
  const SideAmounts decoy{99, "1000", "1000"};
  for (const SideAmounts &line : lines) {
    // newItem takes the buy amounts first and the sell amounts second. The new item goes to the
    // job as a raw pointer and is not freed here.
    BE_Job_AddItem(job.get(), side == Side::Buy ? newItem(line, decoy) : newItem(decoy, line));
  }
  return job;
}

struct SumsCase {
  const char *name;
  std::vector<SideAmounts> lines;
  std::vector<uint32_t> taxes;          // sampled, in order of first appearance
  // Runs parallel to taxes: the test indexes both with the same counter, so each tax needs its sum
  // at the same position.
  std::vector<const char *> taxSums;    // per sampled tax
  const char *net;
  const char *total;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SumsCase.
void PrintTo(const SumsCase &c, std::ostream *os) { *os << c.name; }

class JobSums : public ::testing::TestWithParam<std::tuple<SumsCase, Side>> {};

TEST_P(JobSums, BreakdownOfOneSide) {
  const auto &[c, side] = GetParam();
  const SideOps ops = opsOf(side);
  Job job = jobWithLines(side, c.lines);
  LogCapture log;

  // Room for eight ids, so a case may list at most eight distinct taxes.
  uint32_t ids[8] = {};
  const int count = ops.sample(job.get(), ids, 8);
  EXPECT_EQ(c.taxes, std::vector<uint32_t>(ids, ids + count));
  for (size_t i = 0; i < c.taxes.size(); i++) {
    Value sum = zero();
    EXPECT_EQ(0, ops.tax(job.get(), c.taxes[i], sum.get()));
    EXPECT_TRUE(equals(sum.get(), c.taxSums[i])) << c.taxes[i] << ": " << text(sum.get());
  }
  // Tax id 0 stands for no tax. Even where a line with id 0 carries a tax sum of 19, asking for id
  // 0 adds nothing.
  Value taxZero = zero();
  EXPECT_EQ(0, ops.tax(job.get(), 0, taxZero.get()));
  EXPECT_TRUE(STV_Value_IsZero(taxZero.get()));

  Value net = zero();
  EXPECT_EQ(0, ops.net(job.get(), net.get()));
  EXPECT_TRUE(equals(net.get(), c.net)) << text(net.get());
  Value total = zero();
  EXPECT_EQ(0, ops.total(job.get(), total.get()));
  EXPECT_TRUE(equals(total.get(), c.total)) << text(total.get());
  // An empty item list is not worth a message, unlike the missing list tested further down.
  EXPECT_EQ(0u, log.size());
}

// In the first case both lines of tax 19 merge to 19 + 1.90 = 20.90, and the total is 160 net +
// 20.90 + 3.50 = 184.40. In the second, the total of 130 is 110 net + 19 + 1, although only the 1
// belongs to a tax id.
const SumsCase kSumsCases[] = {
    {"TaxesSampledOnceInOrder",
     {{19, "100", "19"}, {7, "50", "3.50"}, {19, "10", "1.90"}},
     {19, 7},
     {"20.90", "3.50"},
     "160",
     "184.40"},
    // The tax sum of a line without tax counts in the total and in no per-tax sum.
    {"TaxSumWithoutTaxIdOnlyInTotal", {{0, "100", "19"}, {5, "10", "1"}}, {5}, {"1"}, "110", "130"},
    {"AbsentValuesContributeNothing",
     {{3, nullptr, "2"}, {3, "10", nullptr}, {0, nullptr, nullptr}},
     {3},
     {"2"},
     "10",
     "12"},
    {"ZeroLinesWithoutTax", {{0, "0", "0"}, {0, nullptr, nullptr}}, {}, {}, "0", "0"},
    {"NoLines", {}, {}, {}, "0", "0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, JobSums,
                         ::testing::Combine(::testing::ValuesIn(kSumsCases),
                                            ::testing::Values(Side::Buy, Side::Sell)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Side::Buy ? "Buy" : "Sell");
                         });

class JobSidesTest : public ::testing::TestWithParam<Side> {};

TEST_P(JobSidesTest, SumsAddIntoTheCallersValue) {
  const SideOps ops = opsOf(GetParam());
  Job job = jobWithLines(GetParam(), {{4, "100", "19"}});
  // Starting at 0.01 tells adding from overwriting: 0.01 + 119 total + 100 net + 19 tax = 238.01.
  Value sum = value("0.01");
  ops.total(job.get(), sum.get());
  ops.net(job.get(), sum.get());
  ops.tax(job.get(), 4, sum.get());
  EXPECT_TRUE(equals(sum.get(), "238.01")) << text(sum.get());
}

struct CapacityCase {
  int capacity;
  int distinctTaxes;
  int result;
  int errors;
};

// With capacity 3 and four taxes, 10, 20 and 30 are stored and 40 causes the one error. A negative
// capacity acts like 0, and two taxes that do not fit still give a single error. A repeat or a
// line without tax causes none, even when the array is full.
TEST_P(JobSidesTest, SamplingStopsAtCapacityWithError) {
  const SideOps ops = opsOf(GetParam());
  const CapacityCase cases[] = {{3, 3, 3, 0}, {3, 4, 3, 1}, {0, 1, 0, 1}, {-1, 2, 0, 1}, {0, 0, 0, 0}};
  for (const CapacityCase &c : cases) {
    std::vector<SideAmounts> lines;
    for (int t = 1; t <= c.distinctTaxes; t++) lines.push_back({uint32_t(t * 10), "1", "1"});
    if (c.distinctTaxes > 0) lines.push_back({10, "1", "1"});  // a repeat is no new tax
    lines.push_back({0, "1", "1"});                             // nor is a line without tax
    Job job = jobWithLines(GetParam(), lines);
    // No case has a capacity above 3, so the 777 in the last slot must survive.
    uint32_t ids[5] = {0, 0, 0, 0, 777};
    LogCapture log;
    EXPECT_EQ(c.result, ops.sample(job.get(), ids, c.capacity)) << c.capacity << "/" << c.distinctTaxes;
    EXPECT_EQ(c.errors, log.count(VELK_LoggerLevel_Error, "Too many different taxes in this job"));
    for (int i = 0; i < c.result; i++) EXPECT_EQ(uint32_t((i + 1) * 10), ids[i]);
    EXPECT_EQ(777u, ids[4]);
  }
}

TEST_P(JobSidesTest, JobWithoutItemListLogsNoItems) {
  const SideOps ops = opsOf(GetParam());
  Job job(BE_Job_new());
  // A null list is a different state from the empty list of a new job: it logs an error, yet the
  // operations still return 0.
  BE_Job_SetItems(job.get(), nullptr);
  LogCapture log;
  uint32_t ids[2] = {5, 6};
  EXPECT_EQ(0, ops.sample(job.get(), ids, 2));
  EXPECT_EQ(5u, ids[0]);
  Value sum = value("3");
  EXPECT_EQ(0, ops.tax(job.get(), 1, sum.get()));
  EXPECT_EQ(0, ops.net(job.get(), sum.get()));
  EXPECT_EQ(0, ops.total(job.get(), sum.get()));
  EXPECT_TRUE(equals(sum.get(), "3"));
  // One message from each of the four operations. The count is taken before BE_Job_GetFirstItem
  // runs, so that call has no part in it.
  EXPECT_EQ(4, log.count(VELK_LoggerLevel_Error, "No items"));
  EXPECT_EQ(nullptr, BE_Job_GetFirstItem(job.get()));
}

INSTANTIATE_TEST_SUITE_P(Sides, JobSidesTest, ::testing::Values(Side::Buy, Side::Sell),
                         [](const auto &info) { return info.param == Side::Buy ? "Buy" : "Sell"; });

// The pointers are compared by identity, so the list has to hold the very items that were added,
// in the order of the calls.
TEST(JobItems, AddItemAppendsAndFirstItemStartsTheWalk) {
  Job job(BE_Job_new());
  EXPECT_EQ(nullptr, BE_Job_GetFirstItem(job.get()));
  BE_ITEM *first = BE_Item_new();
  BE_ITEM *second = BE_Item_new();
  BE_Job_AddItem(job.get(), first);
  BE_Job_AddItem(job.get(), second);
  EXPECT_EQ(first, BE_Job_GetFirstItem(job.get()));
  EXPECT_EQ(second, BE_Item_List_Next(first));
  EXPECT_EQ(2u, BE_Item_List_GetCount(BE_Job_GetItems(job.get())));
}

}  // namespace
