// Field and type options of the generated records: an enum whose missing text reads as its
// default, a memory-only member that readers keep, getter-only accessors, the id lookup on an
// int32 id, and a text whose configuration-tree writer deletes the variable when empty.
#include <gtest/gtest.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/statements/import_hst/hst_category.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <graphs/br_graph_subgraph.h>
#include <print/br_print_box.h>
#include <print/br_print_page.h>

#include "record_test_support.h"

using namespace rectest;

namespace {

}  // namespace

// Each text goes through both the database reader and the XML reader. Only a missing variable
// gives the default: "bogus" and "" are present but match no type, so they read as -1. The
// "PERCENTUALAMOUNT" row shows that case does not matter.
TEST(EnumMissingDefault, MissingTypeReadsTheDefaultAndAnUnknownTextReadsMinusOne) {
  const struct {
    const char *text;  // nullptr: the variable is missing
    int type;
  } cases[] = {{nullptr, BE_Tax_Type_PercentualAmount},
               {"fixedAmount", BE_Tax_Type_FixedAmount},
               {"PERCENTUALAMOUNT", BE_Tax_Type_PercentualAmount},
               {"bogus", -1},
               {"", -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "<missing>");
    const TextForms forms = textForms("type", c.text);
    be::TaxPtr fromDb(BE_Tax_fromDb(forms.group.get()));
    EXPECT_EQ(BE_Tax_GetType(fromDb.get()), c.type);
    // The null test must come first, because the second half dereferences the pointer.
    if (c.text == nullptr || *c.text) {  // an empty XML element may read as missing
      be::TaxPtr fromXml(BE_Tax_fromXml(forms.element.get()));
      EXPECT_EQ(BE_Tax_GetType(fromXml.get()), c.type);
    }
  }
  // Reading over a record replaces its type with the default too.
  be::TaxPtr t(BE_Tax_new());
  // FixedAmount differs from the default, so the check after the read can tell a reset type from
  // one that was left alone.
  BE_Tax_SetType(t.get(), BE_Tax_Type_FixedAmount);
  DbNode empty = newGroup();
  BE_Tax_ReadDb(t.get(), empty.get());
  EXPECT_EQ(BE_Tax_GetType(t.get()), BE_Tax_Type_PercentualAmount);
}

// The source holds 7 and the target 11, and a new record starts at 0. With three different
// numbers, each check shows whether the pen id was kept, copied or reset.
TEST(MemoryMemberKeptByReaders, PenIdSurvivesBothReadersAndIsCopied) {
  br::GraphSubGraphPtr s(BR_Graph_SubGraph_new());
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(s.get()), 0);
  BR_Graph_SubGraph_SetPenId(s.get(), 7);
  // The level is a stored member. Its 3 arriving in the target proves that ReadDb did its work
  // while the pen id stayed as it was.
  BR_Graph_SubGraph_SetLevel(s.get(), 3);

  DbNode g = newGroup();
  ASSERT_EQ(BR_Graph_SubGraph_toDb(s.get(), g.get()), 0);
  EXPECT_EQ(valueCount(g.get(), "penId"), 0);
  XmlNode x = newElement();
  BR_Graph_SubGraph_toXml(s.get(), x.get());

  br::GraphSubGraphPtr target(BR_Graph_SubGraph_new());
  BR_Graph_SubGraph_SetPenId(target.get(), 11);
  BR_Graph_SubGraph_ReadDb(target.get(), g.get());
  EXPECT_EQ(BR_Graph_SubGraph_GetLevel(target.get()), 3);
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(target.get()), 11);
  BR_Graph_SubGraph_ReadXml(target.get(), x.get());
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(target.get()), 11);

  // A record built from the same group has no earlier pen id to keep, so it shows the 0 of a new
  // record and not the source's 7.
  br::GraphSubGraphPtr fresh(BR_Graph_SubGraph_fromDb(g.get()));
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(fresh.get()), 0);
  br::GraphSubGraphPtr copy(BR_Graph_SubGraph_dup(s.get()));
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(copy.get()), 7);
  // Unlike the readers, copy does replace the memory-only member: the target's 11 becomes 7.
  BR_Graph_SubGraph_copy(target.get(), s.get());
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(target.get()), 7);
}

