// String lists in configuration trees: one variable whose values are the list's texts.
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/stringlist.h>

#include <memory>
#include <velkano/holders.h>

int VELK_StringList2_toDb(const VELK_STRINGLIST2 *sl2, VELK_DB_NODE *node, const char *name) {
  VELK_ASSERT(sl2);
  VELK_ASSERT(node);
  if (!name || !*name) return VELK_ERROR_INVALID;
  // An empty list is kept as a variable without values, so that it reads back as empty.
  int rv = VELK_DB_SetEmptyVar(node, 0, name);
  const unsigned int count = VELK_StringList2_GetCount(sl2);
  for (unsigned int i = 0; rv == 0 && i < count; ++i)
    rv = VELK_DB_SetCharValue(node, 0, name, VELK_StringList2_GetStringAt(sl2, i));
  return rv;
}

VELK_STRINGLIST2 *VELK_StringList2_fromDb(VELK_DB_NODE *node, const char *name) {
  VELK_ASSERT(node);
  if (!name || !VELK_DB_VariableExists(node, name)) return nullptr;
  velk::StringList2Ptr list(VELK_StringList2_new());
  const int count = VELK_DB_ValueCount(node, name);
  for (int i = 0; i < count; ++i) {
    // Integers read as their decimal text; binary values are not texts and are skipped.
    const char *text = VELK_DB_GetCharValue(node, name, i, nullptr);
    if (text && VELK_StringList2_AppendString(list.get(), text, 0, 0) < 0) return nullptr;
  }
  return list.release();
}
