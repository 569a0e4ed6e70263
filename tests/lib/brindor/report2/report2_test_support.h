#pragma once
// Holders and builders shared by the graph-report tests: values, categories and trees
// described by small tables.
#include <string>
#include <vector>

#include <graphs/br_graph_datapair.h>
#include <graphs/br_graph_dataset.h>
#include <report2/br_report2.h>
#include <report2/br_report2_category.h>
#include <report2/br_report2_category_fns.h>
#include <report2/br_report2_datapair.h>
#include <velkano/date.h>
#include <velkano/holders.h>

namespace report2test {

using velk::Owned;
using Report = br::Report2Ptr;
using Category = br::Report2CategoryPtr;
using CategoryTree = br::Report2CategoryTreePtr;
using Value = br::Report2DataPairPtr;
using DataSet = br::GraphDataSetPtr;

// A value of category id on a "YYYYMMDD" day (none for nullptr).
inline Value value(uint32_t categoryId, const char *day, double v) {
  Value p(BR_Report2_DataPair_new());
  BR_Report2_DataPair_SetCategoryId(p.get(), categoryId);
  if (day) {
    velk::DatePtr d(VELK_Date_fromString(day));
    BR_Report2_DataPair_SetDate(p.get(), d.get());
  }
  BR_Report2_DataPair_SetValue(p.get(), v);
  return p;
}

inline BR_REPORT2_CATEGORY *category(uint32_t id, const char *name) {
  BR_REPORT2_CATEGORY *c = BR_Report2_Category_new();
  BR_Report2_Category_SetId(c, id);
  BR_Report2_Category_SetName(c, name);
  return c;
}

// One row of a tree description: id, name and parent id (0: top level), in adding order.
struct Node {
  uint32_t id;
  const char *name;
  uint32_t parent;
};

// A report with these categories.
inline Report reportOf(const std::vector<Node> &nodes) {
  Report r(BR_Report2_new());
  for (const Node &n : nodes)
    BR_Report2_AddCategory(r.get(), category(n.id, n.name), n.parent);
  return r;
}

// Files a value through the report; true on success (the report then owns it).
inline bool file(BR_REPORT2 *r, uint32_t id, const char *day, double v) {
  Value p = value(id, day, v);
  if (BR_Report2_AddDataPair(r, p.get()) != 0)
    return false;
  p.release();
  return true;
}

inline BR_REPORT2_CATEGORY *byId(BR_REPORT2 *r, uint32_t id) {
  return BR_Report2_Category_Tree_GetById(BR_Report2_GetCategoryTree(r), id);
}

// Names of one level of the tree, in order.
inline std::vector<std::string> names(BR_REPORT2_CATEGORY *first) {
  std::vector<std::string> out;
  for (BR_REPORT2_CATEGORY *c = first; c; c = BR_Report2_Category_Tree_GetNext(c)) {
    const char *n = BR_Report2_Category_GetName(c);
    out.push_back(n ? n : "");
  }
  return out;
}
inline std::vector<std::string> topNames(BR_REPORT2 *r) {
  return names(BR_Report2_Category_Tree_GetFirst(BR_Report2_GetCategoryTree(r)));
}

// (x, y, level) of every point of the data set, in list order.
struct Point {
  double x, y;
  int level;
  bool operator==(const Point &o) const { return x == o.x && y == o.y && level == o.level; }
};
inline std::vector<Point> points(const BR_GRAPH_DATASET *ds) {
  std::vector<Point> out;
  const BR_GRAPH_DATAPAIR_LIST *l = BR_Graph_DataSet_GetDataPairList(ds);
  for (BR_GRAPH_DATAPAIR *p = l ? BR_Graph_DataPair_List_First(l) : nullptr; p; p = BR_Graph_DataPair_List_Next(p))
    out.push_back({BR_Graph_DataPair_GetValueX(p), BR_Graph_DataPair_GetValueY(p), BR_Graph_DataPair_GetLevel(p)});
  return out;
}

inline int julian(const char *day) {
  velk::DatePtr d(VELK_Date_fromString(day));
  return VELK_Date_GetJulian(d.get());
}

}  // namespace report2test
