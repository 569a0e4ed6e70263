#pragma once
// The sums of an invoice per tax rate: the net sums of each rate's lines added, and the tax
// of a percentage rate computed once from that net (rate × net, rounded half away from zero
// to the smallest unit), so that the tax per rate always equals rate times net per rate. A
// line's own tax sum is for information only; lines of a fixed tax, of a tax the list does
// not hold and of no tax (id 0) keep the sum of their own tax sums. Lines in different
// currencies never share a rate.
#include <cstdint>
#include <velkano/holders.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct BE_ITEM BE_ITEM;
typedef struct BE_JOB BE_JOB;
typedef struct BE_TAX_LIST BE_TAX_LIST;
typedef struct STV_VALUE STV_VALUE;
typedef struct BE_RATESUMS BE_RATESUMS;

// An empty set of sums; free with BE_RateSums_free (NULL is ignored).
BE_RATESUMS *BE_RateSums_new(void);
void BE_RateSums_free(BE_RATESUMS *sums);

// Adds one line: its net sum and its own tax sum (NULL counts as zero) to the rate of taxId
// in the currency commodityId. Rates keep the order in which they first appear.
void BE_RateSums_AddLine(BE_RATESUMS *sums, uint32_t commodityId, uint32_t taxId, const STV_VALUE *net,
                         const STV_VALUE *lineTax);
// Adds the item line's side (buy != 0: the buy side, else the sell side) in its currency,
// defaultCommodityId where it names none.
void BE_RateSums_AddItem(BE_RATESUMS *sums, const BE_ITEM *item, int buy, uint32_t defaultCommodityId);
// Adds every item line of one side of the job (buy != 0: the buy side, else the sell side),
// each in its own currency (the job's where the line names none).
void BE_RateSums_AddJob(BE_RATESUMS *sums, const BE_JOB *job, int buy);
// Computes the tax and gross of each rate and the totals from the lines added so far, with
// the rates of taxes and the smallest units of currencies (a currency not in the list, or
// without a valid unit: 0.01; either list may be NULL). Lines added later need another call.
void BE_RateSums_Finish(BE_RATESUMS *sums, const BE_TAX_LIST *taxes, const BE_COMMODITY_LIST *currencies);
// Reads the book's taxes and currencies, which BE_RateSums_Finish needs, into the lists; an
// empty table or one the book does not have open leaves its list empty. → 0 or the code of a
// failed read.
int BE_Book_ReadRateLists(BE_BOOK *book, BE_TAX_LIST *taxes, BE_COMMODITY_LIST *currencies);
// Reads the book's taxes and currencies and adds and finishes the job's side. → 0, or the
// code of a read that failed (the sums are then unfinished).
int BE_Book_CalcJobRateSums(BE_BOOK *book, const BE_JOB *job, int buy, BE_RATESUMS *sums);

// The number of rates, and the currency, tax id, net, tax and gross (net + tax) of rate i
// (0 ≤ i < count; the values stay the sums'). Tax and gross are zero before
// BE_RateSums_Finish.
int BE_RateSums_GetCount(const BE_RATESUMS *sums);
uint32_t BE_RateSums_GetCommodityId(const BE_RATESUMS *sums, int i);
uint32_t BE_RateSums_GetTaxId(const BE_RATESUMS *sums, int i);
const STV_VALUE *BE_RateSums_GetNet(const BE_RATESUMS *sums, int i);
const STV_VALUE *BE_RateSums_GetTax(const BE_RATESUMS *sums, int i);
const STV_VALUE *BE_RateSums_GetGross(const BE_RATESUMS *sums, int i);
// The totals over every rate: net, tax and gross (the invoice's total; an invoice has one
// currency).
const STV_VALUE *BE_RateSums_GetTotalNet(const BE_RATESUMS *sums);
const STV_VALUE *BE_RateSums_GetTotalTax(const BE_RATESUMS *sums);
const STV_VALUE *BE_RateSums_GetTotalGross(const BE_RATESUMS *sums);

// The owning holder: frees what it holds with its _free when it goes out of scope.
namespace be {

using RateSumsPtr = velk::Owned<BE_RATESUMS, BE_RateSums_free>;

}  // namespace be
