// Whole amounts in a currency's smallest unit, checked before a store writes them.
#include <engine/lib/book/be_book_amounts.h>

#include <strings.h>

#include <string>

#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_commodity_fns.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_split.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"

namespace {

// Refuses amounts that are not a whole multiple of their currency's smallest unit. The checks for
// jobs and transactions walk the lines or splits, skip those the old record already held
// unchanged, and hand the rest to BE_Book_RequireWholeAmount, which reads the currency from the
// book and, on a refusal, logs it and sets a readable reason. A result of 0 means no objection,
// which includes amounts that cannot be measured because no currency or valid unit is known. The
// first negative result ends a walk, and nothing is written to the book, so callers check before
// they store.
std::string amountInWords(const STV_VALUE *value) {
  velk::BufferPtr buf = velk::newBuffer(32);
  if (!value || STV_Value_toString(value, buf.get()) < 0) return "?";
  return VELK_Buffer_GetStart(buf.get());
}

std::string currencyInWords(const BE_COMMODITY *c) {
  // The order is the preference: code, then name, then the id, as in "currency 12".
  for (const char *text : {BE_Commodity_GetCode(c), BE_Commodity_GetName(c)})
    if (text && *text) return text;
  return "currency " + std::to_string(BE_Commodity_GetId(c));
}

bool sameAmount(const STV_VALUE *a, const STV_VALUE *b) {
  // Two missing amounts are equal; a missing one differs from a present one, even from zero.
  if (!a || !b) return a == b;
  return STV_Value_Compare(a, b) == 0;
}

using ItemValue = STV_VALUE *(*)(const BE_ITEM *);
// Used both for comparing with the old line and for the check itself, so a sum added here takes
// part in both.
constexpr ItemValue kLineSumsChecked[] = {BE_Item_GetBuyPriceValue, BE_Item_GetBuyTaxSumValue,
                                          BE_Item_GetSellPriceValue, BE_Item_GetSellTaxSumValue};

// Whether the old job holds a line of the item's id with the same currency and sums.
bool lineHeldUnchanged(const BE_JOB *oldJob, const BE_ITEM *item) {
  // Without an old job, or with an item id of 0, there is nothing to compare with and the line
  // counts as changed.
  const BE_ITEM_LIST *items = oldJob && BE_Item_GetId(item) ? BE_Job_GetItems(oldJob) : nullptr;
  for (const BE_ITEM *old = items ? BE_Item_List_First(items) : nullptr; old; old = BE_Item_List_Next(old)) {
    if (BE_Item_GetId(old) != BE_Item_GetId(item)) continue;
    if (BE_Item_GetCommodityId(old) != BE_Item_GetCommodityId(item)) return false;
    for (ItemValue sum : kLineSumsChecked)
      if (!sameAmount(sum(old), sum(item))) return false;
    // The first old line with the same id decides; later ones are not looked at.
    return true;
  }
  return false;
}

// As for job lines: a split with id 0, or one the old transaction does not hold, counts as changed
// and gets checked.
bool splitHeldUnchanged(const BE_TRANSACTION *old, const BE_SPLIT *split) {
  const BE_SPLIT_LIST *splits = old && BE_Split_GetId(split) ? BE_Transaction_GetSplitList(old) : nullptr;
  for (const BE_SPLIT *s = splits ? BE_Split_List_First(splits) : nullptr; s; s = BE_Split_List_Next(s))
    if (BE_Split_GetId(s) == BE_Split_GetId(split))
      return BE_Split_GetCommodityId(s) == BE_Split_GetCommodityId(split) &&
             sameAmount(BE_Split_GetAmount(s), BE_Split_GetAmount(split));
  return false;
}

}  // namespace

