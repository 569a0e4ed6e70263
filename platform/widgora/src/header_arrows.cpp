#include "header_arrows.h"

namespace widgora {

int headerArrowDir(const FXHeader *header, FXint col) {
  if (col < 0 || col >= header->getNumItems()) return MAYBE;
  return header->getArrowDir(col);
}

void setHeaderArrowDir(FXHeader *header, FXint col, FXint dir) {
  if (col < 0 || col >= header->getNumItems()) return;
  header->setArrowDir(col, dir == 1 ? TRUE : dir == 0 ? FALSE : MAYBE);
}

FXint cycleHeaderArrow(FXHeader *header, FXint col) {
  FXint dir = headerArrowDir(header, col) == 1 ? 0 : 1;
  for (FXint c = 0; c < header->getNumItems(); c++) setHeaderArrowDir(header, c, c == col ? dir : MAYBE);
  return dir;
}

FXint sortedColumn(const FXHeader *header, FXint &dir) {
  for (FXint c = 0; c < header->getNumItems(); c++) {
    dir = headerArrowDir(header, c);
    if (dir != MAYBE) return c;
  }
  return -1;
}

FXint captionWidth(const FXHeader *header, FXint col) {
  // The header draws its arrow at the caption's right end, as high as the font less five
  // pixels (an odd number), with a margin on each side.
  const FXint arrow = ((header->getFont()->getFontHeight() - 5) | 1) + 6;
  return header->getItem(col)->getWidth(header) + arrow;
}

}  // namespace widgora
