#pragma once
// A drawing context that notes where icons would be drawn, for tests of cells that must keep
// their icons inside them (the toolkit draws an icon through its shape, past a clip).
#include <vector>

#include <fx.h>
#include <widgora/app.h>

#include "guitest.h"

namespace guitest {

class IconSpans : public FXDC {
public:
  IconSpans() : FXDC(guitest::app()) {}
  void drawIcon(const FXIcon *icon, FXint dx, FXint) override { ends.push_back(dx + icon->getWidth()); }
  // The right end of each icon drawn, in order.
  std::vector<FXint> ends;
};

}  // namespace guitest
