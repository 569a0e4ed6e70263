#pragma once
// Hand-written functions of BE_Item: the display path and the lookup by it, the gross sum
// of a line, its unit price, and its unit price and net sum from one another. The lookups by order number and EAN code are generated.
#include <engine/lib/book/be_item.h>

typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the code and " [id]" for a stored item; the buffer is not emptied first. Always 0.
int BE_Item_PathToBuffer(const BE_ITEM *st, VELK_BUFFER *buf);
// The first item whose display path begins with path, ASCII case ignored (the empty path
// finds the first item); NULL when none. The item stays the list's.
BE_ITEM *BE_Item_List_GetByPath(const BE_ITEM_LIST *st, const char *path);

// The line's gross sum on one side: adds its price value and its tax sum value, each where
// set, into the caller's value (never clearing it). The job's total sums add these up.
void BE_Item_CalculateBuyTotalSum(const BE_ITEM *item, STV_VALUE *sum);
void BE_Item_CalculateSellTotalSum(const BE_ITEM *item, STV_VALUE *sum);

// A line's unit price from its net sum: net ÷ quantity, rounded half away from zero to four
// decimals; the net sum itself without a quantity or with a zero one. NULL without net; the
// caller frees the result.
STV_VALUE *BE_Item_UnitPriceFromNet(const STV_VALUE *net, const STV_VALUE *quantity);
// A line's net sum: quantity × unit price, rounded once half away from zero to smallestUnit
// (the currency's, as BE_Tax_RoundToUnit takes it); the unit price rounded so without a
// quantity. NULL without unit price; the caller frees the result.
STV_VALUE *BE_Item_NetFromUnitPrice(const STV_VALUE *unitPrice, const STV_VALUE *quantity,
                                    const STV_VALUE *smallestUnit);
// A line's unit price on one side: the stored one, else (a line stored before lines kept
// one) net ÷ quantity as BE_Item_UnitPriceFromNet; NULL without either. The caller frees it.
STV_VALUE *BE_Item_BuyUnitPrice(const BE_ITEM *item);
STV_VALUE *BE_Item_SellUnitPrice(const BE_ITEM *item);
