// Graph looks: the default look, reading and writing both stored forms, and copies.
#include <gtest/gtest.h>

#include "graphs/br_graph_p.h"

#include <graphs/br_graph_settings_fns.h>
#include <graphs/br_graph_settings_font.h>
#include <graphs/br_graph_settings_pen.h>
#include <velkano/dbnode.h>
#include <velkano/xml.h>

#include "graph_test_support.h"

using namespace graphtest;

namespace {
using GraphSettingsDbNode = velk::DbNodePtr;
using GraphSettingsXmlNode = velk::XmlNodePtr;

// One expected pen of the default look. Line width 1, back colour 0 and id 0 are the same for each
// pen, so expectDefaultLook checks them as constants instead of taking them from the row.
struct PenRow {
  BR_GRAPH_SETTINGS_PEN *(*get)(const BR_GRAPH_SETTINGS *);
  uint32_t colour;
  int dash;
};
struct FontRow {
  BR_GRAPH_SETTINGS_FONT *(*get)(const BR_GRAPH_SETTINGS *);
  int size, slant, weight;
};
// The lowest byte of a colour is its alpha, as the colour test at the end of this file treats it,
// so 0xffec5b00 has the colour bytes ff, ec and 5b and alpha 00. The grid is the one pen with a
// dash type other than 0.
const PenRow defaultPens[] = {
    {BR_Graph_Settings_GetPenTitle, 0x00000000, 0},     {BR_Graph_Settings_GetPenSubTitle, 0xff000000, 0},
    {BR_Graph_Settings_GetPenAxisLabel, 0x00000000, 0}, {BR_Graph_Settings_GetPenAxis, 0x0000ff00, 0},
    {BR_Graph_Settings_GetPenGraph, 0x00ff0000, 0},     {BR_Graph_Settings_GetPenGraphBackground, 0xffec5b00, 0},
    {BR_Graph_Settings_GetPenGrid, 0xc0c0c000, 1},      {BR_Graph_Settings_GetPenBackground, 0xffffff00, 0},
};
const FontRow defaultFonts[] = {
    {BR_Graph_Settings_GetFontTitle, 20, 0, 1},
    {BR_Graph_Settings_GetFontSubTitle, 16, 1, 0},
    {BR_Graph_Settings_GetFontAxisLabel, 12, 0, 0},
    {BR_Graph_Settings_GetFontTickLabel, 9, 0, 0},
};

// ASSERT_NE needs a void function and leaves only this helper, not the calling test. After a
// missing pen or font the caller therefore goes on with its own checks, and the remaining rows
// here are not looked at.
void expectDefaultLook(const BR_GRAPH_SETTINGS *s) {
  for (const PenRow &r : defaultPens) {
    const BR_GRAPH_SETTINGS_PEN *p = r.get(s);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BR_Graph_SettingsPen_GetFrontColour(p), r.colour);
    EXPECT_EQ(BR_Graph_SettingsPen_GetLineWidth(p), 1);
    EXPECT_EQ(BR_Graph_SettingsPen_GetDashType(p), r.dash);
    EXPECT_EQ(BR_Graph_SettingsPen_GetBackColour(p), 0u);
    EXPECT_EQ(BR_Graph_SettingsPen_GetId(p), 0u);
  }
  for (const FontRow &r : defaultFonts) {
    const BR_GRAPH_SETTINGS_FONT *f = r.get(s);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(BR_Graph_SettingsFont_GetFontSize(f), r.size);
    EXPECT_EQ(BR_Graph_SettingsFont_GetFontSlant(f), r.slant);
    EXPECT_EQ(BR_Graph_SettingsFont_GetFontWeight(f), r.weight);
  }
}
}  // namespace

