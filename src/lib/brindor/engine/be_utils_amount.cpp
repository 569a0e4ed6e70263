// Amounts typed with a currency: splitting number and unit, reading and writing them.
#include <engine/be_utils.h>

#include <initializer_list>
#include <string_view>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_commodity_fns.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/text.h>

#include "be_utils_p.h"

using velk::BufferPtr;
using stv::ValuePtr;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Separators and signs count wherever they stand, so "1-2" is taken as one number part; whether it
// is a valid value is left to STV_Value_fromString.
bool isNumberChar(char c) { return isDigit(c) || c == '.' || c == ',' || c == '-' || c == '+'; }

// Returns text.size() when only blanks remain; substr accepts that position and gives an empty
// part.
std::string_view::size_type skipBlanks(std::string_view text, std::string_view::size_type pos) {
  while (pos < text.size() && isBlank(text[pos])) pos++;
  return pos;
}

template <typename Pred>
std::string_view::size_type skipWhile(std::string_view text, std::string_view::size_type pos, Pred pred) {
  while (pos < text.size() && pred(text[pos])) pos++;
  return pos;
}

// Appends part to buffer after condensing it the same way everywhere texts are compared.
void appendCondensed(std::string_view part, VELK_BUFFER *buffer) {
  // Condensing works on a whole buffer, so the part gets its own and whatever the target already
  // holds stays as it is. The view is not zero-terminated, hence the append by length.
  velk::BufferPtr tmp = be_utils_detail::newBuffer();
  VELK_Buffer_AppendBytes(tmp.get(), part.data(), static_cast<uint32_t>(part.size()));
  VELK_Text_CondenseBuffer(tmp.get());
  VELK_Buffer_AppendString(buffer, VELK_Buffer_GetStart(tmp.get()));
}

// The commodity's label for an amount: the first non-empty of the given getters.
using CommodityTextFn = const char *(*)(const BE_COMMODITY *);

// An empty text counts as missing: with symbol "" and code "EUR" the label is "EUR". The order of
// the getters is the order of preference.
const char *firstNonEmpty(const BE_COMMODITY *commodity, std::initializer_list<CommodityTextFn> getters) {
  for (CommodityTextFn get : getters) {
    const char *text = get(commodity);
    if (text && *text) return text;
  }
  return nullptr;
}

int appendAmount(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodityList,
                 VELK_BUFFER *buffer, std::initializer_list<CommodityTextFn> getters) {
  // The number is written before the commodity is looked up, so an unknown id or a missing list
  // still gives the bare number and 0.
  int rv = STV_Value_toHumanReadableString(value, buffer, 2);
  if (rv < 0) return rv;
  const BE_COMMODITY *commodity = commodityList ? BE_Commodity_List_GetById(commodityList, commodityId) : nullptr;
  const char *label = commodity ? firstNonEmpty(commodity, getters) : nullptr;
  if (label) {
    VELK_Buffer_AppendByte(buffer, ' ');
    VELK_Buffer_AppendString(buffer, label);
  }
  return 0;
}

}  // namespace

// The first non-blank character decides the order. "12,50 EUR" starts with a digit: the number
// ends at position 5 and the unit is the rest from 6. "EUR12,50" starts with a letter: the unit
// ends at the first digit, position 3, and the number follows.
int BE_Utils_ParseValueAndUnits(const char *text, VELK_BUFFER *valueBuffer, VELK_BUFFER *unitBuffer) {
  // NULL is treated as empty text: both parts are then empty and the buffers gain nothing.
  const std::string_view input = text ? text : "";
  const auto start = skipBlanks(input, 0);
  std::string_view numberPart, unitPart;
  // A leading "." or "," starts a number too, so ".5 EUR" is never read as 5.
  if (start < input.size() && isNumberChar(input[start])) {
    const auto numberEnd = skipWhile(input, start, isNumberChar);
    numberPart = input.substr(start, numberEnd - start);
    // With the number first, the unit is the whole rest, inner blanks included, so a name of
    // several words can match a commodity.
    unitPart = input.substr(skipBlanks(input, numberEnd));
  } else {
    const auto unitEnd = skipWhile(input, start, [](char c) { return !isDigit(c) && !isBlank(c); });
    unitPart = input.substr(start, unitEnd - start);
    const auto numberStart = skipBlanks(input, unitEnd);
    numberPart = input.substr(numberStart, skipWhile(input, numberStart, isNumberChar) - numberStart);
  }
  appendCondensed(numberPart, valueBuffer);
  appendCondensed(unitPart, unitBuffer);
  return 0;
}

int be_utils_detail::parseValueAndUnitText(const char *text, stv::ValuePtr &value, std::string &unit) {
  velk::BufferPtr numberBuf = newBuffer();
  velk::BufferPtr unitBuf = newBuffer();
  BE_Utils_ParseValueAndUnits(text, numberBuf.get(), unitBuf.get());
  // On failure value is left null and unit unchanged, so callers test only the return code before
  // using either.
  value.reset(STV_Value_fromString(VELK_Buffer_GetStart(numberBuf.get())));
  if (!value) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid value [%s]", VELK_Buffer_GetStart(numberBuf.get()));
    return VELK_ERROR_BAD_DATA;
  }
  unit = VELK_Buffer_GetStart(unitBuf.get());
  return 0;
}

