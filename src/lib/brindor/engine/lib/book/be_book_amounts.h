#pragma once
// Amounts a store writes are whole multiples of their currency's smallest unit: a yen
// payment of 1000.4 is refused, never kept with a fraction of a yen. A refusal sets the
// reason in words (VELK_Error_SetReasonf) naming the amount, the currency and its unit.
#include <stdint.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_transaction.h>

typedef struct STV_VALUE STV_VALUE;

// → 0 when amount is NULL or a whole multiple of the smallest unit of the book's commodity
// commodityId, or when that commodity is none of the book's (or the book has no currency
// table open) or has no valid smallest unit
// (BE_Commodity_IsValidSmallestUnit; `check` names such a currency); VELK_ERROR_INVALID
// otherwise; the failed read's code when the commodity cannot be read.
int BE_Book_RequireWholeAmount(BE_BOOK *book, uint32_t commodityId, const STV_VALUE *amount);
// The same for a currency named by its code ("EUR", ASCII case ignored), as a bank transfer
// names it; a code the book does not know is not checked here.
int BE_Book_RequireWholeAmountInCode(BE_BOOK *book, const char *currencyCode, const STV_VALUE *amount);
// Each net and tax sum of the job's lines (item templates hold unit prices and are not
// checked here) in the line's currency; a line the old version (NULL: none) holds with the
// same sums is passed over, so that a job stored before keeps being editable. → as above.
int BE_Book_RequireWholeJobAmounts(BE_BOOK *book, const BE_JOB *newJob, const BE_JOB *oldJob);
// Each split's amount in its commodity; a split the old version holds with the same amount
// and commodity is passed over. → as above.
int BE_Book_RequireWholeSplitAmounts(BE_BOOK *book, const BE_TRANSACTION *newTransaction,
                                     const BE_TRANSACTION *oldTransaction);
