// Display path of items and the lookup by it.
#include <engine/lib/book/be_item_fns.h>

#include <engine/lib/book/be_tax_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/init.h>

#include "engine/lib/book/be_business_fns_p.h"
#include "engine/lib/book/be_item_p.h"

using namespace be_business_detail;

namespace {

// The stored unit price, else net ÷ quantity.
STV_VALUE *unitPriceOf(const STV_VALUE *stored, const STV_VALUE *net, const STV_VALUE *quantity) {
  // Derives unit prices, net sums and gross sums of item lines and finds items by their display
  // path. The buy and sell functions differ just in the fields they pass to shared helpers. Each
  // price function returns a new value or NULL, while the gross sums are added to a value the
  // caller supplies.
  return stored ? STV_Value_dup(stored) : BE_Item_UnitPriceFromNet(net, quantity);
}

// Adds price and tax sum, each where set.
void addLineTotal(STV_VALUE *sum, const STV_VALUE *price, const STV_VALUE *taxSum) {
  for (const STV_VALUE *value : {price, taxSum})
    if (value) STV_Value_AddValue(sum, value);
}

}  // namespace

void BE_Item_CalculateBuyTotalSum(const BE_ITEM *item, STV_VALUE *sum) {
  VELK_ASSERT(item);
  addLineTotal(sum, item->buyPriceValue, item->buyTaxSumValue);
}

void BE_Item_CalculateSellTotalSum(const BE_ITEM *item, STV_VALUE *sum) {
  VELK_ASSERT(item);
  addLineTotal(sum, item->sellPriceValue, item->sellTaxSumValue);
}

int BE_Item_PathToBuffer(const BE_ITEM *st, VELK_BUFFER *buf) {
  VELK_ASSERT(st);
  VELK_ASSERT(st->_refCount);
  VELK_ASSERT(buf);
  if (hasText(st->code)) VELK_Buffer_AppendString(buf, st->code);
  // Code "A1" with id 5 gives "A1 [5]"; without a code the path starts with the suffix's blank.
  appendIdSuffix(buf, st->id);
  return 0;
}

BE_ITEM *BE_Item_List_GetByPath(const BE_ITEM_LIST *st, const char *path) {
  VELK_ASSERT(st);
  VELK_ASSERT(path);
  return firstByPath(st, path, &BE_Item_List_First, &BE_Item_List_Next, &BE_Item_PathToBuffer);
}

STV_VALUE *BE_Item_UnitPriceFromNet(const STV_VALUE *net, const STV_VALUE *quantity) {
  if (net == nullptr) return nullptr;
  STV_VALUE *price = STV_Value_dup(net);
  // Leaves before the division, so a zero quantity never becomes a divisor.
  if (quantity == nullptr || STV_Value_IsZero(quantity)) return price;
  STV_Value_DivValue(price, quantity);
  stv::ValuePtr fourDecimals(STV_Value_fromString("0.0001"));
  // 10 for 3 pieces gives 3.3333.
  BE_Tax_RoundToUnit(price, fourDecimals.get());
  return price;
}

STV_VALUE *BE_Item_NetFromUnitPrice(const STV_VALUE *unitPrice, const STV_VALUE *quantity,
                                    const STV_VALUE *smallestUnit) {
  if (unitPrice == nullptr) return nullptr;
  STV_VALUE *net = STV_Value_dup(unitPrice);
  if (quantity != nullptr) STV_Value_MultValue(net, quantity);
  // Rounding comes after the multiplication, so the error of a rounded unit price is not fixed
  // early: 3 × 3.3333 = 9.9999 becomes 10.00 at a unit of 0.01.
  BE_Tax_RoundToUnit(net, smallestUnit);
  return net;
}

STV_VALUE *BE_Item_BuyUnitPrice(const BE_ITEM *item) {
  VELK_ASSERT(item);
  return unitPriceOf(item->buyUnitPriceValue, item->buyPriceValue, item->value);
}

STV_VALUE *BE_Item_SellUnitPrice(const BE_ITEM *item) {
  VELK_ASSERT(item);
  return unitPriceOf(item->sellUnitPriceValue, item->sellPriceValue, item->value);
}
