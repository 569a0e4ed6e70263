// The sums of an item line derived from one another by its tax, rounded to the smallest unit.
#include <engine/lib/book/be_tax_fns.h>

#include <engine/lib/book/be_commodity_fns.h>

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>

namespace {

stv::ValuePtr number(const char *text) { return stv::ValuePtr(STV_Value_fromString(text)); }

// The rate of a percentage tax; NULL for another type or without an amount.
const STV_VALUE *percentRate(const BE_TAX *tax) {
  return tax && BE_Tax_GetType(tax) == BE_Tax_Type_PercentualAmount ? BE_Tax_GetAmount(tax) : nullptr;
}

}  // namespace

void BE_Tax_RoundToUnit(STV_VALUE *value, const STV_VALUE *unit) {
  // A unit above 1 is no smallest unit (a stored denominator such as 100): rounding to it
  // would wipe out whole sums, so it counts as missing.
  const bool usable = unit && STV_Value_IsPositive(unit) && BE_Commodity_IsValidSmallestUnit(unit);
  stv::ValuePtr step(usable ? STV_Value_dup(unit) : STV_Value_fromString("0.01"));
  stv::ValuePtr steps(STV_Value_dup(value));
  STV_Value_DivValue(steps.get(), step.get());
  // The human-readable text with no decimals is the number of steps rounded half away from zero.
  velk::BufferPtr buf = velk::newBuffer(32);
  if (STV_Value_toHumanReadableString(steps.get(), buf.get(), 0) < 0) return;
  stv::ValuePtr rounded(STV_Value_fromString(VELK_Buffer_GetStart(buf.get())));
  if (!rounded) return;
  STV_Value_MultValue(rounded.get(), step.get());
  STV_Value_SetValue(value, rounded.get());
}

void BE_Tax_CalcFromNetSum(const BE_TAX *tax, const STV_VALUE *unit, const STV_VALUE *net,
                           STV_VALUE *taxSum) {
  if (!tax) {
    STV_Value_SetValue(taxSum, number("0").get());
    return;
  }
  if (BE_Tax_GetType(tax) == BE_Tax_Type_FixedAmount) {
    const STV_VALUE *amount = BE_Tax_GetAmount(tax);
    STV_Value_SetValue(taxSum, amount ? amount : number("0").get());
    return;
  }
  const STV_VALUE *rate = percentRate(tax);
  if (!rate) return;
  stv::ValuePtr sum(STV_Value_dup(net));
  STV_Value_MultValue(sum.get(), rate);
  STV_Value_DivValue(sum.get(), number("100").get());
  BE_Tax_RoundToUnit(sum.get(), unit);
  STV_Value_SetValue(taxSum, sum.get());
}

void BE_Tax_CalcFromTaxSum(const BE_TAX *tax, const STV_VALUE *unit, STV_VALUE *net, const STV_VALUE *taxSum) {
  const STV_VALUE *rate = percentRate(tax);
  if (!rate || STV_Value_IsZero(rate)) return;
  stv::ValuePtr sum(STV_Value_dup(taxSum));
  STV_Value_MultValue(sum.get(), number("100").get());
  STV_Value_DivValue(sum.get(), rate);
  BE_Tax_RoundToUnit(sum.get(), unit);
  STV_Value_SetValue(net, sum.get());
}

int BE_Tax_CalcFromTotal(const BE_TAX *tax, const STV_VALUE *unit, STV_VALUE *net, STV_VALUE *taxSum,
                         const STV_VALUE *total) {
  if (!tax) {
    STV_Value_SetValue(net, total);
    STV_Value_SetValue(taxSum, number("0").get());
    return 0;
  }
  if (BE_Tax_GetType(tax) == BE_Tax_Type_FixedAmount) {
    const STV_VALUE *amount = BE_Tax_GetAmount(tax);
    if (!amount) return 0;
    STV_Value_SetValue(taxSum, amount);
    STV_Value_SetValue(net, total);
    STV_Value_SubValue(net, amount);
    return 0;
  }
  const STV_VALUE *rate = percentRate(tax);
  if (!rate) return 0;
  stv::ValuePtr divisor(number("100"));
  STV_Value_AddValue(divisor.get(), rate);
  if (STV_Value_IsZero(divisor.get())) return VELK_ERROR_INVALID;
  stv::ValuePtr newNet(STV_Value_dup(total));
  STV_Value_MultValue(newNet.get(), number("100").get());
  STV_Value_DivValue(newNet.get(), divisor.get());
  BE_Tax_RoundToUnit(newNet.get(), unit);
  STV_Value_SetValue(net, newNet.get());
  STV_Value_SetValue(taxSum, total);
  STV_Value_SubValue(taxSum, newNet.get());
  return 0;
}
