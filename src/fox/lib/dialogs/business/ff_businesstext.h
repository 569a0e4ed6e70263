#pragma once
// Texts the business dialogs show and read: values with every decimal they carry
// (ffFullValueText, app/ff_dialogdecimal.h), so that Ok on an unchanged dialog writes back
// exactly what was stored, and the simplified text of a field.
#include <cstdint>

#include <fx.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogdecimal.h>

typedef struct STV_VALUE STV_VALUE;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;

// ffFullValueText followed by a blank and the commodity's symbol, else code, else name when the
// list holds commodityId; the number alone otherwise; empty for NULL.
FXString ffFullAmountText(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodities);
// The same followed by a blank and units when units is not empty.
FXString ffFullValueAndUnitsText(const STV_VALUE *value, const char *units);
