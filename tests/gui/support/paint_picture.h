#pragma once
// Offscreen pictures for tests of drawing code: a picture painted through a device context
// and read back pixel by pixel.
#include <functional>

#include <fx.h>

namespace guitest {

// Creates image (made with IMAGE_KEEP), fills it with background, lets paint draw on it
// through a device context, and reads its pixels back for getPixel.
inline void paintOn(FXImage &image, FXColor background, const std::function<void(FXDC &)> &paint) {
  image.create();
  {
    FXDCWindow dc(&image);
    dc.setForeground(background);
    dc.fillRectangle(0, 0, image.getWidth(), image.getHeight());
    paint(dc);
  }
  image.restore();
}

}  // namespace guitest
