#pragma once
// Hand-written functions of BR_Graph_DataPair: sorting a point list.
#include <graphs/br_graph_datapair.h>

// Sort the list in place by valueX (valueY); ascending not 0 puts the smallest first.
void BR_Graph_DataPair_List_SortByValueX(BR_GRAPH_DATAPAIR_LIST *list, int ascending);
void BR_Graph_DataPair_List_SortByValueY(BR_GRAPH_DATAPAIR_LIST *list, int ascending);
