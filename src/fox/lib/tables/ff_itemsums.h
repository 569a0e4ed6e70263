#pragma once
// The sums of one side of an item line (net sum, tax sum, and the total net + tax) derived
// from one another by the line's tax: a percentage (type 0, its amount the rate) or a fixed
// tax sum (type 1). Derived sums are rounded half away from zero to the smallest unit of the
// line's commodity, and where the tax sum follows from two others it takes the rest, so that
// net + tax is the total exactly and an invoice can be paid off in its smallest unit.
//
// tax: NULL for no tax. unit: the commodity's smallest unit; NULL, zero or negative stand for
// 0.01. net and taxSum are present values (a caller passes zero for a missing sum).
#include <engine/lib/book/be_tax.h>
#include <strovia/value.h>

// value rounded half away from zero to a multiple of unit.
void ffRoundToUnit(STV_VALUE *value, const STV_VALUE *unit);

// No tax: 0. Percentage with a rate: net × rate / 100. Fixed: the tax's amount (0 without).
// Otherwise taxSum stays.
void ffCalcFromNetSum(const BE_TAX *tax, const STV_VALUE *unit, const STV_VALUE *net, STV_VALUE *taxSum);
// Percentage with a rate that is not 0: net = taxSum × 100 / rate; otherwise net stays.
void ffCalcFromTaxSum(const BE_TAX *tax, const STV_VALUE *unit, STV_VALUE *net, const STV_VALUE *taxSum);
// No tax: net = total, taxSum = 0. Percentage with a rate: net = total × 100 / (100 + rate),
// taxSum = total − net. Fixed with an amount: taxSum = amount, net = total − amount. Otherwise
// both stay. → 0, or VELK_ERROR_INVALID with both unchanged for a rate of −100 %, from which
// no net sum follows.
int ffCalcFromTotal(const BE_TAX *tax, const STV_VALUE *unit, STV_VALUE *net, STV_VALUE *taxSum,
                    const STV_VALUE *total);
