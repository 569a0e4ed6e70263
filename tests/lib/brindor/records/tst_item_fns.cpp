/*
 * Joins id and label for tests, reading a null label as empty.
 */
#include "tst_item.h"

std::string TST_Item_Describe(const TST_ITEM *item) {
  const char *label = TST_Item_GetLabel(item);
  return std::to_string(TST_Item_GetId(item)) + ":" + (label ? label : "");
}
