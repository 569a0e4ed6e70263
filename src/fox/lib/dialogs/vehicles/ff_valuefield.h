#pragma once
// The quantity fields of the vehicle, refueling and meter-reading dialogs: a number with a
// decimal comma or point, optionally followed by a unit word ("123,45 km", "12,34 L"), or
// for a fuel price by a currency. One parser and one check serve the three dialogs; the
// dialogs differ only in which unit words they take (FF_UnitRule).
//
// The decimal-comma rule: the text is simplified, a text holding both ',' and '.' is
// refused, and its first ',' counts as the decimal point.
#include <fx.h>
#include <strovia/holders.h>

typedef struct BE_COMMODITY BE_COMMODITY;
typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct STV_VALUE STV_VALUE;

// Which unit words a field takes.
enum class FF_UnitRule {
  Any,          // any word or none; a word the engine does not know gives units -1
  KnownOrNone,  // no word, or one the engine knows (refused otherwise, naming the known words)
  Required,     // a word the engine knows, never none (the vehicle's fuel capacity)
};

// A parsed quantity: the value (NULL for an empty optional field) and its unit code
// (0 none, 1-7 the engine's units, 8 miles, 9 km, -1 a word the engine does not know).
struct FF_ParsedValue {
  stv::ValuePtr value;
  int units = 0;
};

// Parses a field's text by the decimal-comma rule → 0 (an empty optional text leaves out
// untouched), VELK_ERROR_NO_DATA for an empty needed text ("No data when needed" logged),
// VELK_ERROR_BAD_DATA for two kinds of decimal mark or a text that is no number.
int ffParseValue(bool needed, const FXString &text, FF_ParsedValue &out);

// The message that refuses text under rule, or NULL when the text is acceptable (a
// translation key; "Missing input." for an empty needed text).
const char *ffValueInputProblem(bool needed, const FXString &text, FF_UnitRule rule);

// Checks the field's text → true when acceptable. Otherwise, unless quiet, an error box
// titled caption (translated) over dialog shows the problem and the field gets the focus.
bool ffCheckValueInput(FXWindow *dialog, bool quiet, bool needed, FXTextField *field, const char *caption,
                       FF_UnitRule rule);

// A fuel price: a number, optionally followed by the symbol, code or name of a commodity
// of the list (ASCII case ignored). *commodity is the commodity named, NULL for a bare
// number → 0, VELK_ERROR_BAD_DATA for two kinds of decimal mark or no number,
// VELK_ERROR_NOT_FOUND for a currency word that names no commodity of the list.
int ffParseAmount(const FXString &text, const BE_COMMODITY_LIST *commodities, stv::ValuePtr &value,
                  BE_COMMODITY **commodity);
// The check of such a field (empty passes unless needed); messages as ffCheckValueInput.
bool ffCheckAmountInput(FXWindow *dialog, bool quiet, bool needed, FXTextField *field, const char *caption,
                        const BE_COMMODITY_LIST *commodities);
