#pragma once
// A graph report's working object: a category tree into which dated values are filed,
// folded, and turned into the points of a graph data set. Also the three report builders
// that turn a graph-report profile into a PNG picture.
#include <cstdint>

#include <graphs/br_graph_dataset.h>
#include <report2/br_report2_category.h>
#include <report2/br_report2_datapair.h>
#include <report2/br_report2_settings.h>
#include <velkano/date.h>
#include <velkano/holders.h>

typedef struct BR_REPORT2 BR_REPORT2;
typedef struct BE_BOOK BE_BOOK;

// A new report with one reference and an empty category tree.
BR_REPORT2 *BR_Report2_new(void);
// Drops one reference; at zero frees the tree with all categories and values. NULL is ignored.
void BR_Report2_free(BR_REPORT2 *report);
// The category tree (the report keeps it).
BR_REPORT2_CATEGORY_TREE *BR_Report2_GetCategoryTree(BR_REPORT2 *report);

// Takes the category over: the last child of the category with parentId, or at the top level
// for 0 or a parent that is not in the tree (logged) → 0.
int BR_Report2_AddCategory(BR_REPORT2 *report, BR_REPORT2_CATEGORY *category, uint32_t parentId);
// Files the value into the category of its categoryId, which takes it over → 0;
// VELK_ERROR_NOT_FOUND without such a category, VELK_ERROR_BAD_DATA without a date (the
// caller keeps the value then).
int BR_Report2_AddDataPair(BR_REPORT2 *report, BR_REPORT2_DATAPAIR *value);
// Moves every value of the category's subtree into the category and removes the subtree → 0.
int BR_Report2_CollapseSubCategories(BR_REPORT2 *report, BR_REPORT2_CATEGORY *category);
// Folds the whole tree into one new category (id 0, no name) holding every value.
void BR_Report2_CollapseAllCategories(BR_REPORT2 *report);
// Removes, bottom up, the sub-categories of category that have neither children nor buckets.
void BR_Report2_RemoveEmptySubCategories(BR_REPORT2 *report, BR_REPORT2_CATEGORY *category);

// Adds a series of this level to the data set with one point per day, month or year bucket
// of every category (X: julian day of the day or of the first of the month, or the year),
// then sorts all points by X and applies the line's accumulation and data mode. flags are
// graph-line flags (sum type, reverse sign, accumulate).
void BR_Report2_AddDayData2DataSet(BR_REPORT2 *report, BR_GRAPH_DATASET *dataSet, uint32_t flags,
                                   const char *label, int level, int graphType, int dataMode,
                                   uint32_t colour, int lineWidth, int dashType);
void BR_Report2_AddMonthData2DataSet(BR_REPORT2 *report, BR_GRAPH_DATASET *dataSet, uint32_t flags,
                                     const char *label, int level, int graphType, int dataMode,
                                     uint32_t colour, int lineWidth, int dashType);
void BR_Report2_AddYearData2DataSet(BR_REPORT2 *report, BR_GRAPH_DATASET *dataSet, uint32_t flags,
                                    const char *label, int level, int graphType, int dataMode,
                                    uint32_t colour, int lineWidth, int dashType);
// Adds one bar per top-level category (labelled with its name), then keeps the ten largest
// points of the data set at X 2 to 11, largest first.
void BR_Report2_AddCategoryData2DataSet(BR_REPORT2 *report, BR_GRAPH_DATASET *dataSet, uint32_t flags,
                                        const char *label, int level, int graphType, uint32_t colour,
                                        int lineWidth, int dashType);

// Sets the axis ranges of a time graph of BR_Report2_DateUnits points and adds the Y ticks
// and the date ticks: X spans the points and the buckets of the span's ends (NULL: open),
// with half a unit beyond the outer buckets; Y spans the points and 0 when bars stand on it (a
// range without width is widened, so the graph can be scaled). The data set's unitX becomes
// the unit's width (1 day, an average month, 1 year).
void BR_Report2_SetTimeAxesForSpan(BR_GRAPH_DATASET *dataSet, int dateUnits, const VELK_DATE *first,
                                   const VELK_DATE *last);
// The same from the points alone.
void BR_Report2_SetTimeAxes(BR_GRAPH_DATASET *dataSet, int dateUnits);

// Draws the profile's enabled lines of account bookings over time into a PNG file → 0 or a
// negative code (VELK_ERROR_INVALID: the profile has no graph look; VELK_ERROR_NO_DATA: no
// line has a booking in the span). No file on failure.
int BR_Report2_CreateReport(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const char *pngFileName);
// Bars of the ten largest categories of the named accounts' bookings → 0,
// VELK_ERROR_NO_DATA when an enabled line with names finds no booking, or a negative code.
int BR_Report2_CreateCategoryReport(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const char *pngFileName);
// Meter readings over time → 0, VELK_ERROR_BAD_DATA for a line name that names no meter or
// field, VELK_ERROR_NO_DATA when no line has a reading in the span, or a negative code.
int BR_Report2_CreateCounterReport(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const char *pngFileName);

// The owning holder: frees what it holds with its _free when it goes out of scope.
namespace br {

using Report2Ptr = velk::Owned<BR_REPORT2, BR_Report2_free>;

}  // namespace br
