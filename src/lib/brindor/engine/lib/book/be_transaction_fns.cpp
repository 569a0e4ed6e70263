// Calculations over the splits of a transaction and the text search over transactions.
#include <engine/lib/book/be_transaction_fns.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_split.h>
#include <strovia/value.h>
#include <velkano/init.h>

#include "engine/lib/book/be_accounting_fns_p.h"
#include "engine/lib/book/be_split_p.h"
#include "engine/lib/book/be_transaction_p.h"

using namespace be_accounting_detail;

namespace {

// Computes sums over the splits of a transaction, picks single splits and marks transactions that
// match a text. findSplit is the shared walk: it stops at the first split for which the predicate
// returns true. The sums and bestSplit instead collect into captured variables and return false,
// which keeps the walk going to the end of the list. Sums are built in owned values and released
// to the caller, whereas returned splits stay in the transaction's list.
void assertTransaction(const BE_TRANSACTION *t) {
  VELK_ASSERT(t);
  VELK_ASSERT(t->_refCount);
}

// The first split of the list for which pred holds, or NULL.
template <typename Pred>
BE_SPLIT *findSplit(const BE_TRANSACTION *t, Pred &&pred) {
  if (!t->splitList) return nullptr;
  for (BE_SPLIT *s = BE_Split_List_First(t->splitList); s; s = BE_Split_List_Next(s))
    if (pred(s)) return s;
  return nullptr;
}

// The split whose amount is strictly better than all before it by better(candidate, best),
// among those for which eligible holds; the first of equals wins.
template <typename Eligible, typename Better>
BE_SPLIT *bestSplit(const BE_TRANSACTION *t, Eligible &&eligible, Better &&better) {
  BE_SPLIT *best = nullptr;
  findSplit(t, [&](BE_SPLIT *s) {
    // Splits without an amount are passed over before eligible and better see them. With amounts
    // 5, 8 and 8 and "greater" as better, best moves to the first 8 and stays there.
    if (s->amount && eligible(s->amount) && (!best || better(s->amount, best->amount))) best = s;
    return false;
  });
  return best;
}

}  // namespace

BE_SPLIT *BE_Transaction_GetFirstSplit(const BE_TRANSACTION *t) {
  assertTransaction(t);
  return t->splitList ? BE_Split_List_First(t->splitList) : nullptr;
}

void BE_Transaction_AddSplit(BE_TRANSACTION *t, BE_SPLIT *split) {
  assertTransaction(t);
  if (!t->splitList) t->splitList = BE_Split_List_new();
  BE_Split_List_Add(split, t->splitList);
}

STV_VALUE *BE_Transaction_CalculateAmount(const BE_TRANSACTION *t, uint32_t commodityId) {
  assertTransaction(t);
  if (!t->splitList) return nullptr;
  stv::ValuePtr debit = ownValue(STV_Value_new());
  stv::ValuePtr credit = ownValue(STV_Value_new());
  findSplit(t, [&](BE_SPLIT *s) {
    if (s->amount && s->commodityId == commodityId)
      STV_Value_AddValue(STV_Value_IsNegative(s->amount) ? credit.get() : debit.get(), s->amount);
    return false;
  });
  // Half the sum of both sides, so an unbalanced transaction gives their average.
  STV_Value_SubValue(debit.get(), credit.get());
  stv::ValuePtr two = ownValue(STV_Value_fromString("2"));
  STV_Value_DivValue(debit.get(), two.get());
  return debit.release();
}

STV_VALUE *BE_Transaction_CalculateSum(const BE_TRANSACTION *t, uint32_t commodityId) {
  assertTransaction(t);
  if (!t->splitList) return nullptr;
  stv::ValuePtr sum = ownValue(STV_Value_new());
  findSplit(t, [&](BE_SPLIT *s) {
    if (s->amount && s->commodityId == commodityId) STV_Value_AddValue(sum.get(), s->amount);
    return false;
  });
  return sum.release();
}

STV_VALUE *BE_Transaction_SumOnAccount(const BE_TRANSACTION *t, uint32_t accountId, uint32_t *commodityId) {
  assertTransaction(t);
  stv::ValuePtr sum;
  uint32_t commodity = 0;
  bool first = true;
  findSplit(t, [&](BE_SPLIT *s) {
    if (s->accountId != accountId) return false;
    // The first split on the account fixes the commodity even if it has no amount. A separate flag
    // marks it because 0 can itself be a split's commodity id.
    if (first) commodity = s->commodityId;
    first = false;
    if (!s->amount || s->commodityId != commodity) return false;
    // The sum is created only when an amount is found, so the caller can tell NULL (no amount)
    // from a sum that comes to zero.
    if (!sum) sum = ownValue(STV_Value_new());
    STV_Value_AddValue(sum.get(), s->amount);
    return false;
  });
  // The commodity is written even when the result is NULL; it is 0 when no split is on the
  // account.
  if (commodityId) *commodityId = commodity;
  return sum.release();
}

