#pragma once
// Hand-written functions of BE_Tax: the display path and the lookup by it, and the sums of
// an item line derived from one another by its tax.
#include <engine/lib/book/be_tax.h>

typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the name (else the code) and " [id]" for a stored tax; the buffer is not emptied
// first. Always 0.
int BE_Tax_PathToBuffer(const BE_TAX *st, VELK_BUFFER *buf);
// The first tax whose display path begins with path, ASCII case ignored (the empty path finds
// the first tax); NULL when none. The tax stays the list's.
BE_TAX *BE_Tax_List_GetByPath(const BE_TAX_LIST *st, const char *path);

// The sums of one side of an item line (net sum, tax sum, and the total net + tax) derived
// from one another by the line's tax: a percentage (its amount the rate) or a fixed tax sum.
// Derived sums are rounded half away from zero to the smallest unit of the line's commodity,
// and where the tax sum follows from two others it takes the rest, so that net + tax is the
// total exactly and an invoice can be paid off in its smallest unit.
//
// tax: NULL for no tax. unit: the commodity's smallest unit; NULL, zero, negative or above 1
// (no smallest unit: BE_Commodity_IsValidSmallestUnit) stand for 0.01.
// net and taxSum are present values (a caller passes zero for a missing sum).

// value rounded half away from zero to a multiple of unit.
void BE_Tax_RoundToUnit(STV_VALUE *value, const STV_VALUE *unit);
// No tax: 0. Percentage with a rate: net × rate / 100. Fixed: the tax's amount (0 without).
// Otherwise taxSum stays.
void BE_Tax_CalcFromNetSum(const BE_TAX *tax, const STV_VALUE *unit, const STV_VALUE *net, STV_VALUE *taxSum);
// Percentage with a rate that is not 0: net = taxSum × 100 / rate; otherwise net stays.
void BE_Tax_CalcFromTaxSum(const BE_TAX *tax, const STV_VALUE *unit, STV_VALUE *net, const STV_VALUE *taxSum);
// No tax: net = total, taxSum = 0. Percentage with a rate: net = total × 100 / (100 + rate),
// taxSum = total − net. Fixed with an amount: taxSum = amount, net = total − amount. Otherwise
// both stay. → 0, or VELK_ERROR_INVALID with both unchanged for a rate of −100 %, from which
// no net sum follows.
int BE_Tax_CalcFromTotal(const BE_TAX *tax, const STV_VALUE *unit, STV_VALUE *net, STV_VALUE *taxSum,
                         const STV_VALUE *total);