int BE_Utils_AmountFromString(const char *text, const BE_COMMODITY_LIST *commodityList, STV_VALUE **value,
                              BE_COMMODITY **commodity) {
  stv::ValuePtr parsed(nullptr);
  std::string unit;
  const int rv = be_utils_detail::parseValueAndUnitText(text, parsed, unit);
  // Returning before the outputs are written keeps the caller's variables untouched on bad input.
  if (rv < 0) return rv;

  BE_COMMODITY *found = nullptr;
  if (!unit.empty()) {
    for (BE_COMMODITY *c = commodityList ? BE_Commodity_List_First(commodityList) : nullptr; c && !found;
         c = BE_Commodity_List_Next(c)) {
      // All three labels of one commodity are tried before the next commodity, so an earlier one
      // matching by name wins over a later one matching by symbol.
      for (CommodityTextFn get : {BE_Commodity_GetSymbol, BE_Commodity_GetCode, BE_Commodity_GetName}) {
        const char *label = get(c);
        if (label && *label && be_utils_detail::equalNoCase(label, unit.c_str())) {
          // Remembered separately because c still moves on once before the outer condition sees
          // the match; the break leaves only the inner loop.
          found = c;
          break;
        }
      }
    }
    // An unknown unit is no error for the caller: the value is still delivered with 0, and only a
    // NULL commodity shows that the unit was not recognised.
    if (!found) VELK_LOG_ERROR(BE_LOGDOMAIN, "Commodity [%s] not found", unit.c_str());
  }
  // Ownership passes to the caller; when no output is wanted, the holder frees the value.
  if (value) *value = parsed.release();
  if (commodity) *commodity = found;
  return 0;
}

int BE_Utils_AmountToString(const STV_VALUE *value, uint32_t commodityId, const BE_COMMODITY_LIST *commodityList,
                            VELK_BUFFER *buffer) {
  return appendAmount(value, commodityId, commodityList, buffer,
                      {BE_Commodity_GetSymbol, BE_Commodity_GetCode, BE_Commodity_GetName});
}

namespace {

// Whether the value written with decimals reads back as the value itself.
bool exactWith(const STV_VALUE *value, int decimals) {
  velk::BufferPtr text = velk::newBuffer(32);
  // A failed write counts as not exact, so the loops that use this go on to more decimals.
  if (STV_Value_toHumanReadableString(value, text.get(), decimals) < 0) return false;
  // Comparing after a round trip finds lost digits: 0.125 written with 2 decimals reads back as
  // another value, with 3 as the same one.
  stv::ValuePtr back(STV_Value_fromString(VELK_Buffer_GetStart(text.get())));
  return back && STV_Value_Compare(back.get(), value) == 0;
}

// Also ends the search for values that no number of decimals shows exactly, such as a third.
constexpr int kMostDecimals = 4;

// The decimals of a currency's smallest unit ("0.01": 2, "1": 0); 2 where it has none (a
// missing or zero unit stands for 0.01) or an invalid one.
int unitDecimals(const BE_COMMODITY *commodity) {
  const STV_VALUE *unit = commodity ? BE_Commodity_GetSmallestUnit(commodity) : nullptr;
  if (!unit || STV_Value_IsZero(unit) || !BE_Commodity_IsValidSmallestUnit(unit)) return 2;
  // Counts up, so the smallest sufficient number wins: 0.05 fails with 0 and 1 decimals and gives
  // 2. A unit that is inexact even with 3 gets the maximum without a further test.
  for (int decimals = 0; decimals < kMostDecimals; decimals++)
    if (exactWith(unit, decimals)) return decimals;
  return kMostDecimals;
}

}  // namespace

int BE_Utils_AmountToStringInUnit(const STV_VALUE *value, uint32_t commodityId,
                                  const BE_COMMODITY_LIST *commodityList, VELK_BUFFER *buffer) {
  // Checked first because the search for decimals below already needs the value.
  if (!value) return VELK_ERROR_INVALID;
  const BE_COMMODITY *commodity = commodityList ? BE_Commodity_List_GetById(commodityList, commodityId) : nullptr;
  // The unit sets a minimum that the value may raise: with unit 0.01, 12.5 keeps 2 decimals while
  // 0.1234 goes up to 4; with unit 1, 5 is written with none and 5.5 with 1.
  int decimals = unitDecimals(commodity);
  while (decimals < kMostDecimals && !exactWith(value, decimals)) decimals++;
  int rv = STV_Value_toHumanReadableString(value, buffer, decimals);
  if (rv < 0) return rv;
  const char *label =
      commodity ? firstNonEmpty(commodity, {BE_Commodity_GetSymbol, BE_Commodity_GetCode, BE_Commodity_GetName})
                : nullptr;
  if (label) {
    VELK_Buffer_AppendByte(buffer, ' ');
    VELK_Buffer_AppendString(buffer, label);
  }
  return 0;
}

// A commodity that has only a symbol is written without any label here.
int BE_Utils_AmountToStringNoSymbol(const STV_VALUE *value, uint32_t commodityId,
                                    const BE_COMMODITY_LIST *commodityList, VELK_BUFFER *buffer) {
  return appendAmount(value, commodityId, commodityList, buffer, {BE_Commodity_GetCode, BE_Commodity_GetName});
}
