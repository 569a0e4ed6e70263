// Graph-report profiles: default look, the date span counted from today, the stored form in
// a 10k-data record and the name lists of graph lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <engine/lib/book/be_data10k.h>
#include <graphs/br_graph_settings.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_graph.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/stringlist.h>
#include <velkano/vtime.h>

#include "report2_test_support.h"

using namespace report2test;

namespace {

using Report2SettingsSettings = br::Report2SettingsPtr;
using Line = br::Report2SettingsGraphPtr;
using Data10k = be::Data10kPtr;

// Fixes "now" at noon of a day while it lives.
class FixedToday {
 public:
  // Months are counted from 0 in VELK_Time_new, hence month - 1. The time object is freed when the
  // constructor returns, so the fixed time must not depend on it afterwards.
  FixedToday(int year, int month, int day) {
    velk::TimePtr t(VELK_Time_new(year, month - 1, day, 12, 0, 0, 0));
    VELK_Time_SetFakeNow(t.get());
  }
  // Gives the real clock back; without this, tests that run later in the same process would still
  // see the fixed day.
  ~FixedToday() { VELK_Time_SetFakeNow(nullptr); }
};

// An open end of a span arrives as a null date. It becomes "none" so that it can stand in a table,
// and because a string cannot be built from null.
std::string dateText(const VELK_DATE *d) { return d ? VELK_Date_GetString(d) : "none"; }

// Id 7, group 3, database id 70 and the name are the marks by which a later test tells the
// record's own members from those in the XML. Null is accepted as type name, and an empty text
// leaves the record without any data.
Data10k recordWith(const char *typeName, const std::string &xml) {
  Data10k r(BE_Data10k_new());
  BE_Data10k_SetId(r.get(), 7);
  BE_Data10k_SetGroupId(r.get(), 3);
  BE_Data10k_SetName(r.get(), "From record");
  BE_Data10k_SetDbId(r.get(), 70);
  BE_Data10k_SetDataTypeName(r.get(), typeName);
  if (!xml.empty())
    BE_Data10k_SetData(r.get(), reinterpret_cast<const uint8_t *>(xml.data()), static_cast<uint32_t>(xml.size()));
  return r;
}

}  // namespace

// On 1 January every current period starts today and every previous one lies wholly in 2023, so a
// slip at the year boundary shows at once.
TEST(Report2Settings, TimeSpanByType) {
  FixedToday today(2024, 1, 1);
  Report2SettingsSettings s(BR_Report2_Settings_new());
  velk::DatePtr first(VELK_Date_fromString("20230305"));
  // Type 1 takes the dates set in the profile, and an unset one stays open. Types 0 and 10 ignore
  // a first date that is set. Types 2 to 5 give the month, quarter, half-year and year that hold
  // today; 6 to 9 give the ones before, so 7 runs from 1 October to 31 December 2023.
  struct Case {
    int type;
    bool withFirst;
    const char *from;
    const char *to;
  } cases[] = {
      {1, true, "20230305", "none"},  {1, false, "none", "none"},     {0, true, "none", "none"},
      {10, true, "none", "none"},     {2, false, "20240101", "20240131"}, {3, false, "20240101", "20240331"},
      {4, false, "20240101", "20240630"}, {5, false, "20240101", "20241231"}, {6, false, "20231201", "20231231"},
      {7, false, "20231001", "20231231"}, {8, false, "20230701", "20231231"}, {9, false, "20230101", "20231231"},
  };
  for (const Case &c : cases) {
    BR_Report2_Settings_SetDateSpanType(s.get(), c.type);
    // One settings object serves all cases, so the first date is set or cleared each time;
    // otherwise the date of an earlier case would linger.
    BR_Report2_Settings_SetFirstDate(s.get(), c.withFirst ? first.get() : nullptr);
    VELK_DATE *from = nullptr, *to = nullptr;
    // The caller owns the dates it gets back, which is why both go straight into holders. They
    // start as null, the value an open end keeps.
    BR_Report2_Settings_GetTimeSpan(s.get(), &from, &to);
    velk::DatePtr f(from), t(to);
    EXPECT_EQ(c.from, dateText(from)) << c.type;
    EXPECT_EQ(c.to, dateText(to)) << c.type;
  }
}

