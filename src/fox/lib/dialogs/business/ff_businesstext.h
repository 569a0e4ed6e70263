#pragma once
// Texts the business dialogs show and read: values with every decimal they carry, so that
// Ok on an unchanged dialog writes back exactly what was stored, and the simplified text
// of a field.
#include <cstdint>

#include <fx.h>

#include <app/ff_dialog.h>

typedef struct STV_VALUE STV_VALUE;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;

// The exact value with at least two decimals ("8.875", "10.00", "-5.50", "1/3" for a value
// without finite decimals); empty for NULL.
FXString ffFullValueText(const STV_VALUE *value);
// The same followed by a blank and the commodity's symbol, else code, else name when the
// list holds commodityId; the number alone otherwise; empty for NULL.
FXString ffFullAmountText(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodities);
// The same followed by a blank and units when units is not empty.
FXString ffFullValueAndUnitsText(const STV_VALUE *value, const char *units);
