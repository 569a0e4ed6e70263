#pragma once
// The list of names (accounts or meter fields) that a graph line draws.
#include <report2/br_report2_settings_graph.h>

// Appends a copy of the name unless the list holds it already (the list is made when
// missing) → the append's result.
int BR_Report2_SettingsGraph_AddCategoryName(BR_REPORT2_SETTINGS_GRAPH *graph, const char *name);
// Replaces the name list by an empty one.
void BR_Report2_SettingsGraph_ClearCategoryNames(BR_REPORT2_SETTINGS_GRAPH *graph);
// The name at the 0-based index (owned by the list); NULL without list or past its end.
const char *BR_Report2_SettingsGraph_GetCategoryNameAt(const BR_REPORT2_SETTINGS_GRAPH *graph, int index);