// Every value set here has to survive the way into the record and back. Members left at their
// defaults are covered as well, because the final comparison takes in the whole profile.
TEST(Report2Settings, Data10kRoundTripKeepsEveryMember) {
  Report2SettingsSettings s(BR_Report2_Settings_new());
  BR_Report2_Settings_SetDefaults(s.get());
  BR_Report2_Settings_SetId(s.get(), 4);
  BR_Report2_Settings_SetGroupId(s.get(), 2);
  // The ampersand and the angle brackets are markup in XML, so the name comes back intact only if
  // it is escaped on writing and unescaped on reading.
  BR_Report2_Settings_SetName(s.get(), "Car & fuel <2024>");
  BR_Report2_Settings_SetDbId(s.get(), 44);
  BR_Report2_Settings_SetWidth(s.get(), 640);
  BR_Report2_Settings_SetDateSpanType(s.get(), 1);
  velk::DatePtr d(VELK_Date_fromString("20240115"));
  // Only the last date is set; the missing first date must come back as missing.
  BR_Report2_Settings_SetLastDate(s.get(), d.get());
  BR_Report2_Settings_SetCommodity(s.get(), "USD");
  for (uint32_t id : {1u, 2u}) {
    BR_REPORT2_SETTINGS_GRAPH *g = BR_Report2_SettingsGraph_new();
    BR_Report2_SettingsGraph_SetId(g, id);
    BR_Report2_SettingsGraph_SetColour(g, 0xFF0000FFu);
    BR_Report2_SettingsGraph_AddCategoryName(g, id == 1 ? "Expenses/Car" : "Income");
    BR_Report2_SettingsGraph_AddCategoryName(g, "Expenses/Car");
    // The list takes over the line, which is why no holder is used for it.
    BR_Report2_SettingsGraph_List_Add(g, BR_Report2_Settings_GetGraphList(s.get()));
  }
  EXPECT_EQ(2, BR_Report2_Settings_GetPrecisionY(s.get()));

  Data10k record(BE_Data10k_new());
  ASSERT_EQ(0, BR_Report2_Settings_toData10k(s.get(), record.get()));
  EXPECT_EQ(std::string("xml"), BE_Data10k_GetDataTypeName(record.get()));
  EXPECT_EQ(44u, BE_Data10k_GetDbId(record.get()));
  uint32_t length = 0;
  const uint8_t *bytes = BE_Data10k_GetData(record.get(), &length);
  ASSERT_GT(length, 0u);
  EXPECT_NE(0, bytes[length - 1]);  // no terminating zero is stored

  BR_REPORT2_SETTINGS *raw = nullptr;
  ASSERT_EQ(0, BR_Report2_Settings_fromData10k(record.get(), &raw));
  Report2SettingsSettings back(raw);
  // The whole profile compares through its configuration-tree form (db id and all).
  velk::DbNodePtr a(VELK_DB_Group_new("a")), b(VELK_DB_Group_new("a"));
  // Both groups bear the same name, "a", so any difference in the written text must come from the
  // profiles.
  ASSERT_EQ(0, BR_Report2_Settings_toDb(s.get(), a.get()));
  ASSERT_EQ(0, BR_Report2_Settings_toDb(back.get(), b.get()));
  velk::BufferPtr ta = velk::newBuffer(256), tb = velk::newBuffer(256);
  ASSERT_EQ(0, VELK_DB_WriteToBuffer(a.get(), ta.get(), 0));
  ASSERT_EQ(0, VELK_DB_WriteToBuffer(b.get(), tb.get(), 0));
  // The strings are built from start and length, so the comparison needs no terminating zero and
  // also catches a difference in size.
  EXPECT_EQ(std::string(VELK_Buffer_GetStart(ta.get()), VELK_Buffer_GetUsedBytes(ta.get())),
            std::string(VELK_Buffer_GetStart(tb.get()), VELK_Buffer_GetUsedBytes(tb.get())));
  EXPECT_EQ(44u, BR_Report2_Settings_GetDbId(back.get()));
  BR_REPORT2_SETTINGS_GRAPH *first = BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(back.get()));
  // This colour is larger than a signed 32-bit number can hold, so it also shows that the stored
  // text is read back as unsigned.
  EXPECT_EQ(0xFF0000FFu, BR_Report2_SettingsGraph_GetColour(first));
  EXPECT_EQ(1u, VELK_StringList2_GetCount(BR_Report2_SettingsGraph_GetCategoryNameList(first)));
}

