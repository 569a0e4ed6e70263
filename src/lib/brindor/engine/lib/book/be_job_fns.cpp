// Item lines of a job, the distinct taxes of one side and the sums of one side.
#include <engine/lib/book/be_job_fns.h>

#include <algorithm>

#include <strovia/value.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include <engine/lib/book/be_item_fns.h>

#include "engine/lib/book/be_business_fns_p.h"
#include "engine/lib/book/be_job_p.h"

namespace {

// The fields of one side of an item line; buy and sell are exact twins.
struct ItemSide {
  // Collects the distinct tax ids of a job's item lines and adds up their tax, net and gross
  // amounts. Buy and sell run through the same routines: each public function passes the constant
  // for its side, whose function pointers pick the item fields. The sums are added to the caller's
  // value without clearing it, so its starting amount is part of the result.
  uint32_t (*taxId)(const BE_ITEM *);
  STV_VALUE *(*price)(const BE_ITEM *);
  STV_VALUE *(*taxSum)(const BE_ITEM *);
  // Gross amounts are left to the item's own function, so price plus tax is defined in one place.
  void (*addTotal)(const BE_ITEM *, STV_VALUE *);
};

// The entries are matched to the fields by position. Price and tax sum have the same type, so
// swapping them would still compile and yield wrong sums.
constexpr ItemSide kBuySide{&BE_Item_GetBuyTaxId, &BE_Item_GetBuyPriceValue,
                            &BE_Item_GetBuyTaxSumValue, &BE_Item_CalculateBuyTotalSum};
constexpr ItemSide kSellSide{&BE_Item_GetSellTaxId, &BE_Item_GetSellPriceValue,
                             &BE_Item_GetSellTaxSumValue, &BE_Item_CalculateSellTotalSum};

// The job's item list; NULL (logged "No items") when it has none.
const BE_ITEM_LIST *itemsOf(const BE_JOB *job) {
  VELK_ASSERT(job);
  VELK_ASSERT(job->_refCount);
  if (!job->items) VELK_LOG_ERROR(BE_LOGDOMAIN, "No items");
  return job->items;
}

void addIfSet(STV_VALUE *sum, const STV_VALUE *value) {
  // An amount that is not set contributes nothing.
  if (value) STV_Value_AddValue(sum, value);
}

int sampleTaxes(const BE_JOB *job, const ItemSide &side, uint32_t *ids, int capacity) {
  const BE_ITEM_LIST *items = itemsOf(job);
  if (!items) return 0;
  int count = 0;
  for (const BE_ITEM *item = BE_Item_List_First(items); item; item = BE_Item_List_Next(item)) {
    const uint32_t taxId = side.taxId(item);
    // Id 0 stands for no tax and is skipped. The search covers just the ids stored so far: lines
    // with 3, 5, 3 and 0 give 3 and 5, a count of 2.
    if (taxId == 0 || std::find(ids, ids + count, taxId) != ids + count) continue;
    // Tested after the duplicate check, so a full array is no error while the remaining lines
    // repeat known ids. A further new id ends the search, and the ids already stored are still
    // returned.
    if (count >= capacity) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Too many different taxes in this job");
      break;
    }
    ids[count++] = taxId;
  }
  return count;
}

// Adds per item what contribution(item) yields; the common loop of the sum operations.
template <typename Contribution>
int addOverItems(const BE_JOB *job, STV_VALUE *sum, Contribution contribution) {
  const BE_ITEM_LIST *items = itemsOf(job);
  // A missing item list leaves the sum unchanged and gives the same 0 as a completed loop.
  if (!items) return 0;
  for (const BE_ITEM *item = BE_Item_List_First(items); item; item = BE_Item_List_Next(item))
    contribution(item, sum);
  return 0;
}

int taxSum(const BE_JOB *job, const ItemSide &side, uint32_t taxId, STV_VALUE *sum) {
  return addOverItems(job, sum, [&](const BE_ITEM *item, STV_VALUE *s) {
    // Asking for tax id 0 adds nothing, even if lines without a tax exist.
    if (side.taxId(item) != 0 && side.taxId(item) == taxId) addIfSet(s, side.taxSum(item));
  });
}

int netSum(const BE_JOB *job, const ItemSide &side, STV_VALUE *sum) {
  return addOverItems(job, sum,
                      [&](const BE_ITEM *item, STV_VALUE *s) { addIfSet(s, side.price(item)); });
}

int totalSum(const BE_JOB *job, const ItemSide &side, STV_VALUE *sum) {
  return addOverItems(job, sum, [&](const BE_ITEM *item, STV_VALUE *s) { side.addTotal(item, s); });
}

}  // namespace

void BE_Job_AddItem(BE_JOB *job, BE_ITEM *item) {
  VELK_ASSERT(job);
  VELK_ASSERT(job->_refCount);
  // Adding needs an existing list; unlike the sums, which tolerate a missing one, this function
  // does not create or skip it.
  VELK_ASSERT(job->items);
  VELK_ASSERT(item);
  BE_Item_List_Add(item, job->items);
}

BE_ITEM *BE_Job_GetFirstItem(const BE_JOB *job) {
  VELK_ASSERT(job);
  VELK_ASSERT(job->_refCount);
  // A missing list gives NULL without a log entry.
  return job->items ? BE_Item_List_First(job->items) : nullptr;
}

// The caller provides room for capacity ids; entries beyond the returned count are not written.
int BE_Job_SampleBuyTaxes(const BE_JOB *job, uint32_t *ids, int capacity) {
  return sampleTaxes(job, kBuySide, ids, capacity);
}
int BE_Job_SampleSellTaxes(const BE_JOB *job, uint32_t *ids, int capacity) {
  return sampleTaxes(job, kSellSide, ids, capacity);
}

int BE_Job_CalculateBuyTax(const BE_JOB *job, uint32_t taxId, STV_VALUE *sum) {
  return taxSum(job, kBuySide, taxId, sum);
}
int BE_Job_CalculateSellTax(const BE_JOB *job, uint32_t taxId, STV_VALUE *sum) {
  return taxSum(job, kSellSide, taxId, sum);
}

int BE_Job_CalculateBuyNetSum(const BE_JOB *job, STV_VALUE *sum) {
  return netSum(job, kBuySide, sum);
}
int BE_Job_CalculateSellNetSum(const BE_JOB *job, STV_VALUE *sum) {
  return netSum(job, kSellSide, sum);
}

int BE_Job_CalculateBuyTotalSum(const BE_JOB *job, STV_VALUE *sum) {
  // A line with price 100 and tax 19 raises the sum by 119.
  return totalSum(job, kBuySide, sum);
}
int BE_Job_CalculateSellTotalSum(const BE_JOB *job, STV_VALUE *sum) {
  return totalSum(job, kSellSide, sum);
}
