// The name list of a graph line.
#include <report2/br_report2_settings_graph.h>

#include <velkano/init.h>
#include <velkano/stringlist.h>

// Keeps a graph line's names in one string list held by the graph, which may be missing. Adding
// creates that list on demand and fetches it again after setting it, so the append works on the
// list the graph holds. Clearing installs a new empty list, while reading creates nothing.
int BR_Report2_SettingsGraph_AddCategoryName(BR_REPORT2_SETTINGS_GRAPH *graph, const char *name) {
  VELK_ASSERT(graph);
  VELK_STRINGLIST2 *names = BR_Report2_SettingsGraph_GetCategoryNameList(graph);
  if (names == nullptr) {
    BR_Report2_SettingsGraph_SetCategoryNameList(graph, VELK_StringList2_new());
    names = BR_Report2_SettingsGraph_GetCategoryNameList(graph);
  }
  return VELK_StringList2_AppendString(names, name, 0, VELK_StringList2_InsertModeNoDouble);
}

void BR_Report2_SettingsGraph_ClearCategoryNames(BR_REPORT2_SETTINGS_GRAPH *graph) {
  VELK_ASSERT(graph);
  BR_Report2_SettingsGraph_SetCategoryNameList(graph, VELK_StringList2_new());
}

const char *BR_Report2_SettingsGraph_GetCategoryNameAt(const BR_REPORT2_SETTINGS_GRAPH *graph, int index) {
  VELK_ASSERT(graph);
  const VELK_STRINGLIST2 *names = BR_Report2_SettingsGraph_GetCategoryNameList(graph);
  // The tests run left to right, so the count is asked only of an existing list. With two names,
  // index 1 passes and index 2 gives null.
  if (names == nullptr || index < 0 || static_cast<unsigned>(index) >= VELK_StringList2_GetCount(names))
    return nullptr;
  return VELK_StringList2_GetStringAt(names, static_cast<unsigned>(index));
}