TEST(Report2Settings, FromData10kChecksTheTypeAndTheXml) {
  const std::string xml = "<br_report2_settings><name>x</name><width>300</width></br_report2_settings>";
  // The type name matches in any letter case but must match as a whole: "xml2" is refused, as are
  // an empty and a missing name. A record without data is still valid and gives a profile.
  // Elements left open are refused both inside the usual root element and among loose members.
  struct Case {
    const char *typeName;
    std::string data;
    int result;
  } cases[] = {{"XML", xml, 0},
               {"xml", "", 0},
               {"xml2", xml, VELK_ERROR_BAD_DATA},
               {"", xml, VELK_ERROR_BAD_DATA},
               {nullptr, xml, VELK_ERROR_BAD_DATA},
               {"xml", "<br_report2_settings><width>", VELK_ERROR_BAD_DATA},
               {"xml", "<name>x</name><width>", VELK_ERROR_BAD_DATA}};
  for (const Case &c : cases) {
    Data10k record = recordWith(c.typeName, c.data);
    BR_REPORT2_SETTINGS *out = nullptr;
    // Streaming a null char pointer is not allowed, so the missing type name is replaced by a
    // text.
    EXPECT_EQ(c.result, BR_Report2_Settings_fromData10k(record.get(), &out)) << (c.typeName ? c.typeName : "NULL");
    Report2SettingsSettings s(out);
    // The out pointer must stay null on failure, so a caller never gets a half-read profile.
    EXPECT_EQ(c.result == 0, out != nullptr);
  }
}

TEST(Report2Settings, FromData10kReadsLooseMembersAndDefaultsAndTheRecordWins) {
  // Members are found inside the profile's root element or directly at the top level, with or
  // without an XML declaration. An unknown top element is no error, but the width inside it is not
  // read and stays 0. A line that names neither colour nor width gets 0x00FF0000 and 1.
  struct Case {
    const char *name;
    std::string xml;
    int width;
    uint32_t colour;
    int lineWidth;
  } cases[] = {
      {"a member at the top level", "<width>300</width>", 300, 0, 0},
      {"members at the top level", "<name>x</name><width>300</width><height>5</height>", 300, 0, 0},
      {"members at the top level after the declaration",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<width>300</width>\n<graphList><element><id>1</id>"
       "</element></graphList>",
       300, 0x00FF0000u, 1},
      {"another top element", "<other><width>300</width></other>", 0, 0, 0},
      {"line without colour and width",
       "<br_report2_settings><graphList><element><id>1</id></element></graphList></br_report2_settings>", 0,
       0x00FF0000u, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Data10k record = recordWith("xml", c.xml);
    BR_REPORT2_SETTINGS *out = nullptr;
    ASSERT_EQ(0, BR_Report2_Settings_fromData10k(record.get(), &out));
    Report2SettingsSettings s(out);
    EXPECT_EQ(c.width, BR_Report2_Settings_GetWidth(s.get()));
    EXPECT_EQ(7u, BR_Report2_Settings_GetId(s.get()));
    EXPECT_EQ(3u, BR_Report2_Settings_GetGroupId(s.get()));
    EXPECT_EQ(70u, BR_Report2_Settings_GetDbId(s.get()));
    // The second case has a name of "x" in its XML; the record's name replaces it.
    EXPECT_EQ(std::string("From record"), BR_Report2_Settings_GetName(s.get()));
    BR_REPORT2_SETTINGS_GRAPH *line = BR_Report2_SettingsGraph_List_First(BR_Report2_Settings_GetGraphList(s.get()));
    // A line width of 0 in the table marks a case whose XML has no line to check.
    if (c.lineWidth) {
      ASSERT_NE(nullptr, line);
      EXPECT_EQ(c.colour, BR_Report2_SettingsGraph_GetColour(line));
      EXPECT_EQ(c.lineWidth, BR_Report2_SettingsGraph_GetLineWidth(line));
    }
  }
}

TEST(Report2Settings, NameListsOfLines) {
  Line line(BR_Report2_SettingsGraph_new());
  // A new line has no names yet, and asking for one must give null instead of failing.
  EXPECT_EQ(nullptr, BR_Report2_SettingsGraph_GetCategoryNameAt(line.get(), 0));
  EXPECT_GE(BR_Report2_SettingsGraph_AddCategoryName(line.get(), "Expenses"), 0);
  BR_Report2_SettingsGraph_AddCategoryName(line.get(), "Expenses");
  BR_Report2_SettingsGraph_AddCategoryName(line.get(), "Income");
  // The repeated "Expenses" was not stored again, so "Income" sits at index 1 and index 2 is
  // already past the end.
  EXPECT_EQ(std::string("Income"), BR_Report2_SettingsGraph_GetCategoryNameAt(line.get(), 1));
  EXPECT_EQ(nullptr, BR_Report2_SettingsGraph_GetCategoryNameAt(line.get(), 2));
  BR_Report2_SettingsGraph_ClearCategoryNames(line.get());
  // Clearing empties the list but keeps the list object, so callers may go on using it without a
  // null check.
  ASSERT_NE(nullptr, BR_Report2_SettingsGraph_GetCategoryNameList(line.get()));
  EXPECT_EQ(nullptr, BR_Report2_SettingsGraph_GetCategoryNameAt(line.get(), 0));
}
