#pragma once
// Hand-written functions of BR_Graph_Settings: the default look.
#include <graphs/br_graph_settings.h>

// Replaces every pen and font by the default look's and adds BR_GRAPH_FLAGS_GRID to the flags;
// the id stays.
void BR_Graph_Settings_SetDefaults(BR_GRAPH_SETTINGS *settings);
