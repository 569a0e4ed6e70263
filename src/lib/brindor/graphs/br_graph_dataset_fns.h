#pragma once
// Hand-written functions of BR_Graph_DataSet: adding points and series, sorting, ranges and
// ticks, running sums and means of one series, cutting, and distances between points.
// A series is selected by its level: its points are the data pairs of that level, in list order.
#include <graphs/br_graph_dataset.h>
#include <graphs/br_graph_subgraph.h>

// Appends the point (taken over) to the point list, creating the list when it is missing.
void BR_Graph_DataSet_AddDataPair(BR_GRAPH_DATASET *ds, BR_GRAPH_DATAPAIR *dataPair);
// Appends a new series with these members (label copied, pen id 0).
void BR_Graph_DataSet_AddSubGraph(BR_GRAPH_DATASET *ds, const char *label, int level,
                                  int graphType, int dataMode, uint32_t colour, int lineWidth,
                                  int dashType);
// The first series of the level, or NULL.
BR_GRAPH_SUBGRAPH *BR_Graph_DataSet_GetSubGraphByLevel(const BR_GRAPH_DATASET *ds, int level);

// Sort all points by X (Y); ascending 0 puts the largest first.
void BR_Graph_DataSet_SortDataPairsByX(BR_GRAPH_DATASET *ds, int ascending);
void BR_Graph_DataSet_SortDataPairsByY(BR_GRAPH_DATASET *ds, int ascending);
// The axis range becomes the smallest and largest value of all points; no points: unchanged.
void BR_Graph_DataSet_AdjustXRange(BR_GRAPH_DATASET *ds);
void BR_Graph_DataSet_AdjustYRange(BR_GRAPH_DATASET *ds);
// True when a series of the data set draws bars.
bool BR_Graph_DataSet_HasBars(const BR_GRAPH_DATASET *ds);
// Widens the Y range to hold the value 0, on which bars stand.
void BR_Graph_DataSet_IncludeZeroInYRange(BR_GRAPH_DATASET *ds);
// Leaves room at the Y range's edges, so that the highest and lowest points and bars are
// drawn whole inside the frame: a twentieth of the range on each side (with barBase, an end at
// 0, the base of bars, stays). A range narrower than
// ten steps of the Y precision (a constant series) is first widened around its middle to
// that, so that its axis gets labelled ticks.
void BR_Graph_DataSet_LeaveRoomInYRange(BR_GRAPH_DATASET *ds, bool barBase);
// Makes room for the bar series: half a bar unit (unitX, else the smallest distance between
// neighbouring points of a bar series, else 1) on each side of the X range, and the value 0
// inside the Y range, on which bars stand. Without bar series nothing changes.
void BR_Graph_DataSet_MakeRoomForBars(BR_GRAPH_DATASET *ds);
// Width in X of one bar of the series' level: unitX when set, else the smallest distance
// between neighbouring points of the series → 0, or the result of GetMinValueDistX.
int BR_Graph_DataSet_GetBarUnitX(const BR_GRAPH_DATASET *ds, int level, double *out);
// Appends the ticks of both axes' ranges to their tick lists (BR_Graph_Tick_AddTicks).
void BR_Graph_DataSet_AddTicks(BR_GRAPH_DATASET *ds);

// Each Y value of the series becomes the running sum up to it.
void BR_Graph_DataSet_AccumulateDataPairs(BR_GRAPH_DATASET *ds, int level);
// Each Y value of the series becomes the series' mean.
void BR_Graph_DataSet_AverageDataPairs(BR_GRAPH_DATASET *ds, int level);
// Each Y value becomes the mean of its own and up to n - 1 earlier original values; an n
// below 1 counts as 1.
void BR_Graph_DataSet_FloatingAverageDataPairs(BR_GRAPH_DATASET *ds, int level, int n);
// Removes every point after the first n (of all series); n below 1 keeps the first point.
void BR_Graph_DataSet_KeepFirstNValues(BR_GRAPH_DATASET *ds, int n);

// Smallest (mean) distance, in whole units, between neighbouring points of the series into
// *out: 0; 1 with fewer than two points; VELK_ERROR_NO_DATA without point list (out unchanged).
int BR_Graph_DataSet_GetMinValueDistX(const BR_GRAPH_DATASET *ds, int level, int *out);
int BR_Graph_DataSet_GetMinValueDistY(const BR_GRAPH_DATASET *ds, int level, int *out);
int BR_Graph_DataSet_GetAverageValueDistX(const BR_GRAPH_DATASET *ds, int level, int *out);
int BR_Graph_DataSet_GetAverageValueDistY(const BR_GRAPH_DATASET *ds, int level, int *out);
