#pragma once
// Hand-written functions of BE_Commodity: the display path and the lookup by it.
#include <engine/lib/book/be_commodity.h>

typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the commodity's display path: "CODE (Name)", "CODE", "Name" or " [id]".
// 0, or VELK_ERROR_NO_DATA when code, name and id are all missing (nothing appended).
int BE_Commodity_PathToBuffer(const BE_COMMODITY *st, VELK_BUFFER *buf);
// The first commodity whose display path begins with path, ASCII case ignored; the empty
// path finds the first commodity. NULL when none.
BE_COMMODITY *BE_Commodity_List_GetByPath(const BE_COMMODITY_LIST *st, const char *path);

// Whether unit may be a currency's smallest unit: a positive amount not above 1 (0.01 for
// the euro, 1 for a currency without subunits). Never a denominator: 100 is refused, nor
// none: a missing (NULL) or zero unit is refused too. → 1 valid, 0 not.
int BE_Commodity_IsValidSmallestUnit(const STV_VALUE *unit);
// Whether value is a whole multiple of the commodity's smallest unit (a missing or zero unit
// standing for 0.01): 1000 yen is, 1000.4 yen is not. → 1 yes; 0 no, also for a NULL value
// or an invalid unit.
int BE_Commodity_IsWholeInSmallestUnit(const BE_COMMODITY *commodity, const STV_VALUE *value);
