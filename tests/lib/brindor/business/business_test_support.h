#pragma once
// Owning holders of the business records and short builders, on top of the engine tests'
// shared helpers.
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>

#include "brindor_test_support.h"

namespace biztest {

// The shared helpers this area uses.
using brindortest::Book, brindortest::Buffer, brindortest::Date, brindortest::DbNode, brindortest::EngineTest, brindortest::Job, brindortest::LogCapture, brindortest::Owned,
    brindortest::Partner, brindortest::Split, brindortest::Transaction, brindortest::Value, brindortest::date, brindortest::newBuffer, brindortest::readPartnerWithSubObjects,
    brindortest::text, brindortest::value;

inline Value zero() { return Value(STV_Value_new()); }
// Exact comparison of a value with a decimal text; "<null>" stands for no value.
inline bool equals(const STV_VALUE *v, const char *expected) {
  if (!v || !expected) return !v && !expected;
  Value e = value(expected);
  return STV_Value_Compare(v, e.get()) == 0;
}
// The amounts of one side of an item line; NULL leaves the value absent.
struct SideAmounts {
  uint32_t taxId = 0;
  const char *price = nullptr;
  const char *taxSum = nullptr;
};

// An item line with the given amounts on the buy and sell side (absent where NULL).
inline BE_ITEM *newItem(const SideAmounts &buy, const SideAmounts &sell) {
  BE_ITEM *item = BE_Item_new();
  Value v = value(buy.price);
  BE_Item_SetBuyPriceValue(item, v.get());
  v = value(buy.taxSum);
  BE_Item_SetBuyTaxSumValue(item, v.get());
  BE_Item_SetBuyTaxId(item, buy.taxId);
  v = value(sell.price);
  BE_Item_SetSellPriceValue(item, v.get());
  v = value(sell.taxSum);
  BE_Item_SetSellTaxSumValue(item, v.get());
  BE_Item_SetSellTaxId(item, sell.taxId);
  return item;
}

}  // namespace biztest
