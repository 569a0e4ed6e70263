#pragma once
// Hand-written functions of BE_Job: its item lines, the distinct taxes of one side and the
// sums of one side (buy or sell).
#include <engine/lib/book/be_job.h>

#include <cstdint>

typedef struct STV_VALUE STV_VALUE;

// Appends the item to the job's item list; the job takes over the caller's reference.
void BE_Job_AddItem(BE_JOB *job, BE_ITEM *item);
// The first item line, NULL when the job has none.
BE_ITEM *BE_Job_GetFirstItem(const BE_JOB *job);

// Writes the distinct non-zero tax ids of the side to ids in order of first appearance and
// returns their number; stops at capacity with the error "Too many different taxes in this
// job". Without item list: "No items" and 0.
int BE_Job_SampleBuyTaxes(const BE_JOB *job, uint32_t *ids, int capacity);
int BE_Job_SampleSellTaxes(const BE_JOB *job, uint32_t *ids, int capacity);

// The sums add into the caller's value (never clearing it) and return 0; without item list
// they log "No items" and leave the value alone.
// Tax sums of the items whose tax id on the side is taxId (never those with tax id 0).
int BE_Job_CalculateBuyTax(const BE_JOB *job, uint32_t taxId, STV_VALUE *sum);
int BE_Job_CalculateSellTax(const BE_JOB *job, uint32_t taxId, STV_VALUE *sum);
// Price values of all items.
int BE_Job_CalculateBuyNetSum(const BE_JOB *job, STV_VALUE *sum);
int BE_Job_CalculateSellNetSum(const BE_JOB *job, STV_VALUE *sum);
// Price values and tax sum values of all items, whatever their tax id.
int BE_Job_CalculateBuyTotalSum(const BE_JOB *job, STV_VALUE *sum);
int BE_Job_CalculateSellTotalSum(const BE_JOB *job, STV_VALUE *sum);
