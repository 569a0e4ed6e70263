// The graph data records' own functions and stored forms: sorting, series lookup, the data
// type converters, and what the configuration tree and XML keep.
#include <gtest/gtest.h>

#include <graphs/br_graph_datapair_fns.h>
#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_tick_fns.h>
#include <velkano/dbnode.h>
#include <velkano/xml.h>

#include "graph_test_support.h"

using namespace graphtest;

namespace {
using DbNode = velk::DbNodePtr;
using XmlNode = velk::XmlNodePtr;

int keepOrder(const BR_GRAPH_TICK *, const BR_GRAPH_TICK *, int) { return 0; }
}  // namespace

TEST(GraphRecords, NewDataSetHasEmptyListsAndZeroRanges) {
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  EXPECT_NE(BR_Graph_DataSet_GetDataPairList(ds.get()), nullptr);
  EXPECT_NE(BR_Graph_DataSet_GetSubGraphList(ds.get()), nullptr);
  EXPECT_TRUE(rows(BR_Graph_DataSet_GetXTickList(ds.get())).empty());
  EXPECT_TRUE(rows(BR_Graph_DataSet_GetYTickList(ds.get())).empty());
  EXPECT_EQ(BR_Graph_DataSet_GetDataTypeX(ds.get()), 0);
  EXPECT_EQ(BR_Graph_DataSet_GetPrecisionY(ds.get()), 0);
  EXPECT_EQ(BR_Graph_DataSet_GetMaxValueY(ds.get()), 0);
}

TEST(GraphRecords, TicksSortByValueAndLevelAndKeepTheListsComparator) {
  br::GraphTickListPtr list(BR_Graph_Tick_List_new());
  BR_Graph_Tick_List_Add(tick(10, 2), list.get());
  BR_Graph_Tick_List_Add(tick(5, 1), list.get());
  BR_Graph_Tick_List_Add(tick(10, 1), list.get());
  BR_Graph_Tick_List_SetSortFn(list.get(), keepOrder);
  BR_Graph_Tick_List_SortByValueAndLevel(list.get(), 1);
  EXPECT_EQ(rows(list.get()), (std::vector<TickRow>{{5, 1, ""}, {10, 1, ""}, {10, 2, ""}}));
  BR_Graph_Tick_List_SortByValueAndLevel(list.get(), 0);
  EXPECT_EQ(rows(list.get()), (std::vector<TickRow>{{10, 2, ""}, {10, 1, ""}, {5, 1, ""}}));
  BR_Graph_Tick_List_SortByValue(list.get(), 1);
  EXPECT_EQ(rows(list.get()).front().value, 5);
  EXPECT_EQ(BR_Graph_Tick_List_SetSortFn(list.get(), nullptr), keepOrder);
}

TEST(GraphRecords, PointsSortByXOrY) {
  br::GraphDataPairListPtr list(BR_Graph_DataPair_List_new());
  for (auto [x, y] : {std::pair{3.0, 1.0}, {1.0, 7.0}, {2.0, 4.0}})
    BR_Graph_DataPair_List_Add(point(x, y), list.get());
  BR_Graph_DataPair_List_SortByValueY(list.get(), 0);
  EXPECT_EQ(BR_Graph_DataPair_GetValueY(BR_Graph_DataPair_List_First(list.get())), 7);
  BR_Graph_DataPair_List_SortByValueX(list.get(), 1);
  EXPECT_EQ(BR_Graph_DataPair_GetValueX(BR_Graph_DataPair_List_First(list.get())), 1);
  EXPECT_EQ(BR_Graph_DataPair_GetValueX(BR_Graph_DataPair_List_Last(list.get())), 3);
}

TEST(GraphRecords, DataTypeConverters) {
  EXPECT_EQ(BR_Graph_DataSet_DataType_fromString("DATE"), 2);
  EXPECT_EQ(BR_Graph_DataSet_DataType_fromString("time"), -1);
  EXPECT_EQ(BR_Graph_DataSet_DataType_fromString(""), -1);
  EXPECT_STREQ(BR_Graph_DataSet_DataType_toString(1), "double");
  EXPECT_STREQ(BR_Graph_DataSet_DataType_toString(3), "unknown");
}