int BE_Book_RequireWholeAmount(BE_BOOK *book, uint32_t commodityId, const STV_VALUE *amount) {
  if (!amount || commodityId == 0) return 0;
  BE_COMMODITY *read = nullptr;
  const int rv = BE_Book_ReadCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodityId, &read);
  // Takes ownership before rv is looked at, so the commodity is freed on every return below.
  be::CommodityPtr commodity(read);
  // A book without such a currency (or without a table of currencies) has no unit to keep.
  if (rv == VELK_ERROR_NOT_FOUND || rv == VELK_ERROR_NOT_OPEN || (rv >= 0 && !commodity)) return 0;
  // Other read errors are passed on, so an amount that could not be checked is not reported as
  // acceptable.
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read commodity %u for its smallest unit (%d)", commodityId, rv);
    return rv;
  }
  const STV_VALUE *unit = BE_Commodity_GetSmallestUnit(commodity.get());
  // The unit is validated before it is used. With a unit of 0.01, 12.34 passes and 12.345 is
  // refused; with 0.05, 12.34 is refused too.
  if (!BE_Commodity_IsValidSmallestUnit(unit) || BE_Commodity_IsWholeInSmallestUnit(commodity.get(), amount)) return 0;
  const std::string label = currencyInWords(commodity.get());
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Amount %s %s is no whole multiple of its smallest unit", amountInWords(amount).c_str(),
                 label.c_str());
  // The arguments must keep the order of the placeholders: amount, currency, currency, unit, unit.
  VELK_Error_SetReasonf(
      "The amount %s %s is not a whole multiple of the smallest unit of %s (%s): no such amount can be paid. "
      "Round it to %s.",
      amountInWords(amount).c_str(), label.c_str(), label.c_str(), amountInWords(unit).c_str(),
      amountInWords(unit).c_str());
  return VELK_ERROR_INVALID;
}

int BE_Book_RequireWholeAmountInCode(BE_BOOK *book, const char *currencyCode, const STV_VALUE *amount) {
  if (!amount || !currencyCode || !*currencyCode) return 0;
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  const int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  if (rv == VELK_ERROR_NOT_OPEN) return 0;
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not read the currencies for their smallest units (%d)", rv);
    return rv;
  }
  // Letter case is ignored, so "eur" finds "EUR", and currencies without a code are skipped. The
  // first match decides, and its id leads to the same check as above. A code that is not found
  // passes, just as an unknown id does.
  for (const BE_COMMODITY *c = BE_Commodity_List_First(currencies.get()); c; c = BE_Commodity_List_Next(c))
    if (BE_Commodity_GetCode(c) && strcasecmp(BE_Commodity_GetCode(c), currencyCode) == 0)
      return BE_Book_RequireWholeAmount(book, BE_Commodity_GetId(c), amount);
  return 0;
}

int BE_Book_RequireWholeJobAmounts(BE_BOOK *book, const BE_JOB *newJob, const BE_JOB *oldJob) {
  const BE_ITEM_LIST *items = newJob ? BE_Job_GetItems(newJob) : nullptr;
  for (const BE_ITEM *item = items ? BE_Item_List_First(items) : nullptr; item; item = BE_Item_List_Next(item)) {
    // An amount already stored does not block saving other changes: with a unit of 0.01, a line
    // kept at 1.005 is skipped, but one changed from 1.005 to 1.006 is checked and refused.
    if (lineHeldUnchanged(oldJob, item)) continue;
    // The line's own currency wins: a line with 0 in a job with currency 3 is checked against 3.
    // If both are 0, the check accepts the sums.
    const uint32_t commodityId =
        BE_Item_GetCommodityId(item) ? BE_Item_GetCommodityId(item) : BE_Job_GetCommodityId(newJob);
    for (ItemValue sum : kLineSumsChecked)
      if (int rv = BE_Book_RequireWholeAmount(book, commodityId, sum(item)); rv < 0) return rv;
  }
  return 0;
}

int BE_Book_RequireWholeSplitAmounts(BE_BOOK *book, const BE_TRANSACTION *newTransaction,
                                     const BE_TRANSACTION *oldTransaction) {
  const BE_SPLIT_LIST *splits = newTransaction ? BE_Transaction_GetSplitList(newTransaction) : nullptr;
  for (const BE_SPLIT *s = splits ? BE_Split_List_First(splits) : nullptr; s; s = BE_Split_List_Next(s)) {
    if (splitHeldUnchanged(oldTransaction, s)) continue;
    // A split has no currency to fall back on, so one with commodity id 0 passes unmeasured.
    if (int rv = BE_Book_RequireWholeAmount(book, BE_Split_GetCommodityId(s), BE_Split_GetAmount(s)); rv < 0) return rv;
  }
  return 0;
}