int BE_Transaction_FindUnbalancedCommodity(const BE_TRANSACTION *t, uint32_t *commodityId) {
  assertTransaction(t);
  const BE_SPLIT *unbalanced = findSplit(t, [&](BE_SPLIT *s) {
    // Each commodity is summed once, at its first split.
    if (findSplit(t, [&](BE_SPLIT *e) { return e == s || e->commodityId == s->commodityId; }) != s) return false;
    // With splits of 10 in commodity 1, 5 in commodity 2 and −10 in commodity 1, the first sums to
    // zero and the search ends at the split in commodity 2.
    stv::ValuePtr sum(BE_Transaction_CalculateSum(t, s->commodityId));
    return sum && !STV_Value_IsZero(sum.get());
  });
  if (!unbalanced) return 0;
  if (commodityId) *commodityId = unbalanced->commodityId;
  return 1;
}

int BE_Transaction_SampleCommodities(const BE_TRANSACTION *t, uint32_t *ids, int capacity) {
  assertTransaction(t);
  if (!t->splitList) {
    VELK_LOG_ERROR(nullptr, "No splits");
    return 0;
  }
  int count = 0;
  for (BE_SPLIT *s = BE_Split_List_First(t->splitList); s; s = BE_Split_List_Next(s)) {
    if (s->commodityId == 0) {
      // A split not assigned yet (a new row, an imported booking's counter split) has none.
      VELK_LOG_DEBUG(nullptr, "No commodity id in amount");
      continue;
    }
    bool known = false;
    for (int i = 0; i < count && !known; i++) known = ids[i] == s->commodityId;
    if (known) continue;
    // Checked only after the search for known ids, so a full array still accepts repeats; the
    // first new id beyond capacity ends the sampling, and the ids already written remain valid.
    if (count >= capacity) {
      VELK_LOG_ERROR(nullptr, "Too many different commodities in this transaction");
      break;
    }
    ids[count++] = s->commodityId;
  }
  return count;
}

BE_SPLIT *BE_Transaction_GetMaxDebitSplit(const BE_TRANSACTION *t) {
  assertTransaction(t);
  return bestSplit(
      t, [](const STV_VALUE *v) { return STV_Value_IsPositive(v) != 0; },
      [](const STV_VALUE *v, const STV_VALUE *best) { return STV_Value_Compare(v, best) > 0; });
}

BE_SPLIT *BE_Transaction_GetMaxCreditSplit(const BE_TRANSACTION *t) {
  assertTransaction(t);
  // Smaller is better here: of −20 and −50, the split with −50 wins. Zero is not eligible, so a
  // list without negative amounts gives NULL.
  return bestSplit(
      t, [](const STV_VALUE *v) { return STV_Value_IsNegative(v) != 0; },
      [](const STV_VALUE *v, const STV_VALUE *best) { return STV_Value_Compare(v, best) < 0; });
}

BE_SPLIT *BE_Transaction_GetCounterSplit(const BE_TRANSACTION *t, uint32_t accountId) {
  assertTransaction(t);
  // A non-zero accountId looks for the account; 0 looks for the fixed flag instead, whatever
  // account that split is on.
  BE_SPLIT *reference = findSplit(t, [accountId](BE_SPLIT *s) {
    return accountId ? s->accountId == accountId : (s->runtimeFlags & BE_SPLIT_RTFLAGS_FIXED) != 0;
  });
  if (!reference) return nullptr;
  if (!reference->amount) return reference;
  // A zero amount has no opposite sign to look for, so the first split on a different account is
  // taken.
  if (STV_Value_IsZero(reference->amount) && accountId)
    return findSplit(t, [accountId](BE_SPLIT *s) { return s->accountId != accountId; });
  // The counter split is the largest one of the opposite sign: for a reference of −50 against 20
  // and 30, the split with 30 is returned.
  if (STV_Value_IsNegative(reference->amount)) return BE_Transaction_GetMaxDebitSplit(t);
  return BE_Transaction_GetMaxCreditSplit(t);
}

int BE_Transaction_Matches(const BE_TRANSACTION *t, const char *text) {
  VELK_ASSERT(t);
  if (!hasText(text)) return 1;
  // Each field is searched on its own, so a text that runs from one field into the next does not
  // match.
  for (const char *field : {t->memo, t->checkNumber, t->receipt})
    if (hasText(field) && BE_Utils_StrCaseStr(field, text)) return 1;
  return 0;
}

void BE_Transaction_List_SelectMatching(BE_TRANSACTION_LIST *p_list, const char *text) {
  if (!p_list) return;
  for (BE_TRANSACTION *t = BE_Transaction_List_First(p_list); t; t = BE_Transaction_List_Next(t)) {
    // Both outcomes write the flag, so no mark from an earlier search survives. An empty text
    // marks each transaction in the list.
    if (BE_Transaction_Matches(t, text))
      t->runtimeFlags |= BE_TRANSACTION_RTFLAGS_MATCHES;
    else
      t->runtimeFlags &= ~BE_TRANSACTION_RTFLAGS_MATCHES;
  }
}