TEST(GraphSettings, DefaultsReplaceTheLookAndAddTheGrid) {
  br::GraphSettingsPtr s(BR_Graph_Settings_new());
  // Flags and id are set beforehand to show what SetDefaults leaves alone: the id stays 3, and bit
  // 0x1 is added to the flags, 0x4 | 0x1 = 0x5, rather than overwriting them.
  BR_Graph_Settings_SetFlags(s.get(), 0x4);
  BR_Graph_Settings_SetId(s.get(), 3);
  BR_GRAPH_SETTINGS_PEN *old = BR_Graph_SettingsPen_new();
  BR_Graph_SettingsPen_SetFrontColour(old, 0x12345600);
  // The test does not free the pen after handing it over, and does not use the pointer again once
  // SetDefaults has put another title pen in its place.
  BR_Graph_Settings_SetPenTitle(s.get(), old);
  BR_Graph_Settings_SetDefaults(s.get());
  EXPECT_EQ(BR_Graph_Settings_GetFlags(s.get()), 0x5u);
  EXPECT_EQ(BR_Graph_Settings_GetId(s.get()), 3u);
  expectDefaultLook(s.get());
}

TEST(GraphSettings, DefaultLookRoundTripsThroughBothForms) {
  br::GraphSettingsPtr s(BR_Graph_Settings_new());
  BR_Graph_Settings_SetDefaults(s.get());
  GraphSettingsDbNode db(VELK_DB_Group_new("graphSettings"));
  ASSERT_EQ(BR_Graph_Settings_toDb(s.get(), db.get()), 0);
  VELK_DB_NODE *sub = VELK_DB_GetGroup(db.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "penSubTitle");
  ASSERT_NE(sub, nullptr);
  // The database holds a colour as a signed int. 0xff000000 is 4278190080, which has its top bit
  // set and so reads back as 4278190080 - 4294967296 = -16777216; the reader has to turn it into
  // the unsigned colour again.
  EXPECT_EQ(VELK_DB_GetIntValue(sub, "frontColour", 0, 0), -16777216);
  GraphSettingsXmlNode xml(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "graphSettings"));
  BR_Graph_Settings_toXml(s.get(), xml.get());
  // Both readers run while the list is built, before the first pass; each result then gets a
  // holder in its own pass.
  for (BR_GRAPH_SETTINGS *read : {BR_Graph_Settings_fromDb(db.get()), BR_Graph_Settings_fromXml(xml.get())}) {
    br::GraphSettingsPtr back(read);
    expectDefaultLook(back.get());
    EXPECT_EQ(BR_Graph_Settings_GetFlags(back.get()), BR_GRAPH_FLAGS_GRID);
  }
}

TEST(GraphSettings, ReadingTakesWhatIsStoredAndNothingElse) {
  GraphSettingsDbNode db(VELK_DB_Group_new("graphSettings"));
  // 6 lacks the grid bit 0x1 that the defaults set, so the result tells replacing from merging:
  // merged flags would be 1 | 6 = 7.
  VELK_DB_SetIntValue(db.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "flags", 6);
  VELK_DB_NODE *pen = VELK_DB_GetGroup(db.get(), VELK_DB_FLAGS_CREATE_GROUP, "penAxis");
  VELK_DB_SetIntValue(pen, VELK_DB_FLAGS_OVERWRITE_VARS, "dashType", 2);
  // The group stays empty on purpose: its mere presence is enough for a title font to exist after
  // reading.
  VELK_DB_GetGroup(db.get(), VELK_DB_FLAGS_CREATE_GROUP, "fontTitle");

  br::GraphSettingsPtr s(BR_Graph_Settings_new());
  // Starting from the full default look makes leftovers visible: a pen or font without a stored
  // group has to be gone after ReadDb.
  BR_Graph_Settings_SetDefaults(s.get());
  BR_Graph_Settings_ReadDb(s.get(), db.get());
  EXPECT_EQ(BR_Graph_Settings_GetId(s.get()), 0u);
  EXPECT_EQ(BR_Graph_Settings_GetFlags(s.get()), 6u);
  EXPECT_EQ(BR_Graph_Settings_GetPenTitle(s.get()), nullptr);
  EXPECT_EQ(BR_Graph_Settings_GetFontTickLabel(s.get()), nullptr);
  ASSERT_NE(BR_Graph_Settings_GetPenAxis(s.get()), nullptr);
  EXPECT_EQ(BR_Graph_SettingsPen_GetLineWidth(BR_Graph_Settings_GetPenAxis(s.get())), 1);
  EXPECT_EQ(BR_Graph_SettingsPen_GetDashType(BR_Graph_Settings_GetPenAxis(s.get())), 2);
  ASSERT_NE(BR_Graph_Settings_GetFontTitle(s.get()), nullptr);
  // With no size stored the font reads 0, not the 20 of the default look, so a group that is
  // present yields a fresh font instead of filling in the old one.
  EXPECT_EQ(BR_Graph_SettingsFont_GetFontSize(BR_Graph_Settings_GetFontTitle(s.get())), 0);
}

