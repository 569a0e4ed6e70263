// Quantities typed with a unit, and the display texts of units and fuel types.
#include <engine/be_utils.h>

#include <iterator>

#include <engine/lib/book/be_item.h>
#include <velkano/i18n.h>

#include "be_utils_p.h"

using stv::ValuePtr;

namespace {

const char *const kTextDomain = "brindor";

// Units of vehicles and meters beyond the item units 0-7.
enum { kUnitsMiles = 8, kUnitsKm = 9 };

enum class Match { IgnoreCase, ExactCase, TranslatedIgnoreCase };

// Which parser takes a word: both, only the one of vehicles and meters, or only the one of
// items.
enum class Takes { Both, Units, Items };

struct UnitWord {
  int units;
  const char *text;
  Match match;
  Takes takes;
};

constexpr Match I = Match::IgnoreCase;
constexpr Match X = Match::ExactCase;
constexpr Match T = Match::TranslatedIgnoreCase;
constexpr Takes B = Takes::Both;
constexpr Takes U = Takes::Units;

// Tried in order; the first row that matches gives the unit. The plain words, miles and km are
// words of vehicles and meters alone. There "m" and "M" tell meters from miles, so only these
// two rows respect case; items take "m" and "M" alike as meters.
const UnitWord unitWords[] = {
    {BE_Item_Units_Liters, "L", I, B},
    {BE_Item_Units_Grammes, "G", I, B},
    {BE_Item_Units_Grammes, "grammes", I, U},
    {BE_Item_Units_Grammes, "gramm", I, U},
    {BE_Item_Units_Grammes, "units|grammes", T, B},
    {BE_Item_Units_Grammes, "units|gramm", T, B},
    {BE_Item_Units_Meters, "m", X, U},
    {BE_Item_Units_Meters, "M", I, Takes::Items},
    {BE_Item_Units_Meters, "meters", I, U},
    {BE_Item_Units_Meters, "units|meters", T, B},
    {kUnitsMiles, "M", X, U},
    {kUnitsMiles, "miles", I, U},
    {kUnitsMiles, "units|miles", T, U},
    {BE_Item_Units_SquareMeters, "M2", I, B},
    {BE_Item_Units_SquareMeters, "sqm", I, B},
    {BE_Item_Units_SquareMeters, "qm", I, B},
    {BE_Item_Units_SquareMeters, "square meters", I, U},
    {BE_Item_Units_SquareMeters, "units|square meters", T, B},
    {BE_Item_Units_CubicMeters, "M3", I, B},
    {BE_Item_Units_CubicMeters, "cubic meters", I, U},
    {BE_Item_Units_CubicMeters, "units|cubic meters", T, B},
    {BE_Item_Units_Minutes, "min", I, B},
    {BE_Item_Units_Minutes, "minutes", I, U},
    {BE_Item_Units_Minutes, "units|minutes", T, B},
    {BE_Item_Units_Hours, "H", I, B},
    {BE_Item_Units_Hours, "hours", I, U},
    {BE_Item_Units_Hours, "units|hours", T, B},
    {kUnitsKm, "km", I, U},
};

bool wordMatches(const UnitWord &row, const std::string &unit) {
  switch (row.match) {
    case Match::ExactCase: return unit == row.text;
    case Match::IgnoreCase: return be_utils_detail::equalNoCase(row.text, unit.c_str());
    case Match::TranslatedIgnoreCase:
      return be_utils_detail::equalNoCase(VELK_I18N_Translate(kTextDomain, row.text), unit.c_str());
  }
  return false;
}

// The unit of the word for the parser that takes the words of parser (Units or Items).
int unitsOfWord(Takes parser, const std::string &unit) {
  if (unit.empty()) return BE_Item_Units_None;
  for (const UnitWord &row : unitWords) {
    if ((row.takes == Takes::Both || row.takes == parser) && wordMatches(row, unit)) return row.units;
  }
  return BE_Item_Units_Unknown;
}

int valueAndUnitsFromString(Takes parser, const char *text, STV_VALUE **value, int *units) {
  stv::ValuePtr parsed(nullptr);
  std::string unit;
  const int rv = be_utils_detail::parseValueAndUnitText(text, parsed, unit);
  if (rv < 0) return rv;
  if (units) *units = unitsOfWord(parser, unit);
  if (value) *value = parsed.release();
  return 0;
}

// Display text of a unit by its number, for vehicles and meters and for items (NULL: a unit
// items do not have); a key is translated, a plain text shown as it is.
struct UnitLabel {
  const char *text;
  const char *itemText;
  bool translated;
};

const UnitLabel unitLabels[] = {
    {"", "", false},
    {"L", "l", false},
    {"g", "g", false},
    {"m", "m", false},
    {"units|square meters", "units|square meters", true},
    {"units|cubic meters", "units|cubic meters", true},
    {"units|min", "units|min", true},
    {"h", "h", false},
    {"units|miles", nullptr, true},
    {"km", nullptr, false},
};

const char *labelOf(int units, const char *UnitLabel::*column) {
  if (units < 0 || static_cast<size_t>(units) >= std::size(unitLabels)) return "";
  const UnitLabel &label = unitLabels[units];
  const char *text = label.*column;
  if (text == nullptr) return "";
  return label.translated ? VELK_I18N_Translate(kTextDomain, text) : text;
}

const char *const fuelTypeKeys[] = {
    "BE_Vehicle|Regular (87 octane)",
    "BE_Vehicle|Regular (88 octane)",
    "BE_Vehicle|Regular (89 octane)",
    "BE_Vehicle|Regular (90 octane)",
    "BE_Vehicle|Regular (91 octane)",
    "BE_Vehicle|Super (95 octane)",
    "BE_Vehicle|Super E10 (95 octane)",
    "BE_Vehicle|Other Gasoline",
    "BE_Vehicle|Diesel",
    "BE_Vehicle|Gas",
};

}  // namespace

int BE_Utils_ValueAndItemUnitsFromString(const char *text, STV_VALUE **value, int *units) {
  return valueAndUnitsFromString(Takes::Items, text, value, units);
}

int BE_Utils_ValueAndUnitsFromString(const char *text, STV_VALUE **value, int *units) {
  return valueAndUnitsFromString(Takes::Units, text, value, units);
}

void BE_Utils_ValueAndUnitsToString(const STV_VALUE *value, int units, VELK_BUFFER *buffer, int decimals) {
  stv::ValuePtr zero(value ? nullptr : STV_Value_new());
  STV_Value_toHumanReadableString(value ? value : zero.get(), buffer, decimals);
  const char *label = units > 0 ? BE_Utils_UnitsToString(units) : "";
  if (*label) {
    VELK_Buffer_AppendByte(buffer, ' ');
    VELK_Buffer_AppendString(buffer, label);
  }
}

const char *BE_Utils_UnitsToString(int units) { return labelOf(units, &UnitLabel::text); }

const char *BE_Utils_ItemUnitsToString(int units) { return labelOf(units, &UnitLabel::itemText); }

const char *BE_Utils_FuelType_toString(int fuelType) {
  const bool known = fuelType >= 0 && static_cast<size_t>(fuelType) < std::size(fuelTypeKeys);
  return VELK_I18N_Translate(kTextDomain, known ? fuelTypeKeys[fuelType] : "BE_Vehicle|unknown");
}
