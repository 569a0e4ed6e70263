#pragma once
// The texts of amounts, prices and quantities the GUI shows: every cell, row, label and field
// makes its text here. The decimal mark is "." whatever the locale, without grouping, so
// that a page and a cell show one amount alike and a field's text reads back.
//
// Two forms: ffAmountText rounds to two decimals (half away from zero), for what is only
// read (cells, rows, totals); ffFullAmountText keeps every decimal the value carries, at least
// two ("8.875", "10.00", "1/3" for a value without finite decimals), for a field whose text
// is written back when the user changes nothing. Each comes plain, followed by a blank and
// a unit text when that is neither NULL nor empty, or followed by a commodity's label.
// Every form gives an empty text for a NULL value.
#include <fx.h>

#include <cstdint>

typedef struct STV_VALUE STV_VALUE;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct ZV_VALUE ZV_VALUE;

FXString ffAmountText(const STV_VALUE *value);
// A banking job's amount, without its currency.
FXString ffAmountText(const ZV_VALUE *value);
FXString ffAmountText(const STV_VALUE *value, const char *unit);
FXString ffAmountText(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodities);

FXString ffFullAmountText(const STV_VALUE *value);
FXString ffFullAmountText(const STV_VALUE *value, const char *unit);
FXString ffFullAmountText(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodities);

// The label of the commodity with that id in the list: its symbol, else its code, else its
// name; "" when the list is NULL, does not hold it or all three are empty.
const char *ffCommodityLabel(uint32_t commodityId, const BE_COMMODITY_LIST *commodities);

typedef struct BE_COMMODITY BE_COMMODITY;
// The refusal of an amount that is no whole multiple of its currency's smallest unit ("1000.4
// is no whole multiple of 1, the smallest unit of JPY."); empty when it is one, or without
// a value or currency.
FXString ffNotInSmallestUnit(const STV_VALUE *value, const BE_COMMODITY *commodity);
// Whether an amount's text names a unit or currency beside its number ("12.50 EUR", "€ 3"):
// a text that names none may take a currency the field knows.
bool ffAmountNamesUnit(const char *text);
