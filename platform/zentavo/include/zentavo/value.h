#pragma once
// Exact amounts with an optional currency code. The text form is the one the object
// database's values read and write: a plain decimal ("-12.5") or a reduced fraction ("n/d").
typedef struct ZV_VALUE ZV_VALUE;
typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Reads an optional sign, digits with at most one decimal mark ("." or ","), or "n/d"
// → new value without currency, NULL for any other text.
ZV_VALUE *ZV_Value_fromString(const char *text);
// Appends the exact text without currency → 0 or negative.
int ZV_Value_toString(const ZV_VALUE *value, VELK_BUFFER *buf);
// Appends the value rounded half away from zero to precision decimals ("." as mark), and
// with withCurrency a blank and the currency when there is one → 0 or negative.
int ZV_Value_toHumanReadableString(const ZV_VALUE *value, VELK_BUFFER *buf, int precision,
                                   int withCurrency);

// The group's variables "value" (exact text) and "currency" → new value, NULL when the
// group is NULL or its value text is missing or unreadable.
ZV_VALUE *ZV_Value_fromDb(VELK_DB_NODE *group);
// Writes "value" and (when set) "currency" into the group → 0 or negative.
int ZV_Value_toDb(const ZV_VALUE *value, VELK_DB_NODE *group);

ZV_VALUE *ZV_Value_dup(const ZV_VALUE *value);
// NULL is ignored.
void ZV_Value_free(ZV_VALUE *value);

// Currency code or NULL; SetCurrency with NULL or "" clears it.
const char *ZV_Value_GetCurrency(const ZV_VALUE *value);
void ZV_Value_SetCurrency(ZV_VALUE *value, const char *currency);

// Non-zero when below zero / exactly zero.
int ZV_Value_IsNegative(const ZV_VALUE *value);
int ZV_Value_IsZero(const ZV_VALUE *value);
// In place.
void ZV_Value_Negate(ZV_VALUE *value);
// Negative, 0 or positive by amount (currencies are not compared).
int ZV_Value_Compare(const ZV_VALUE *a, const ZV_VALUE *b);
