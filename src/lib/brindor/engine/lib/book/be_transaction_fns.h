#pragma once
// Hand-written functions of BE_Transaction: adding splits, sums over the splits of one
// commodity, the commodities used, the largest debit and credit split, the counter split of
// an account, and the text search.
#include <engine/lib/book/be_transaction.h>

#include <cstdint>

typedef struct STV_VALUE STV_VALUE;

// Some callers name the import flag this way; the same bit.
#define BE_TRANSACTION_RTFLAGS_IMPORTED BE_TRANSACTION_RTFLAGS_IMPORT

// The first split, NULL when there is no split list or it is empty.
BE_SPLIT *BE_Transaction_GetFirstSplit(const BE_TRANSACTION *t);
// Appends the split (which must be in no list); the transaction owns it afterwards.
void BE_Transaction_AddSplit(BE_TRANSACTION *t, BE_SPLIT *split);
// The amount moved in one commodity: (sum of the non-negative amounts − sum of the negative
// ones) / 2, a new value; NULL without a split list.
STV_VALUE *BE_Transaction_CalculateAmount(const BE_TRANSACTION *t, uint32_t commodityId);
// The sum of the amounts in one commodity, a new value; NULL without a split list.
STV_VALUE *BE_Transaction_CalculateSum(const BE_TRANSACTION *t, uint32_t commodityId);
// What a journal row of the account shows: the sum of the transaction's splits on the account
// in the commodity of the first of them (an invoice books one split per item), a new value,
// with that commodity in *commodityId (when given); NULL when no split on the account has an
// amount in it.
STV_VALUE *BE_Transaction_SumOnAccount(const BE_TRANSACTION *t, uint32_t accountId, uint32_t *commodityId);
// Whether the splits sum to zero in every commodity (the commodity of each split, which may
// differ from its account's; commodity 0 counts as one more): 0 when they do (no splits
// too), else 1 with the first such commodity, in list order, in *commodityId (when given).
int BE_Transaction_FindUnbalancedCommodity(const BE_TRANSACTION *t, uint32_t *commodityId);
// Writes the distinct non-zero commodity ids of the splits, in order of first appearance, to
// ids (at most capacity) and returns their number.
int BE_Transaction_SampleCommodities(const BE_TRANSACTION *t, uint32_t *ids, int capacity);
// The split with the largest positive (most negative) amount, the first of equals; NULL when
// there is none.
BE_SPLIT *BE_Transaction_GetMaxDebitSplit(const BE_TRANSACTION *t);
BE_SPLIT *BE_Transaction_GetMaxCreditSplit(const BE_TRANSACTION *t);
// The split on the other side of the first split of the account (accountId 0: of the first
// fixed split), or NULL.
BE_SPLIT *BE_Transaction_GetCounterSplit(const BE_TRANSACTION *t, uint32_t accountId);
// 1 when text (NULL or empty: always) occurs, ASCII case ignored, in the memo, check number
// or receipt; else 0.
int BE_Transaction_Matches(const BE_TRANSACTION *t, const char *text);
// Sets BE_TRANSACTION_RTFLAGS_MATCHES on the transactions that match text and clears it on
// the others; a NULL list does nothing.
void BE_Transaction_List_SelectMatching(BE_TRANSACTION_LIST *p_list, const char *text);
