// Units of measure as stored in records, between number and text.
#include <cstddef>

#include "engine/be_ascii_p.h"
#include "engine/be_engine.h"

namespace {

// The position is the unit number, "hours" being 7, so reordering entries would change the meaning
// of numbers already stored.
constexpr const char *kUnitTexts[] = {"none",         "liters",      "grammes", "meters",
                                      "squareMeters", "cubicMeters", "minutes", "hours"};
constexpr int kUnitCount = sizeof(kUnitTexts) / sizeof(kUnitTexts[0]);

}  // namespace

int BE_Units_fromString(const char *text) {
  if (text == NULL || *text == 0)
    return -1;
  for (int i = 0; i < kUnitCount; i++)
    if (be_ascii::equalNoCase(text, kUnitTexts[i]))
      return i;
  return -1;
}

const char *BE_Units_toString(int units) {
  // No table entry has this text, so BE_Units_fromString reads it back as -1.
  if (units < 0 || units >= kUnitCount)
    return "unknown";
  return kUnitTexts[units];
}
