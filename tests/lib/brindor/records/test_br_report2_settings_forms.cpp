// Graph-report profiles through their configuration-tree and XML forms, including the
// text form of each: sub-records, lists of graph lines and their name lists come back
// equal, memory-only members are reset, and missing entries take the documented defaults.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <graphs/br_graph_settings.h>
#include <graphs/br_graph_settings_font.h>
#include <graphs/br_graph_settings_pen.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_graph.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkano/stringlist.h>
#include <velkano/xml.h>

namespace {

// Parses text and sets it as the first or the last date of the profile. A text that does not parse
// ends only this helper: the ASSERT returns from here, and the caller goes on with that date
// unset.
void setDate(BR_REPORT2_SETTINGS *s, bool first, const char *text) {
  VELK_DATE *d = VELK_Date_fromString(text);
  ASSERT_NE(d, nullptr);
  if (first)
    BR_Report2_Settings_SetFirstDate(s, d);
  else
    BR_Report2_Settings_SetLastDate(s, d);
  VELK_Date_free(d);
}

// Builds one graph line for a profile. Graph type 3 and data mode 2 are the same for each line;
// they differ from zero so that a form which drops them is noticed by expectSameProfile.
BR_REPORT2_SETTINGS_GRAPH *makeLine(uint32_t id, const char *label,
                                    const std::vector<const char *> &names, uint32_t colour,
                                    int lineWidth, int dashType, uint32_t flags) {
  BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
  BR_Report2_SettingsGraph_SetId(g, id);
  BR_Report2_SettingsGraph_SetLabel(g, label);
  BR_Report2_SettingsGraph_SetGraphType(g, 3);
  BR_Report2_SettingsGraph_SetDataMode(g, 2);
  // Without names no list is set at all. The line then has to come back with a null list, which
  // expectSameNames tells apart from an empty one.
  if (!names.empty()) {
    VELK_STRINGLIST2 *sl = VELK_StringList2_new();
    for (const char *n : names)
      VELK_StringList2_AppendString(sl, n, 0, VELK_StringList2_InsertModeAlwaysAdd);
    BR_Report2_SettingsGraph_SetCategoryNameList(g, sl);
  }
  BR_Report2_SettingsGraph_SetColour(g, colour);
  BR_Report2_SettingsGraph_SetLineWidth(g, lineWidth);
  BR_Report2_SettingsGraph_SetDashType(g, dashType);
  BR_Report2_SettingsGraph_SetFlags(g, flags);
  return g;
}

// A profile that uses every kind of member: texts with characters that need escaping,
// a set and an unset date, two graph lines (one with names, one without), a look with
// one pen and one font, and a colour with its top bit set.
br::Report2SettingsPtr makeProfile() {
  br::Report2SettingsPtr s(BR_Report2_Settings_new());
  BR_REPORT2_SETTINGS *p = s.get();
  BR_Report2_Settings_SetId(p, 11);
  // The ampersand, the quotes and the angle brackets have a meaning in XML text, so this name
  // survives only if the writer escapes them and the reader turns them back.
  BR_Report2_Settings_SetName(p, "Food & \"Drink\" <2024>");
  BR_Report2_Settings_SetGroupId(p, 3);
  BR_Report2_Settings_SetWidth(p, 800);
  BR_Report2_Settings_SetHeight(p, 600);
  BR_Report2_Settings_SetDateSpanType(p, 1);
  // Only the first date is set. The last date stays null, as do the description and the subtitle,
  // so one profile covers both set and unset members.
  setDate(p, true, "20240101");
  BR_Report2_Settings_SetCommodity(p, "EUR");
  BR_Report2_Settings_SetDateUnits(p, 1);
  // The line break must survive as part of the value; a writer that puts it out raw could end the
  // value early in a line-based text.
  BR_Report2_Settings_SetTitle(p, "Spending\nby month");
  BR_Report2_Settings_SetLabelX(p, "Date");
  BR_Report2_Settings_SetLabelY(p, "Amount");
  BR_Report2_Settings_SetPrecisionY(p, 2);
  // The colour 0xff000000 is 4278190080, above the largest signed 32-bit number, 2147483647. A
  // form that stores it as a signed int holds -16777216 and must convert it back to the same
  // unsigned value.
  BR_Report2_SettingsGraph_List_Add(
      makeLine(1, "Groceries", {"Expenses:Food", "Expenses:Dining", "#7:X"}, 0xff000000u, 3, 2,
               0x19),
      BR_Report2_Settings_GetGraphList(p));
  // The second line has a null label, no names and zero flags, the counterpart to the first line.
  // Having two lines also shows whether their order is kept.
  BR_Report2_SettingsGraph_List_Add(makeLine(2, nullptr, {}, 0x0000ff00u, 1, 0, 0),
                                    BR_Report2_Settings_GetGraphList(p));

  // Only the grid pen and the tick label font are given to the look. expectSameLook relies on this
  // choice: it reads these two on both sides and expects the title pen and title font to be absent
  // after reading.
  BR_GRAPH_SETTINGS *look = BR_Graph_Settings_new();
  BR_Graph_Settings_SetId(look, 5);
  BR_GRAPH_SETTINGS_PEN *pen = BR_Graph_SettingsPen_new();
  BR_Graph_SettingsPen_SetFrontColour(pen, 0xc0c0c000u);
  BR_Graph_SettingsPen_SetBackColour(pen, 0x12345678u);
  BR_Graph_SettingsPen_SetLineWidth(pen, 4);
  BR_Graph_SettingsPen_SetDashType(pen, 1);
  BR_Graph_Settings_SetPenGrid(look, pen);
  BR_GRAPH_SETTINGS_FONT *font = BR_Graph_SettingsFont_new();
  BR_Graph_SettingsFont_SetFontSize(font, 9);
  BR_Graph_SettingsFont_SetFontSlant(font, 1);
  BR_Graph_SettingsFont_SetFontWeight(font, 1);
  BR_Graph_Settings_SetFontTickLabel(look, font);
  BR_Graph_Settings_SetFlags(look, BR_GRAPH_FLAGS_GRID);
  BR_Report2_Settings_SetGraphSettings(p, look);

  BR_Report2_Settings_SetFlags(p, 0x4);
  // Must not be zero: the round-trip test expects 0 in the copy, and that proves something only
  // because the source holds 99.
  BR_Report2_Settings_SetDbId(p, 99);
  return s;
}

// Null and empty count as different: null against null passes, null against "" fails. This matters
// for XML, where unset strings are written as elements too and still have to read back as null.
// what names the member in the failure message.
void expectSameText(const char *a, const char *b, const char *what) {
  if (a == nullptr || b == nullptr)
    EXPECT_EQ(a, b) << what;
  else
    EXPECT_STREQ(a, b) << what;
}

// Both dates must be missing or both present; the comparison function is called only with two real
// dates, and 0 from it means that they are equal.
void expectSameDate(const VELK_DATE *a, const VELK_DATE *b, const char *what) {
  if (a == nullptr || b == nullptr)
    EXPECT_EQ(a, b) << what;
  else
    EXPECT_EQ(VELK_Date_Compare(a, b), 0) << what;
}

// A missing list matches only a missing list, not an empty one. Names are compared by position, so
// the same names in another order fail.
void expectSameNames(VELK_STRINGLIST2 *a, VELK_STRINGLIST2 *b) {
  if (a == nullptr || b == nullptr) {
    EXPECT_EQ(a, b) << "categoryNameList";
    return;
  }
  // A different count ends this helper before the loop, which uses the count of a as the bound for
  // reading b as well.
  ASSERT_EQ(VELK_StringList2_GetCount(a), VELK_StringList2_GetCount(b));
  for (unsigned i = 0; i < VELK_StringList2_GetCount(a); ++i)
    EXPECT_STREQ(VELK_StringList2_GetStringAt(a, i), VELK_StringList2_GetStringAt(b, i));
}

// Compares the look a of the source profile with the look b that was read back. a must carry a
// grid pen and a tick label font, as the one from makeProfile does, because only those of b are
// checked for null.
void expectSameLook(const BR_GRAPH_SETTINGS *a, const BR_GRAPH_SETTINGS *b) {
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(BR_Graph_Settings_GetId(a), BR_Graph_Settings_GetId(b));
  EXPECT_EQ(BR_Graph_Settings_GetFlags(a), BR_Graph_Settings_GetFlags(b));
  // The source has no title pen or title font, so a reader that creates empty sub-records for
  // missing entries fails here.
  EXPECT_EQ(BR_Graph_Settings_GetPenTitle(b), nullptr);
  EXPECT_EQ(BR_Graph_Settings_GetFontTitle(b), nullptr);
  const BR_GRAPH_SETTINGS_PEN *pa = BR_Graph_Settings_GetPenGrid(a);
  const BR_GRAPH_SETTINGS_PEN *pb = BR_Graph_Settings_GetPenGrid(b);
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(BR_Graph_SettingsPen_GetFrontColour(pa), BR_Graph_SettingsPen_GetFrontColour(pb));
  EXPECT_EQ(BR_Graph_SettingsPen_GetBackColour(pa), BR_Graph_SettingsPen_GetBackColour(pb));
  EXPECT_EQ(BR_Graph_SettingsPen_GetLineWidth(pa), BR_Graph_SettingsPen_GetLineWidth(pb));
  EXPECT_EQ(BR_Graph_SettingsPen_GetDashType(pa), BR_Graph_SettingsPen_GetDashType(pb));
  const BR_GRAPH_SETTINGS_FONT *fa = BR_Graph_Settings_GetFontTickLabel(a);
  const BR_GRAPH_SETTINGS_FONT *fb = BR_Graph_Settings_GetFontTickLabel(b);
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(BR_Graph_SettingsFont_GetFontSize(fa), BR_Graph_SettingsFont_GetFontSize(fb));
  EXPECT_EQ(BR_Graph_SettingsFont_GetFontSlant(fa), BR_Graph_SettingsFont_GetFontSlant(fb));
  EXPECT_EQ(BR_Graph_SettingsFont_GetFontWeight(fa), BR_Graph_SettingsFont_GetFontWeight(fb));
}

// Compares the stored members of the source a with those of the copy b. The database id is left
// out on purpose, since it differs after a round trip; the test checks it separately. A new stored
// member needs a line here, or its loss goes unnoticed.
void expectSameProfile(const BR_REPORT2_SETTINGS *a, const BR_REPORT2_SETTINGS *b) {
  EXPECT_EQ(BR_Report2_Settings_GetId(a), BR_Report2_Settings_GetId(b));
  expectSameText(BR_Report2_Settings_GetName(a), BR_Report2_Settings_GetName(b), "name");
  expectSameText(BR_Report2_Settings_GetDescription(a), BR_Report2_Settings_GetDescription(b),
                 "description");
  EXPECT_EQ(BR_Report2_Settings_GetGroupId(a), BR_Report2_Settings_GetGroupId(b));
  EXPECT_EQ(BR_Report2_Settings_GetWidth(a), BR_Report2_Settings_GetWidth(b));
  EXPECT_EQ(BR_Report2_Settings_GetHeight(a), BR_Report2_Settings_GetHeight(b));
  EXPECT_EQ(BR_Report2_Settings_GetDateSpanType(a), BR_Report2_Settings_GetDateSpanType(b));
  expectSameDate(BR_Report2_Settings_GetFirstDate(a), BR_Report2_Settings_GetFirstDate(b),
                 "firstDate");
  expectSameDate(BR_Report2_Settings_GetLastDate(a), BR_Report2_Settings_GetLastDate(b),
                 "lastDate");
  expectSameText(BR_Report2_Settings_GetCommodity(a), BR_Report2_Settings_GetCommodity(b),
                 "commodity");
  EXPECT_EQ(BR_Report2_Settings_GetDateUnits(a), BR_Report2_Settings_GetDateUnits(b));
  expectSameText(BR_Report2_Settings_GetTitle(a), BR_Report2_Settings_GetTitle(b), "title");
  expectSameText(BR_Report2_Settings_GetSubTitle(a), BR_Report2_Settings_GetSubTitle(b),
                 "subTitle");
  expectSameText(BR_Report2_Settings_GetLabelX(a), BR_Report2_Settings_GetLabelX(b), "labelX");
  expectSameText(BR_Report2_Settings_GetLabelY(a), BR_Report2_Settings_GetLabelY(b), "labelY");
  EXPECT_EQ(BR_Report2_Settings_GetPrecisionY(a), BR_Report2_Settings_GetPrecisionY(b));
  EXPECT_EQ(BR_Report2_Settings_GetFlags(a), BR_Report2_Settings_GetFlags(b));

  BR_REPORT2_SETTINGS_GRAPH_LIST *la = BR_Report2_Settings_GetGraphList(a);
  BR_REPORT2_SETTINGS_GRAPH_LIST *lb = BR_Report2_Settings_GetGraphList(b);
  ASSERT_NE(lb, nullptr);
  // The loop below stops at the end of the shorter list, so lost or added lines are caught by this
  // count. A failure here returns at once, and the looks are then not compared.
  ASSERT_EQ(BR_Report2_SettingsGraph_List_GetCount(la), BR_Report2_SettingsGraph_List_GetCount(lb));
  BR_REPORT2_SETTINGS_GRAPH *ga = BR_Report2_SettingsGraph_List_First(la);
  BR_REPORT2_SETTINGS_GRAPH *gb = BR_Report2_SettingsGraph_List_First(lb);
  for (; ga && gb;
       ga = BR_Report2_SettingsGraph_List_Next(ga), gb = BR_Report2_SettingsGraph_List_Next(gb)) {
    EXPECT_EQ(BR_Report2_SettingsGraph_GetId(ga), BR_Report2_SettingsGraph_GetId(gb));
    expectSameText(BR_Report2_SettingsGraph_GetLabel(ga), BR_Report2_SettingsGraph_GetLabel(gb),
                   "label");
    EXPECT_EQ(BR_Report2_SettingsGraph_GetGraphType(ga), BR_Report2_SettingsGraph_GetGraphType(gb));
    EXPECT_EQ(BR_Report2_SettingsGraph_GetDataMode(ga), BR_Report2_SettingsGraph_GetDataMode(gb));
    // Covers both cases with the lines of makeProfile: three names for the first line, null on
    // both sides for the second.
    expectSameNames(BR_Report2_SettingsGraph_GetCategoryNameList(ga),
                    BR_Report2_SettingsGraph_GetCategoryNameList(gb));
    EXPECT_EQ(BR_Report2_SettingsGraph_GetColour(ga), BR_Report2_SettingsGraph_GetColour(gb));
    EXPECT_EQ(BR_Report2_SettingsGraph_GetLineWidth(ga), BR_Report2_SettingsGraph_GetLineWidth(gb));
    EXPECT_EQ(BR_Report2_SettingsGraph_GetDashType(ga), BR_Report2_SettingsGraph_GetDashType(gb));
    EXPECT_EQ(BR_Report2_SettingsGraph_GetFlags(ga), BR_Report2_SettingsGraph_GetFlags(gb));
  }
  expectSameLook(BR_Report2_Settings_GetGraphSettings(a), BR_Report2_Settings_GetGraphSettings(b));
}

// The length comes from the used byte count, so the text needs no terminating zero and may contain
// zero bytes.
std::string bufferText(VELK_BUFFER *buf) {
  return std::string(VELK_Buffer_GetStart(buf), VELK_Buffer_GetUsedBytes(buf));
}

// Configuration tree: record -> group -> text -> group -> record.
br::Report2SettingsPtr throughDb(const BR_REPORT2_SETTINGS *s) {
  // Errors on the way are recorded with EXPECT, as ASSERT cannot be used in a function that
  // returns a value. The steps after a failure therefore still run, and the test reports the first
  // broken one.
  velk::DbNodePtr group(VELK_DB_Group_new("profile"));
  EXPECT_EQ(BR_Report2_Settings_toDb(s, group.get()), 0);
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 1024, 0, 0));
  EXPECT_EQ(VELK_DB_WriteToBuffer(group.get(), buf.get(), VELK_DB_FLAGS_DEFAULT), 0);
  const std::string text = bufferText(buf.get());
  // Reading goes into a second, empty group. The text is the only link between the two, so a value
  // that the writer leaves out cannot reach the copy.
  velk::DbNodePtr back(VELK_DB_Group_new("profile"));
  EXPECT_EQ(VELK_DB_ReadFromString(back.get(), text.data(), text.size(), VELK_DB_FLAGS_DEFAULT), 0)
      << text;
  return br::Report2SettingsPtr(BR_Report2_Settings_fromDb(back.get()));
}

