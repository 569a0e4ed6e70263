// Units of measure as stored in records, between number and text.
#include <cstddef>

#include "engine/be_engine.h"

namespace {

constexpr const char *kUnitTexts[] = {"none",         "liters",      "grammes", "meters",
                                      "squareMeters", "cubicMeters", "minutes", "hours"};
constexpr int kUnitCount = sizeof(kUnitTexts) / sizeof(kUnitTexts[0]);

// Equality with ASCII letters folded, whatever the locale.
bool equalNoCase(const char *a, const char *b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  for (; *a && *b; a++, b++)
    if (lower(*a) != lower(*b))
      return false;
  return *a == *b;
}

}  // namespace

int BE_Units_fromString(const char *text) {
  if (text == NULL || *text == 0)
    return -1;
  for (int i = 0; i < kUnitCount; i++)
    if (equalNoCase(text, kUnitTexts[i]))
      return i;
  return -1;
}

const char *BE_Units_toString(int units) {
  if (units < 0 || units >= kUnitCount)
    return "unknown";
  return kUnitTexts[units];
}
