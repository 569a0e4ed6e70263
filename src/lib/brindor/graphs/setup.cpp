// Creating a graph's look (eight pens, four fonts) and its series pens in the graphics object,
// from a look record or from configuration groups.
#include <strings.h>

#include <graphics/br_graphics.h>
#include <graphs/br_graph_settings.h>
#include <graphs/br_graph_settings_font.h>
#include <graphs/br_graph_settings_pen.h>
#include <graphs/br_graph_subgraph.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "graphs/br_graph_p.h"

using namespace br_graph_detail;

namespace {

// Group names of the look's pens and fonts, in role order.
const char *const penGroups[PenCount] = {"penTitle", "penSubTitle",        "penAxisLabel", "penAxis",
                                         "penGraph", "penGraphBackground", "penGrid",      "penBackground"};
// The index is the role number, shared with defaultFontSizes and g->fonts, so a new or moved font
// role has to change the same place in all of them.
const char *const fontGroups[FontCount] = {"fontTitle", "fontSubTitle", "fontAxisLabel", "fontTickLabel"};
// Font sizes used when a group gives none.
const int defaultFontSizes[FontCount] = {16, 14, 12, 10};

// Logs the error code and hands it back unchanged, so a caller can log and leave in one return
// statement.
int failed(int rv) {
  VELK_LOG_INFO(VELK_LOGDOMAIN, "Unable to set up the graph (%d)", rv);
  return rv;
}

// A pen for every series, its id kept in the series; its colour stands out from the plot.
int createSeriesPens(BR_GRAPH *g) {
  const BR_GRAPH_SUBGRAPH_LIST *list = BR_Graph_DataSet_GetSubGraphList(g->dataSet);
  if (list == nullptr) return 0;
  for (BR_GRAPH_SUBGRAPH *s = BR_Graph_SubGraph_List_First(list); s; s = BR_Graph_SubGraph_List_Next(s)) {
    // The colour is checked against g->plotColour, so that has to be final before this runs. On a
    // white plot, yellow 0xFFFF00FF has a contrast of about 1.07, below the 3.0 asked for, and its
    // pen comes out darker; the colour stored in the series is not changed.
    int id = BR_Graphics_PenCreate(g->graphics, readableColour(BR_Graph_SubGraph_GetColour(s), g->plotColour),
                                   BR_Graph_SubGraph_GetLineWidth(s), BR_Graph_SubGraph_GetDashType(s));
    // A negative id is an error code. Series before this one already have their pen ids, and those
    // after it are left as they were.
    if (id < 0) return failed(id);
    BR_Graph_SubGraph_SetPenId(s, id);
  }
  return 0;
}

// Maps a role number to its pen record, so that the caller can fill g->pens in one loop.
// PenBackground has no case of its own: the default takes it, and would also take a new role added
// without a case.
const BR_GRAPH_SETTINGS_PEN *settingsPen(const BR_GRAPH_SETTINGS *s, int role) {
  switch (role) {
  case PenTitle: return BR_Graph_Settings_GetPenTitle(s);
  case PenSubTitle: return BR_Graph_Settings_GetPenSubTitle(s);
  case PenAxisLabel: return BR_Graph_Settings_GetPenAxisLabel(s);
  case PenAxis: return BR_Graph_Settings_GetPenAxis(s);
  case PenGraph: return BR_Graph_Settings_GetPenGraph(s);
  case PenGraphBackground: return BR_Graph_Settings_GetPenGraphBackground(s);
  case PenGrid: return BR_Graph_Settings_GetPenGrid(s);
  default: return BR_Graph_Settings_GetPenBackground(s);
  }
}

const BR_GRAPH_SETTINGS_FONT *settingsFont(const BR_GRAPH_SETTINGS *s, int role) {
  switch (role) {
  case FontTitle: return BR_Graph_Settings_GetFontTitle(s);
  case FontSubTitle: return BR_Graph_Settings_GetFontSubTitle(s);
  case FontAxisLabel: return BR_Graph_Settings_GetFontAxisLabel(s);
  default: return BR_Graph_Settings_GetFontTickLabel(s);
  }
}

// Flags from the words of the multi-valued variable "flags": "grid" sets the grid.
uint32_t flagsFromWords(VELK_DB_NODE *group) {
  uint32_t flags = 0;
  // Reads at most 100 words and ends at the first missing or empty one, so a "grid" after an empty
  // word is not seen. Case does not matter, and other words are passed over.
  for (int i = 0; i < 100; i++) {
    const char *word = VELK_DB_GetCharValue(group, "flags", i, nullptr);
    if (word == nullptr || *word == 0) break;
    if (strcasecmp(word, "grid") == 0) flags |= BR_GRAPH_FLAGS_GRID;
  }
  return flags;
}

}  // namespace