// XML: record -> element below a document container -> text -> element -> record, with
// the writer and reader flags that profiles stored in the book use (0xC3, 0x83).
br::Report2SettingsPtr throughXml(const BR_REPORT2_SETTINGS *s) {
  velk::XmlNodePtr root(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
  VELK_XMLNODE *el = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "br_report2_settings");
  // From here on el belongs to the tree below root, and root has the only owning pointer. Giving
  // el an owner of its own would free it twice.
  VELK_XMLNode_AddChild(root.get(), el);
  BR_Report2_Settings_toXml(s, el);
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 1024, 0, 0));
  EXPECT_EQ(VELK_XMLNode_toBuffer(root.get(), buf.get(), 0xC3), 0);
  const std::string text = bufferText(buf.get());
  velk::XmlNodePtr back(VELK_XMLNode_fromString(text.data(), text.size(), 0x83));
  // The failure is already recorded with the text that caused it. A new, empty profile is returned
  // so that the caller has a record to compare and no null pointer.
  if (!back) {
    ADD_FAILURE() << "unparsable: " << text;
    return br::Report2SettingsPtr(BR_Report2_Settings_new());
  }
  // The profile element is searched for by name in what the parser returns, because the written
  // text has root around it.
  VELK_XMLNODE *found =
      VELK_XMLNode_FindFirstTag(back.get(), "br_report2_settings", nullptr, nullptr);
  EXPECT_NE(found, nullptr) << text;
  // Falls back to the parsed top node when the element is missing, so that the reader is never
  // given null after the EXPECT above has failed.
  return br::Report2SettingsPtr(BR_Report2_Settings_fromXml(found ? found : back.get()));
}

