// The category graph report: the ten largest categories of the named accounts' bookings as
// bars, the account tree cut down to where the accounts with bookings part.
#include <report2/br_report2.h>

#include <algorithm>

#include <graphs/br_graph_datapair.h>
#include <graphs/br_graph_dataset_fns.h>
#include <graphs/br_graph_tick.h>
#include <report2/br_report2_category_fns.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "br_report2_lines_p.h"
#include "br_report2_render_p.h"

using namespace br_report2_detail;

namespace {

// Cuts the tree of a filled report down to the level where its branches with values part.
void cutToCommonRoot(BR_REPORT2 *report) {
  BR_REPORT2_CATEGORY_TREE *tree = BR_Report2_GetCategoryTree(report);
  BR_Report2_Category_Tree_SumUpCategories(tree);
  BR_Report2_Category_Tree_MarkCategoriesWithDataPairs(tree);
  if (BR_REPORT2_CATEGORY *root = BR_Report2_Category_Tree_FindHighestCommonRoot(tree)) {
    const char *name = BR_Report2_Category_GetName(root);
    VELK_LOG_DEBUG(nullptr, "Making element [%s] new root", name ? name : "");
    BR_Report2_Category_Tree_MakeElementNewRoot(tree, root);
  } else {
    VELK_LOG_DEBUG(nullptr, "No common root below tree root");
  }
}

// One X tick per bar, labelled with its category's name.
void addBarTicks(BR_GRAPH_DATASET *ds) {
  if (BR_Graph_DataSet_GetXTickList(ds) == nullptr) BR_Graph_DataSet_SetXTickList(ds, BR_Graph_Tick_List_new());
  BR_GRAPH_TICK_LIST *ticks = BR_Graph_DataSet_GetXTickList(ds);
  const BR_GRAPH_DATAPAIR_LIST *points = BR_Graph_DataSet_GetDataPairList(ds);
  for (BR_GRAPH_DATAPAIR *p = points ? BR_Graph_DataPair_List_First(points) : nullptr; p;
       p = BR_Graph_DataPair_List_Next(p)) {
    BR_GRAPH_TICK *t = BR_Graph_Tick_new();
    BR_Graph_Tick_SetValue(t, BR_Graph_DataPair_GetValueX(p));
    BR_Graph_Tick_SetLevel(t, 1);
    BR_Graph_Tick_SetLabel(t, BR_Graph_DataPair_GetLabel(p));
    BR_Graph_Tick_List_Add(t, ticks);
  }
}

}  // namespace

int BR_Report2_CreateCategoryReport(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const char *pngFileName) {
  br::GraphDataSetPtr ds =
      newDataSet(settings, BR_Graph_DataSet_DataType_Double, BR_Report2_Settings_GetLabelX(settings));
  BR_Graph_DataSet_SetPrecisionX(ds.get(), 0);
  const Span span = timeSpanOf(settings);
  VELK_LOG_DEBUG(nullptr, "Datespan is: %s - %s", span.first ? VELK_Date_GetString(span.first.get()) : "",
                 span.last ? VELK_Date_GetString(span.last.get()) : "");
  int level = 1;
  // A line without bookings ends the report with VELK_ERROR_NO_DATA.
  int rv = forEachAccountLine(
      book, settings, span, EmptyLine::Fail, [&](AccountLines &accounts, const BR_REPORT2_SETTINGS_GRAPH *line) {
        br::Report2Ptr report;
        int lineRv = accounts.fill(line, &report);
        if (lineRv < 0) return lineRv;
        cutToCommonRoot(report.get());
        BR_Report2_AddCategoryData2DataSet(
            report.get(), ds.get(), BR_Report2_SettingsGraph_GetFlags(line), nullptr, level++,
            BR_Report2_SettingsGraph_GetGraphType(line), BR_Report2_SettingsGraph_GetColour(line),
            BR_Report2_SettingsGraph_GetLineWidth(line), BR_Report2_SettingsGraph_GetDashType(line));
        return 0;
      });
  if (rv < 0) return rv;
  setBarRanges(ds.get());
  addYTicks(ds.get());
  addBarTicks(ds.get());
  return drawPicture(settings, ds.get(), pngFileName);
}
