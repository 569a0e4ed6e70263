#pragma once
// The sums of one graph line per period (a day, a month or a year), filled from the book's
// splits in one pass (BE_Book_Report2_SumMatchingSplits) and turned into the line's points:
// the points that filing the splits into a report, folding it and BR_Report2_Add*Data2DataSet
// give, without a bucket per day or a value kept per split.
#include <cstdint>

#include <graphs/br_graph_dataset.h>
#include <velkano/holders.h>

typedef struct BR_REPORT2_PERIODSUMS BR_REPORT2_PERIODSUMS;

// New empty sums by periods of BR_Report2_DateUnits: days, years, or months for any other value.
BR_REPORT2_PERIODSUMS *BR_Report2_PeriodSums_new(int dateUnits);
// NULL is ignored.
void BR_Report2_PeriodSums_free(BR_REPORT2_PERIODSUMS *sums);
// Adds a subgraph (label, level, graph type, data mode, colour, line width, dash type) and one
// point per period that received a value: X the period's julian day (days), the julian day of
// the first of the month (months) or the year, Y the sum the graph-line flags choose (sum type,
// reverse sign); then sorts every point of the data set by X and applies the line's
// accumulation and data mode, as BR_Report2_AddMonthData2DataSet does.
void BR_Report2_PeriodSums_AddToDataSet(const BR_REPORT2_PERIODSUMS *sums, BR_GRAPH_DATASET *dataSet, uint32_t flags,
                                        const char *label, int level, int graphType, int dataMode, uint32_t colour,
                                        int lineWidth, int dashType);

// The owning holder: frees what it holds with its _free when it goes out of scope.
namespace br {

using Report2PeriodSumsPtr = velk::Owned<BR_REPORT2_PERIODSUMS, BR_Report2_PeriodSums_free>;

}  // namespace br
