#pragma once
// Icons drawn into a cell of a table or tree. The toolkit draws an icon through its shape
// mask, which takes the place of the cell's clip rectangle: an icon wider than the room left
// in its cell would be drawn over the next cell (a status icon over a date). Icons in cells
// are therefore drawn whole or not at all.
#include <fx.h>

namespace widgora {

// Draws icon (NULL: nothing) at x, centred in the row from y of height h, when all of it
// lies left of right → whether it was drawn.
bool drawIconWithin(FXDC &dc, const FXIcon *icon, FXint x, FXint y, FXint h, FXint right);

}  // namespace widgora
