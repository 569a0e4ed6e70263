// The default look of a graph.
#include <graphs/br_graph_settings_fns.h>

#include <graphs/br_graph_settings_font.h>
#include <graphs/br_graph_settings_pen.h>
#include <velkano/init.h>

namespace {

// Each call makes a new object, so the title and axis label pens, though equal in colour, can be
// changed separately.
BR_GRAPH_SETTINGS_PEN *pen(uint32_t frontColour, int dashType) {
  BR_GRAPH_SETTINGS_PEN *p = BR_Graph_SettingsPen_new();
  BR_Graph_SettingsPen_SetFrontColour(p, frontColour);
  BR_Graph_SettingsPen_SetLineWidth(p, 1);
  BR_Graph_SettingsPen_SetDashType(p, dashType);
  return p;
}

BR_GRAPH_SETTINGS_FONT *font(int size, int slant, int weight) {
  BR_GRAPH_SETTINGS_FONT *f = BR_Graph_SettingsFont_new();
  BR_Graph_SettingsFont_SetFontSize(f, size);
  BR_Graph_SettingsFont_SetFontSlant(f, slant);
  BR_Graph_SettingsFont_SetFontWeight(f, weight);
  return f;
}

}  // namespace

void BR_Graph_Settings_SetDefaults(BR_GRAPH_SETTINGS *s) {
  VELK_ASSERT(s);
  BR_Graph_Settings_SetPenTitle(s, pen(0x00000000, 0));
  BR_Graph_Settings_SetPenSubTitle(s, pen(0xff000000, 0));
  // Tick labels and legend texts are drawn with this pen too, not just the axis captions.
  BR_Graph_Settings_SetPenAxisLabel(s, pen(0x00000000, 0));
  BR_Graph_Settings_SetPenAxis(s, pen(0x0000ff00, 0));
  BR_Graph_Settings_SetPenGraph(s, pen(0x00ff0000, 0));
  BR_Graph_Settings_SetPenGraphBackground(s, pen(0xffec5b00, 0));
  BR_Graph_Settings_SetPenGrid(s, pen(0xc0c0c000, 1));
  BR_Graph_Settings_SetPenBackground(s, pen(0xffffff00, 0));
  BR_Graph_Settings_SetFontTitle(s, font(20, 0, 1));
  BR_Graph_Settings_SetFontSubTitle(s, font(16, 1, 0));
  BR_Graph_Settings_SetFontAxisLabel(s, font(12, 0, 0));
  // Label thinning measures texts in this font, so a larger size can leave fewer ticks labelled.
  BR_Graph_Settings_SetFontTickLabel(s, font(9, 0, 0));
  // Without this flag drawXTicks and drawYTicks leave out the grid lines, whatever the grid pen;
  // the tick marks do not depend on it.
  BR_Graph_Settings_AddFlags(s, BR_GRAPH_FLAGS_GRID);
}
