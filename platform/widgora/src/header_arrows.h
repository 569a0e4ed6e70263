#pragma once
// Sort arrows of a header, shared by the table and the trees: 1 up, 0 down, 2 none.
#include <fx.h>

namespace widgora {

int headerArrowDir(const FXHeader *header, FXint col);
void setHeaderArrowDir(FXHeader *header, FXint col, FXint dir);
// A click on a column: its arrow goes up, then down, up, ...; the others are cleared.
// → the column's new direction.
FXint cycleHeaderArrow(FXHeader *header, FXint col);
// The first column with an arrow and its direction, or -1.
FXint sortedColumn(const FXHeader *header, FXint &dir);
// The width column col's caption needs: its text and icon, and room for the sort arrow a
// click on it shows, so that sorting never cuts the caption.
FXint captionWidth(const FXHeader *header, FXint col);

}  // namespace widgora