int BR_Graph_Init(BR_GRAPH *g, const BR_GRAPH_SETTINGS *settings) {
  VELK_ASSERT(g && settings);
  for (int role = 0; role < PenCount; role++) {
    // A role without a record is skipped and g->pens[role] keeps its earlier value; the fonts
    // below work the same way.
    if (const BR_GRAPH_SETTINGS_PEN *p = settingsPen(settings, role)) {
      int id = BR_Graphics_PenCreate(g->graphics, BR_Graph_SettingsPen_GetFrontColour(p),
                                     BR_Graph_SettingsPen_GetLineWidth(p), BR_Graph_SettingsPen_GetDashType(p));
      if (id < 0) return failed(id);
      g->pens[role] = id;
      if (role == PenGraphBackground) g->plotColour = BR_Graph_SettingsPen_GetFrontColour(p);
    }
  }
  for (int role = 0; role < FontCount; role++) {
    if (const BR_GRAPH_SETTINGS_FONT *f = settingsFont(settings, role)) {
      int id = BR_Graphics_FontCreate(g->graphics, "", BR_Graph_SettingsFont_GetFontSize(f),
                                      BR_Graph_SettingsFont_GetFontSlant(f), BR_Graph_SettingsFont_GetFontWeight(f));
      if (id < 0) return failed(id);
      g->fonts[role] = id;
    }
  }
  // Has to follow the pen loop, which may set the plotColour that the series colours are measured
  // against. The result is 0 or a negative code, so any nonzero value ends the set-up before the
  // flags are stored.
  if (int rv = createSeriesPens(g)) return rv;
  g->flags = BR_Graph_Settings_GetFlags(settings);
  return 0;
}

// Unlike BR_Graph_Init, this creates a pen and a font for every role, filling in defaults where a
// group or a variable is missing. The first failure returns at once, and the ids stored until then
// stay in g.
int BR_Graph_Init_fromDb(BR_GRAPH *g, VELK_DB_NODE *group) {
  VELK_ASSERT(g && group);
  for (int role = 0; role < PenCount; role++) {
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_PATHMUSTEXIST, penGroups[role]);
    // The default 255 is 0x000000FF: red, green and blue, in the upper three bytes, are 0, which
    // gives black. The cast keeps the bit pattern, so a stored -1 becomes 0xFFFFFFFF.
    const auto colour = static_cast<uint32_t>(sub ? VELK_DB_GetIntValue(sub, "frontColour", 0, 255) : 255);
    int id = BR_Graphics_PenCreate(g->graphics, colour, sub ? VELK_DB_GetIntValue(sub, "lineWidth", 0, 1) : 1,
                                   sub ? VELK_DB_GetIntValue(sub, "dashType", 0, 0) : 0);
    if (id < 0) return failed(id);
    g->pens[role] = id;
    // Without a group, plotColour keeps its earlier value and does not take the default 255.
    if (role == PenGraphBackground && sub) g->plotColour = colour;
  }
  for (int role = 0; role < FontCount; role++) {
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_PATHMUSTEXIST, fontGroups[role]);
    const char *name = sub ? VELK_DB_GetCharValue(sub, "fontName", 0, "") : "";
    // The role's default serves both a missing group and a group without "fontSize": a title font
    // then gets 16, a tick label 10.
    int size = sub ? VELK_DB_GetIntValue(sub, "fontSize", 0, defaultFontSizes[role]) : defaultFontSizes[role];
    const char *slant = sub ? VELK_DB_GetCharValue(sub, "fontSlant", 0, "none") : "none";
    const char *weight = sub ? VELK_DB_GetCharValue(sub, "fontWeight", 0, "none") : "none";
    int id = BR_Graphics_FontCreate(g->graphics, name, size, BR_Graphics_Slant_fromString(slant),
                                    BR_Graphics_Weight_fromString(weight));
    if (id < 0) return failed(id);
    g->fonts[role] = id;
  }
  if (int rv = createSeriesPens(g)) return rv;
  // The words are read from the graph's own group, not from one of the pen or font groups.
  g->flags = flagsFromWords(group);
  return 0;
}
