// Small configuration-tree and text helpers of the layer.
#include "common.h"

#include <velkano/error.h>

namespace zv {

int putText(VELK_DB_NODE *group, const char *name, const std::string &text) {
  // An empty text returns success without touching the group, so a value stored earlier under the
  // name stays; putText cannot clear a variable.
  if (text.empty())
    return 0;
  return VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, name, text.c_str());
}

int putDate(VELK_DB_NODE *group, const char *name, const VELK_DATE *date) {
  if (date == nullptr)
    return 0;
  return VELK_DB_SetCharValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, name, VELK_Date_GetString(date));
}

bool getDate(VELK_DB_NODE *group, const char *name, velk::DatePtr *out) {
  // Emptied first, so a missing and a malformed date both leave *out null and only the return
  // value tells them apart.
  out->reset();
  const char *text = VELK_DB_GetCharValue(group, name, 0, nullptr);
  if (text == nullptr || *text == '\0')
    return true;
  out->reset(VELK_Date_fromString(text));
  return *out != nullptr;
}

std::string getText(VELK_DB_NODE *group, const char *name) {
  const char *text = VELK_DB_GetCharValue(group, name, 0, nullptr);
  return text ? text : "";
}

bool equalsIgnoreCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); i++) {
    // Folds A to Z by hand, independent of the locale; other bytes must match exactly, so UTF-8
    // "Ä" and "ä" differ.
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = char(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

int putTexts(VELK_DB_NODE *group, const char *name, const std::vector<std::string> &texts) {
  int rv = 0;
  // Flags 0 adds values, so a second call on the same group appends to the first list. Empty texts
  // are written too, unlike in putText. After the first error nothing more is written, but earlier
  // values remain.
  for (const std::string &t : texts)
    if (rv == 0)
      rv = VELK_DB_SetCharValue(group, 0, name, t.c_str());
  return rv;
}

std::vector<std::string> getTexts(VELK_DB_NODE *group, const char *name) {
  std::vector<std::string> texts;
  for (int i = 0; i < VELK_DB_ValueCount(group, name); i++)
    texts.push_back(VELK_DB_GetCharValue(group, name, i, ""));
  return texts;
}

}  // namespace zv
