/*
 * Works out what a transaction lacks to balance and hands it to the caller as a new split.
 */
#include <dialogs/bookkeeping/ff_transactionrules.h>

#include <engine/lib/book/be_transaction_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>

BE_SPLIT *ffBalancingSplit(const BE_TRANSACTION *t) {
  BE_SPLIT *made = BE_Split_new();
  uint32_t commodityId = 0;
  for (const BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s && commodityId == 0; s = BE_Split_List_Next(s))
    commodityId = BE_Split_GetCommodityId(s);
  BE_Split_SetCommodityId(made, commodityId);
  stv::ValuePtr sum(BE_Transaction_CalculateSum(t, commodityId));
  // Amounts of -100 and +60 sum to -40, so the split gets +40.
  if (sum && !STV_Value_IsZero(sum.get())) {
    STV_Value_Negate(sum.get());
    BE_Split_SetAmount(made, sum.get());
  }
  return made;
}
