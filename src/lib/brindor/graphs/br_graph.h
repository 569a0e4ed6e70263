#pragma once
// A graph: draws one data set onto one graphics object with a look of eight pens and four
// fonts. Order of use: BR_Graphics_Attach the graphics object; BR_Graph_new (the graph takes
// that reference over and borrows the data set); BR_Graph_Init or BR_Graph_Init_fromDb;
// BR_Graph_Draw; BR_Graph_Fini; BR_Graph_free; then finish and free the graphics object.
#include <graphics/br_graphics.h>
#include <graphs/br_graph_dataset.h>
#include <graphs/br_graph_settings.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

typedef struct BR_GRAPH BR_GRAPH;

BR_GRAPH *BR_Graph_new(BR_GRAPH_DATASET *dataSet, BR_GRAPHICS *graphics, int width, int height);
// Drops the graph's graphics reference and frees the graph (NULL is ignored); pens and fonts
// are released by BR_Graph_Fini, the data set is left alone.
void BR_Graph_free(BR_GRAPH *graph);

// Creates the look's pens and fonts from settings (only those the settings hold), a pen per
// series, and takes the settings' flags: 0 or the first negative code of a creation.
int BR_Graph_Init(BR_GRAPH *graph, const BR_GRAPH_SETTINGS *settings);
// The same from the groups "penTitle" ... "penBackground" and "fontTitle" ... "fontTickLabel"
// below group (missing groups and variables take defaults) and the words of its multi-valued
// variable "flags" ("grid" switches the grid on).
int BR_Graph_Init_fromDb(BR_GRAPH *graph, VELK_DB_NODE *group);
// Lays out and draws everything; always 0.
int BR_Graph_Draw(BR_GRAPH *graph);
// Releases the look's pens and fonts; series pens stay until the graphics object goes.
int BR_Graph_Fini(BR_GRAPH *graph);

// The owning holder: frees what it holds with its _free when it goes out of scope.
namespace br {

using GraphPtr = velk::Owned<BR_GRAPH, BR_Graph_free>;

}  // namespace br