// One stored form as a test parameter. A further form needs only a function from record to new
// record and an entry in the instantiation below; both tests of ProfileForms then run for it.
struct Form {
  const char *name;
  std::function<br::Report2SettingsPtr(const BR_REPORT2_SETTINGS *)> roundTrip;
};

// Lets gtest print the form's name in messages in place of the raw bytes of the struct. gtest
// finds it by argument lookup, so it has to stay in the namespace of Form.
void PrintTo(const Form &f, std::ostream *os) { *os << f.name; }

class ProfileForms : public ::testing::TestWithParam<Form> {};

// Sends the full profile through one form and compares source and copy. src stays alive until the
// end, which the last check needs to compare the two look pointers.
TEST_P(ProfileForms, RoundTripKeepsEveryStoredMember) {
  br::Report2SettingsPtr src = makeProfile();
  br::Report2SettingsPtr back = GetParam().roundTrip(src.get());
  ASSERT_NE(back, nullptr);
  expectSameProfile(src.get(), back.get());
  // Memory only: the database id is never stored.
  EXPECT_EQ(BR_Report2_Settings_GetDbId(back.get()), 0u);
  // The copy owns its own sub-records.
  EXPECT_NE(BR_Report2_Settings_GetGraphSettings(back.get()),
            BR_Report2_Settings_GetGraphSettings(src.get()));
}