TEST(GraphRecords, SeriesColourAndPenIdInTheStoredForms) {
  br::GraphSubGraphPtr s(BR_Graph_SubGraph_new());
  BR_Graph_SubGraph_SetColour(s.get(), 0xff000000);
  BR_Graph_SubGraph_SetPenId(s.get(), 9);
  br::GraphSubGraphPtr copy(BR_Graph_SubGraph_dup(s.get()));
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(copy.get()), 9);

  DbNode db(VELK_DB_Group_new("series"));
  ASSERT_EQ(BR_Graph_SubGraph_toDb(s.get(), db.get()), 0);
  EXPECT_EQ(VELK_DB_GetIntValue(db.get(), "colour", 0, 0), -16777216);
  EXPECT_EQ(VELK_DB_GetIntValue(db.get(), "penId", 0, -1), -1);
  br::GraphSubGraphPtr back(BR_Graph_SubGraph_fromDb(db.get()));
  EXPECT_EQ(BR_Graph_SubGraph_GetColour(back.get()), 0xff000000u);
  EXPECT_EQ(BR_Graph_SubGraph_GetPenId(back.get()), 0);

  br::GraphSubGraphListPtr list(BR_Graph_SubGraph_List_new());
  for (int level : {3, 1, 3}) {
    BR_GRAPH_SUBGRAPH *e = BR_Graph_SubGraph_new();
    BR_Graph_SubGraph_SetLevel(e, level);
    BR_Graph_SubGraph_SetGraphType(e, level == 3 && BR_Graph_SubGraph_List_GetCount(list.get()) ? 2 : 1);
    BR_Graph_SubGraph_List_Add(e, list.get());
  }
  EXPECT_EQ(BR_Graph_SubGraph_GetGraphType(BR_Graph_SubGraph_List_GetByLevel(list.get(), 3)), 1);
  EXPECT_EQ(BR_Graph_SubGraph_List_GetByLevel(list.get(), 2), nullptr);
}

TEST(GraphRecords, DataSetRoundTripsThroughBothForms) {
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetTitle(ds.get(), "Balance");
  BR_Graph_DataSet_SetMinValueX(ds.get(), 2451545.5);
  BR_Graph_DataSet_AddDataPair(ds.get(), point(12.25, -3));
  BR_Graph_DataSet_AddSubGraph(ds.get(), "Giro", 1, 1, 0, 0xff000000, 2, 0);
  BR_Graph_Tick_List_Add(tick(5, 1, "5"), BR_Graph_DataSet_GetYTickList(ds.get()));

  DbNode db(VELK_DB_Group_new("graph"));
  ASSERT_EQ(BR_Graph_DataSet_toDb(ds.get(), db.get()), 0);
  XmlNode xml(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "graph"));
  BR_Graph_DataSet_toXml(ds.get(), xml.get());
  for (BR_GRAPH_DATASET *read : {BR_Graph_DataSet_fromDb(db.get()), BR_Graph_DataSet_fromXml(xml.get())}) {
    br::GraphDataSetPtr back(read);
    EXPECT_STREQ(BR_Graph_DataSet_GetTitle(back.get()), "Balance");
    EXPECT_EQ(BR_Graph_DataSet_GetMinValueX(back.get()), 2451545.5);
    const BR_GRAPH_DATAPAIR *p = BR_Graph_DataPair_List_First(BR_Graph_DataSet_GetDataPairList(back.get()));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BR_Graph_DataPair_GetValueX(p), 12.25);
    EXPECT_EQ(rows(BR_Graph_DataSet_GetYTickList(back.get())), (std::vector<TickRow>{{5, 1, "5"}}));
    EXPECT_TRUE(rows(BR_Graph_DataSet_GetXTickList(back.get())).empty());
    EXPECT_NE(BR_Graph_DataSet_GetSubGraphByLevel(back.get(), 1), nullptr);
  }

  // A fixed six-decimal text reads as it is; a group without tick lists gives empty lists.
  DbNode old(VELK_DB_Group_new("graph"));
  VELK_DB_SetCharValue(old.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "maxValueY", "12.250000");
  br::GraphDataSetPtr fromOld(BR_Graph_DataSet_fromDb(old.get()));
  EXPECT_EQ(BR_Graph_DataSet_GetMaxValueY(fromOld.get()), 12.25);
  EXPECT_NE(BR_Graph_DataSet_GetXTickList(fromOld.get()), nullptr);
}