TEST(GraphSettings, WritingSkipsAbsentMembersAndDupCopiesPresentOnes) {
  GraphSettingsDbNode db(VELK_DB_Group_new("graphSettings"));
  VELK_DB_NODE *grid = VELK_DB_GetGroup(db.get(), VELK_DB_FLAGS_CREATE_GROUP, "penGrid");
  // The settings written below have no grid pen, so this 7 survives only if toDb passes over
  // absent members without clearing or removing their groups.
  VELK_DB_SetIntValue(grid, VELK_DB_FLAGS_OVERWRITE_VARS, "lineWidth", 7);

  br::GraphSettingsPtr s(BR_Graph_Settings_new());
  BR_GRAPH_SETTINGS_FONT *f = BR_Graph_SettingsFont_new();
  BR_Graph_SettingsFont_SetFontSize(f, 30);
  BR_Graph_Settings_SetFontTitle(s.get(), f);
  ASSERT_EQ(BR_Graph_Settings_toDb(s.get(), db.get()), 0);
  // Looked up afresh so the check reads the tree as it is after the write; with the path required
  // to exist, a removed group would give null instead of a new empty one.
  grid = VELK_DB_GetGroup(db.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "penGrid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(VELK_DB_GetIntValue(grid, "lineWidth", 0, 0), 7);

  br::GraphSettingsPtr copy(BR_Graph_Settings_dup(s.get()));
  ASSERT_NE(BR_Graph_Settings_GetFontTitle(copy.get()), nullptr);
  // The copy needs a font of its own, since with a shared pointer a change made through one
  // settings object would show in the other.
  EXPECT_NE(BR_Graph_Settings_GetFontTitle(copy.get()), f);
  EXPECT_EQ(BR_Graph_SettingsFont_GetFontSize(BR_Graph_Settings_GetFontTitle(copy.get())), 30);
  EXPECT_EQ(BR_Graph_Settings_GetPenTitle(copy.get()), nullptr);
  EXPECT_EQ(BR_Graph_Settings_GetFontSubTitle(copy.get()), nullptr);
}

// Series colours stand out from the plot: a colour that does is kept, a pale one on a light
// plot is drawn darker, a dark one on a dark plot lighter; the alpha byte stays.
TEST(GraphColours, SeriesColoursStandOutFromThePlot) {
  const struct {
    uint32_t colour, plot;
    int change;  // 0 kept, -1 darker, +1 lighter
  } cases[] = {{0xFF000000, 0xFFEC5B00, 0},  {0x00000000, 0xFFEC5B00, 0},  {0x00802000, 0xFFEC5B00, 0},
               {0x00FF0000, 0xFFEC5B00, -1}, {0xFFFF00FF, 0xFFEC5B00, -1}, {0xFFFFFF00, 0xFFFFFF00, -1},
               {0x00008000, 0x00000000, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour << " on " << c.plot);
    const uint32_t drawn = br_graph_detail::readableColour(c.colour, c.plot);
    EXPECT_EQ(c.colour & 0xFF, drawn & 0xFF);
    // Brightness is taken as the sum of the three colour bytes without alpha. For 0xFFFF00FF that
    // is 255 + 255 + 0 = 510, so the drawn colour must sum to less than 510 while its alpha
    // remains 0xFF.
    const int before = ((c.colour >> 24) & 0xFF) + ((c.colour >> 16) & 0xFF) + ((c.colour >> 8) & 0xFF);
    const int after = ((drawn >> 24) & 0xFF) + ((drawn >> 16) & 0xFF) + ((drawn >> 8) & 0xFF);
    if (c.change == 0) EXPECT_EQ(c.colour, drawn);
    if (c.change < 0) EXPECT_LT(after, before);
    if (c.change > 0) EXPECT_GT(after, before);
    // Applied once more, a drawn colour stays as it is.
    EXPECT_EQ(drawn, br_graph_detail::readableColour(drawn, c.plot));
  }
}