// The opposite extreme to the full profile: nothing is set. The graph list and the look must still
// exist after reading, the list with count 0 and the look without the pens and fonts asked for,
// while the name and the first date stay null.
TEST_P(ProfileForms, RoundTripOfNewProfileKeepsEmptyListAndEmptyLook) {
  br::Report2SettingsPtr src(BR_Report2_Settings_new());
  br::Report2SettingsPtr back = GetParam().roundTrip(src.get());
  ASSERT_NE(back, nullptr);
  ASSERT_NE(BR_Report2_Settings_GetGraphList(back.get()), nullptr);
  EXPECT_EQ(BR_Report2_SettingsGraph_List_GetCount(BR_Report2_Settings_GetGraphList(back.get())),
            0u);
  const BR_GRAPH_SETTINGS *look = BR_Report2_Settings_GetGraphSettings(back.get());
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(BR_Graph_Settings_GetPenTitle(look), nullptr);
  EXPECT_EQ(BR_Graph_Settings_GetFontTickLabel(look), nullptr);
  EXPECT_EQ(BR_Report2_Settings_GetName(back.get()), nullptr);
  EXPECT_EQ(BR_Report2_Settings_GetFirstDate(back.get()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Report2Settings, ProfileForms,
                         ::testing::Values(Form{"ConfigurationTree", throughDb},
                                           Form{"Xml", throughXml}),
                         [](const ::testing::TestParamInfo<Form> &info) {
                           // Forms the end of the test name, such as
                           // RoundTripKeepsEveryStoredMember/Xml. gtest allows no spaces or
                           // hyphens here, so the names in Form must do without them.
                           return std::string(info.param.name);
                         });

// A graph line stored without colour and line width reads back green with width 1,
// and without a name list; a missing look gives a look without pens or fonts.
TEST(Report2SettingsForms, MissingEntriesTakeDefaults) {
  velk::DbNodePtr group(VELK_DB_Group_new("profile"));
  // The path creates the nested groups as well: an element group in graphList with id 4 in it, the
  // same shape as the XML nodes built below.
  ASSERT_EQ(
      VELK_DB_SetIntValue(group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "graphList/element/id", 4), 0);
  br::Report2SettingsPtr fromDb(BR_Report2_Settings_fromDb(group.get()));

  velk::XmlNodePtr el(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "br_report2_settings"));
  VELK_XMLNODE *list = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "graphList");
  VELK_XMLNODE *line = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "element");
  VELK_XMLNode_SetIntValue(line, "id", 4);
  VELK_XMLNode_AddChild(list, line);
  VELK_XMLNode_AddChild(el.get(), list);
  br::Report2SettingsPtr fromXml(BR_Report2_Settings_fromXml(el.get()));

  // Both readers are held to the same defaults. An ASSERT that fails for the first profile ends
  // the test, so the XML result is then not looked at.
  for (const BR_REPORT2_SETTINGS *s : {fromDb.get(), fromXml.get()}) {
    BR_REPORT2_SETTINGS_GRAPH_LIST *lines = BR_Report2_Settings_GetGraphList(s);
    ASSERT_EQ(BR_Report2_SettingsGraph_List_GetCount(lines), 1u);
    BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_List_First(lines);
    EXPECT_EQ(BR_Report2_SettingsGraph_GetId(g), 4u);
    // Colour and line width have defaults other than zero, so a reader that falls back to 0 for
    // each missing number fails on these two lines.
    EXPECT_EQ(BR_Report2_SettingsGraph_GetColour(g), 0x00FF0000u);
    EXPECT_EQ(BR_Report2_SettingsGraph_GetLineWidth(g), 1);
    EXPECT_EQ(BR_Report2_SettingsGraph_GetCategoryNameList(g), nullptr);
    const BR_GRAPH_SETTINGS *look = BR_Report2_Settings_GetGraphSettings(s);
    // The input has no entry for the look at all, yet the reader has to supply one, with flags 0.
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(BR_Graph_Settings_GetPenBackground(look), nullptr);
    EXPECT_EQ(BR_Graph_Settings_GetFlags(look), 0u);
  }
}

