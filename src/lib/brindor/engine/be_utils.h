#pragma once
// Small stateless helpers of the engine: field-description tables of items and jobs,
// amounts with a currency, quantities with a unit, unit and fuel-type texts, a
// case-insensitive search, the comparison form of German text and the replacement of
// "$(...)" variables in templates and command lines.
#include <cstdint>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct STV_VALUE STV_VALUE;
typedef struct BE_COMMODITY BE_COMMODITY;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;

// One selectable field: its variable name in the record's configuration-tree form, the
// untranslated label shown when picking it, and the untranslated column header ("Table|…")
// or NULL, in which case the label serves as header. Tables end with a row of NULLs.
typedef struct BE_UTILS_FIELDDESCRIPTION {
  const char *name;
  const char *label;
  const char *header;
} BE_UTILS_FIELDDESCRIPTION;

// First rows of the constant tables owned by the engine.
const BE_UTILS_FIELDDESCRIPTION *BE_Utils_GetItemFieldDescriptions(void);
const BE_UTILS_FIELDDESCRIPTION *BE_Utils_GetJobFieldDescriptions(void);
// The row at index of a table, NULL when index is negative or at or past its end.
const BE_UTILS_FIELDDESCRIPTION *BE_Utils_GetItemFieldDescriptionByIndex(
    const BE_UTILS_FIELDDESCRIPTION *table, int index);
// The first row of a table whose name equals name without regard to ASCII case, else NULL.
const BE_UTILS_FIELDDESCRIPTION *BE_Utils_GetItemFieldDescriptionByName(
    const BE_UTILS_FIELDDESCRIPTION *table, const char *name);

// Splits "12,50 EUR", "EUR 12,50" or "EUR12,50" into the number part and the unit part,
// each condensed, and appends them to the two buffers. Returns 0.
int BE_Utils_ParseValueAndUnits(const char *text, VELK_BUFFER *valueBuffer, VELK_BUFFER *unitBuffer);

// Number and currency: *value becomes a new value (the caller frees it) and *commodity the
// first commodity of the list whose symbol, code or name equals the unit part (ASCII case
// ignored), or NULL. VELK_ERROR_BAD_DATA when the number part is no valid value (outputs untouched).
int BE_Utils_AmountFromString(const char *text, const BE_COMMODITY_LIST *commodityList,
                              STV_VALUE **value, BE_COMMODITY **commodity);
// Appends the value with 2 decimals and, when the list holds commodityId, a blank and its
// symbol, else its code, else its name. 0, or negative when there is no value.
int BE_Utils_AmountToString(const STV_VALUE *value, uint32_t commodityId,
                            const BE_COMMODITY_LIST *commodityList, VELK_BUFFER *buffer);
// The same with as many decimals as the commodity's smallest unit has (none for a currency
// whose smallest unit is 1; 2 without a valid smallest unit), more up to 4 for a value that
// has them (a unit price), and the label as above.
int BE_Utils_AmountToStringInUnit(const STV_VALUE *value, uint32_t commodityId,
                                  const BE_COMMODITY_LIST *commodityList, VELK_BUFFER *buffer);
// As BE_Utils_AmountToString with the commodity's code, else its name (never the symbol).
int BE_Utils_AmountToStringNoSymbol(const STV_VALUE *value, uint32_t commodityId,
                                    const BE_COMMODITY_LIST *commodityList, VELK_BUFFER *buffer);

// Number and unit of items (BE_Item_Units 0-7, -1 for an unknown unit text): 0 with a new
// value, or VELK_ERROR_BAD_DATA when the number part is no valid value.
int BE_Utils_ValueAndItemUnitsFromString(const char *text, STV_VALUE **value, int *units);
// Number and unit of vehicles and meters (0-7, miles 8, km 9, -1 unknown): 0 or VELK_ERROR_BAD_DATA.
int BE_Utils_ValueAndUnitsFromString(const char *text, STV_VALUE **value, int *units);
// Appends the value (zero when NULL) with the given decimals and, for units above 0 with a
// display text, a blank and that text.
void BE_Utils_ValueAndUnitsToString(const STV_VALUE *value, int units, VELK_BUFFER *buffer,
                                    int decimals);
// Display texts; constant or owned by the translation catalogue, never NULL.
const char *BE_Utils_UnitsToString(int units);
const char *BE_Utils_ItemUnitsToString(int units);
const char *BE_Utils_FuelType_toString(int fuelType);

// Position of the first occurrence of needle in haystack with ASCII letters compared
// without regard to case (other bytes only match themselves); NULL when there is none,
// when needle is empty or when an argument is NULL.
const char *BE_Utils_StrCaseStr(const char *haystack, const char *needle);
// Appends the comparison form of UTF-8 text: upper case, Ä Ö Ü ß as AE OE UE SS, other
// characters but digits, letters and " .,&-+*%/$" as blanks. maxBytes -1: no limit.
void BE_Utils_NormalizeUtf8Umlauts(const char *text, int maxBytes, VELK_BUFFER *buffer);

// Appends the template with "$(name)", "$(name?default)", "$(name:Dtemplate)" and
// "$(name?default:Dtemplate)" replaced from the configuration group (names are paths such
// as "job/code"); a variable without value or default stays as written. 0, or VELK_ERROR_BAD_DATA for a
// value that should be a date and is none (the buffer keeps what was appended so far).
int BE_Utils_Replace_Vars(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup);
// The same for an argument line of an external program: every text put in for a variable
// has its double quotes, backslashes, blanks and TABs escaped with a backslash, so that
// it stays inside the argument in which its variable stands and never adds or ends one.
int BE_Utils_Replace_VarsInArgLine(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup);
// The same for HTML: every value taken from the group has & < > " ' written as entities,
// so that it shows as text and never adds markup; defaults, part of the template, stay.
int BE_Utils_Replace_VarsInHtml(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup);
// The same for print-outs: a variable without value or default is left out (an empty
// field prints empty, never as "$(name)").
int BE_Utils_Replace_VarsInHtmlOrEmpty(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup);
