#pragma once
// Exact numbers (arbitrary-precision rationals) for amounts, prices and quantities.
// A NULL value means "absent" and is never the same as zero.

typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_BUFFER VELK_BUFFER;

// A new value of zero.
STV_VALUE *STV_Value_new(void);
// A copy, or NULL for NULL.
STV_VALUE *STV_Value_dup(const STV_VALUE *value);
// NULL is ignored.
void STV_Value_free(STV_VALUE *value);

// Reads an optional sign, digits and at most one decimal mark ("." or ","), or the
// fraction form "n/d" written by STV_Value_toString. Anything else (blanks, both marks,
// thousands separators) → NULL.
STV_VALUE *STV_Value_fromString(const char *text);
// value becomes what text reads as (as STV_Value_fromString), in place: readers of many
// records spare a new value per figure. → 0, VELK_ERROR_INVALID for a NULL value,
// VELK_ERROR_BAD_DATA when the text is no number (value is then unchanged).
int STV_Value_SetFromString(STV_VALUE *value, const char *text);
// Appends the exact text: a plain decimal ("-12.5") when the value has a finite decimal
// expansion, else the reduced fraction "n/d". → 0 or negative.
int STV_Value_toString(const STV_VALUE *value, VELK_BUFFER *buf);
// 1 when text is exactly what STV_Value_toString writes for the value it reads as, else 0.
int STV_Value_IsExactText(const char *text);
// The shortest decimal that reads back as the same double; NULL for NaN and infinities.
STV_VALUE *STV_Value_fromDouble(double d);
// The nearest double (0.0 for NULL).
double STV_Value_GetValueAsDouble(const STV_VALUE *value);

// a becomes a + b, a − b, a × b, a ÷ b, exactly. → 0, VELK_ERROR_INVALID for NULL arguments or division
// by zero (a is then unchanged).
int STV_Value_AddValue(STV_VALUE *a, const STV_VALUE *b);
int STV_Value_SubValue(STV_VALUE *a, const STV_VALUE *b);
int STV_Value_MultValue(STV_VALUE *a, const STV_VALUE *b);
int STV_Value_DivValue(STV_VALUE *a, const STV_VALUE *b);
// a becomes a copy of b, in place: records that take many figures spare a new value per
// figure. → 0, VELK_ERROR_INVALID for NULL arguments.
int STV_Value_SetValue(STV_VALUE *a, const STV_VALUE *b);
// In place; NULL is ignored.
void STV_Value_Negate(STV_VALUE *value);
void STV_Value_Abs(STV_VALUE *value);

// Negative when a < b, 0 when equal, positive when a > b. An absent (NULL) value sorts
// before every present one; two absent values are equal.
int STV_Value_Compare(const STV_VALUE *a, const STV_VALUE *b);
// Non-zero when exactly zero / below zero / above zero; 0 for NULL.
int STV_Value_IsZero(const STV_VALUE *value);
int STV_Value_IsNegative(const STV_VALUE *value);
int STV_Value_IsPositive(const STV_VALUE *value);

// Appends the value with exactly precision decimals (0 allowed), "." as decimal mark, no
// grouping, rounded half away from zero. → 0, or VELK_ERROR_INVALID for NULL arguments or a negative
// precision.
int STV_Value_toHumanReadableString(const STV_VALUE *value, VELK_BUFFER *buf, int precision);
// As above with the decimal mark of the current locale.
int STV_Value_toLocalHumanReadableString(const STV_VALUE *value, VELK_BUFFER *buf, int precision);
