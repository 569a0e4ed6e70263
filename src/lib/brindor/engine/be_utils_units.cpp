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

struct UnitWord {
  int units;
  const char *text;
  Match match;
};

constexpr Match I = Match::IgnoreCase;
constexpr Match X = Match::ExactCase;
constexpr Match T = Match::TranslatedIgnoreCase;

// Tried in order; the first row that matches gives the unit.
const UnitWord itemUnitWords[] = {
    {BE_Item_Units_Liters, "L", I},
    {BE_Item_Units_Grammes, "G", I},
    {BE_Item_Units_Grammes, "units|grammes", T},
    {BE_Item_Units_Grammes, "units|gramm", T},
    {BE_Item_Units_Meters, "M", I},
    {BE_Item_Units_Meters, "units|meters", T},
    {BE_Item_Units_SquareMeters, "M2", I},
    {BE_Item_Units_SquareMeters, "sqm", I},
    {BE_Item_Units_SquareMeters, "qm", I},
    {BE_Item_Units_SquareMeters, "units|square meters", T},
    {BE_Item_Units_CubicMeters, "M3", I},
    {BE_Item_Units_CubicMeters, "units|cubic meters", T},
    {BE_Item_Units_Minutes, "min", I},
    {BE_Item_Units_Minutes, "units|minutes", T},
    {BE_Item_Units_Hours, "H", I},
    {BE_Item_Units_Hours, "units|hours", T},
};

// "m" and "M" tell meters from miles, so only these two rows respect case.
const UnitWord unitWords[] = {
    {BE_Item_Units_Liters, "L", I},
    {BE_Item_Units_Grammes, "G", I},
    {BE_Item_Units_Grammes, "grammes", I},
    {BE_Item_Units_Grammes, "gramm", I},
    {BE_Item_Units_Grammes, "units|grammes", T},
    {BE_Item_Units_Grammes, "units|gramm", T},
    {BE_Item_Units_Meters, "m", X},
    {BE_Item_Units_Meters, "meters", I},
    {BE_Item_Units_Meters, "units|meters", T},
    {kUnitsMiles, "M", X},
    {kUnitsMiles, "miles", I},
    {kUnitsMiles, "units|miles", T},
    {BE_Item_Units_SquareMeters, "M2", I},
    {BE_Item_Units_SquareMeters, "sqm", I},
    {BE_Item_Units_SquareMeters, "qm", I},
    {BE_Item_Units_SquareMeters, "square meters", I},
    {BE_Item_Units_SquareMeters, "units|square meters", T},
    {BE_Item_Units_CubicMeters, "M3", I},
    {BE_Item_Units_CubicMeters, "cubic meters", I},
    {BE_Item_Units_CubicMeters, "units|cubic meters", T},
    {BE_Item_Units_Minutes, "min", I},
    {BE_Item_Units_Minutes, "minutes", I},
    {BE_Item_Units_Minutes, "units|minutes", T},
    {BE_Item_Units_Hours, "H", I},
    {BE_Item_Units_Hours, "hours", I},
    {BE_Item_Units_Hours, "units|hours", T},
    {kUnitsKm, "km", I},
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

template <size_t N>
int unitsOfWord(const UnitWord (&table)[N], const std::string &unit) {
  if (unit.empty()) return BE_Item_Units_None;
  for (const UnitWord &row : table) {
    if (wordMatches(row, unit)) return row.units;
  }
  return BE_Item_Units_Unknown;
}

template <size_t N>
int valueAndUnitsFromString(const UnitWord (&table)[N], const char *text, STV_VALUE **value, int *units) {
  stv::ValuePtr parsed(nullptr);
  std::string unit;
  const int rv = be_utils_detail::parseValueAndUnitText(text, parsed, unit);
  if (rv < 0) return rv;
  if (units) *units = unitsOfWord(table, unit);
  if (value) *value = parsed.release();
  return 0;
}

// Display text of a unit by its number; a key is translated, a plain text shown as it is.
struct UnitLabel {
  const char *text;
  bool translated;
};

const UnitLabel unitLabels[] = {
    {"", false},
    {"L", false},
    {"g", false},
    {"m", false},
    {"units|square meters", true},
    {"units|cubic meters", true},
    {"units|min", true},
    {"h", false},
    {"units|miles", true},
    {"km", false},
};

const UnitLabel itemUnitLabels[] = {
    {"", false},
    {"l", false},
    {"g", false},
    {"m", false},
    {"units|square meters", true},
    {"units|cubic meters", true},
    {"units|min", true},
    {"h", false},
};

template <size_t N>
const char *labelOf(const UnitLabel (&table)[N], int units) {
  if (units < 0 || static_cast<size_t>(units) >= N) return "";
  const UnitLabel &label = table[units];
  return label.translated ? VELK_I18N_Translate(kTextDomain, label.text) : label.text;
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
  return valueAndUnitsFromString(itemUnitWords, text, value, units);
}

int BE_Utils_ValueAndUnitsFromString(const char *text, STV_VALUE **value, int *units) {
  return valueAndUnitsFromString(unitWords, text, value, units);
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

const char *BE_Utils_UnitsToString(int units) { return labelOf(unitLabels, units); }

const char *BE_Utils_ItemUnitsToString(int units) { return labelOf(itemUnitLabels, units); }

const char *BE_Utils_FuelType_toString(int fuelType) {
  const bool known = fuelType >= 0 && static_cast<size_t>(fuelType) < std::size(fuelTypeKeys);
  return VELK_I18N_Translate(kTextDomain, known ? fuelTypeKeys[fuelType] : "BE_Vehicle|unknown");
}