// The XML children stand in member order; unset strings are still written, unset dates
// are left out, and the database id is not written at all.
TEST(Report2SettingsForms, XmlChildrenInMemberOrder) {
  br::Report2SettingsPtr src = makeProfile();
  velk::XmlNodePtr el(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "br_report2_settings"));
  BR_Report2_Settings_toXml(src.get(), el.get());
  std::vector<std::string> names;
  // A null tag name accepts any element. The walk stays on the direct children, so the names
  // inside graphList and graphSettings do not appear in the result.
  for (VELK_XMLNODE *c = VELK_XMLNode_FindFirstTag(el.get(), nullptr, nullptr, nullptr); c;
       c = VELK_XMLNode_FindNextTag(c, nullptr, nullptr, nullptr))
    names.push_back(VELK_XMLNode_GetData(c));
  // There are 18 names. description and subTitle are unset in makeProfile but present here, while
  // lastDate, also unset, is missing between firstDate and commodity. A new stored member has to
  // be entered at its place in this list.
  const std::vector<std::string> expected = {
      "id",           "name",      "description", "groupId",   "width",         "height",
      "dateSpanType", "firstDate", "commodity",   "dateUnits", "title",         "subTitle",
      "labelX",       "labelY",    "precisionY",  "graphList", "graphSettings", "flags"};
  EXPECT_EQ(names, expected);
}

}  // namespace