TEST(GetterOnlyAccessors, DataFieldReadsItsTextAndTypeFromTheStoredForm) {
  DbNode g = newGroup();
  // The value is planted in the group under its variable name, and fromDb carries it into the
  // record. The data type gets no variable here and therefore reads as 0.
  VELK_DB_SetCharValue(g.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "data", "42");
  br::ReportDataFieldPtr d(BR_Report_DataField_fromDb(g.get()));
  EXPECT_STREQ(BR_Report_DataField_GetData(d.get()), "42");
  EXPECT_EQ(BR_Report_DataField_GetDataType(d.get()), 0);
  br::ReportDataFieldPtr copy(BR_Report_DataField_dup(d.get()));
  EXPECT_STREQ(BR_Report_DataField_GetData(copy.get()), "42");
}

TEST(GetByIdOnInt32Id, FirstMatchInListOrderOrNull) {
  br::PrintBoxListPtr boxes(BR_PrintBox_List_new());
  // The id 1000 stands at positions 0 and 2, so a lookup that returned the last match would give 2
  // instead of 0. The -5 checks that the id is treated as signed.
  const int ids[] = {1000, -5, 1000, 3};
  for (int i = 0; i < 4; i++) {
    BR_PRINT_BOX *b = BR_PrintBox_new();
    BR_PrintBox_SetId(b, ids[i]);
    // X, like the page width below, stores the list position. That is what tells the two entries
    // with id 1000 apart.
    BR_PrintBox_SetX(b, i);
    BR_PrintBox_List_Add(b, boxes.get());
  }
  br::PrintPageListPtr pages(BR_PrintPage_List_new());
  for (int i = 0; i < 4; i++) {
    BR_PRINT_PAGE *p = BR_PrintPage_new();
    BR_PrintPage_SetId(p, ids[i]);
    BR_PrintPage_SetWidth(p, i);
    BR_PrintPage_List_Add(p, pages.get());
  }
  const struct {
    int id;
    int position;  // -1: none
  } cases[] = {{1000, 0}, {-5, 1}, {3, 3}, {0, -1}, {4, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    BR_PRINT_BOX *b = BR_PrintBox_List_GetById(boxes.get(), c.id);
    BR_PRINT_PAGE *p = BR_PrintPage_List_GetById(pages.get(), c.id);
    if (c.position < 0) {
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(p, nullptr);
      // Without this the getters below would be called on null pointers.
      continue;
    }
    ASSERT_NE(b, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BR_PrintBox_GetX(b), c.position);
    EXPECT_EQ(BR_PrintPage_GetWidth(p), c.position);
  }
}

TEST(EmptyTextDeletesVariable, HstCategoryDropsEmptyNameAndDescriptionOthersKeepThem) {
  const struct {
    const char *text;
    int stored;  // number of values the variable holds after writing
  } cases[] = {{nullptr, 0}, {"", 0}, {"Car", 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text ? c.text : "<null>");
    hst::CategoryPtr h(HST_Category_new());
    HST_Category_SetId(h.get(), 4);
    HST_Category_SetName(h.get(), c.text);
    HST_Category_SetDescription(h.get(), c.text);
    DbNode g = newGroup();
    // Both variables start out as "old". A writer that merely skipped an empty text would leave a
    // count of 1, so the expected 0 proves a deletion.
    VELK_DB_SetCharValue(g.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "name", "old");
    VELK_DB_SetCharValue(g.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "description", "old");
    ASSERT_EQ(HST_Category_toDb(h.get(), g.get()), 0);
    EXPECT_EQ(valueCount(g.get(), "name"), c.stored);
    EXPECT_EQ(valueCount(g.get(), "description"), c.stored);
    if (c.stored) {
      EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "name", 0, nullptr), c.text);
    }
    hst::CategoryPtr back(HST_Category_fromDb(g.get()));
    // A deleted variable reads back as null, so an empty name does not survive the round trip as
    // empty: "" and null both end as "<null>".
    EXPECT_EQ(text(HST_Category_GetName(back.get())), c.stored ? c.text : "<null>");
    EXPECT_EQ(HST_Category_GetId(back.get()), 4u);
  }
  // Without the option an empty text is written as it is.
  be::CommodityPtr plain(BE_Commodity_new());
  BE_Commodity_SetDescription(plain.get(), "");
  DbNode g = newGroup();
  ASSERT_EQ(BE_Commodity_toDb(plain.get(), g.get()), 0);
  EXPECT_EQ(valueCount(g.get(), "description"), 1);
}
