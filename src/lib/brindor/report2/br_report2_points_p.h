#pragma once
// Points of a graph line over time: the Y a line's flags take from a period's sums, one
// point, and what the line's options do to its points once all are in.
#include <cstdint>

#include <graphs/br_graph_dataset.h>

namespace br_report2_detail {

// The Y of a bucket or category by the graph-line flags: the sum type chooses the sum, the
// reverse-sign flag negates it.
double chosenSum(double total, double negative, double positive, uint32_t flags);

// Appends a point of the level to the data set (label NULL: none).
void addPoint(BR_GRAPH_DATASET *ds, int level, double x, double y, const char *label);

// After the points of a line over time are in: sorts every point of the data set by X, then
// accumulates the line's points (flag BR_REPORT2_FLAGS_ACCUMULATE) and applies its data mode
// (average, or a floating average over 20 points).
void finishTimeLine(BR_GRAPH_DATASET *ds, uint32_t flags, int level, int dataMode);

}  // namespace br_report2_detail
