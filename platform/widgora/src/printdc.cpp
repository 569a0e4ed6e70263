#include <widgora/printdc.h>

#include <algorithm>
#include <cstdio>

namespace {

// Hex digits of one line of image data: short enough for the 255 characters a line of a
// conforming PostScript file may hold.
constexpr int kHexPerLine = 72;

}  // namespace

FXbool FXXDCPrint::beginPrint(FXPrinter &job) {
  FXPrinter asked = job;
  asked.numcopies = std::max<FXuint>(asked.numcopies, 1);
  return FXDCPrint::beginPrint(asked);
}

void FXXDCPrint::drawImage(const FXImage *image, FXint dx, FXint dy) {
  auto *out = static_cast<FILE *>(psout);
  if (out == nullptr || image == nullptr || image->getData() == nullptr) return;
  const FXint w = image->getWidth(), h = image->getHeight();
  if (w <= 0 || h <= 0) return;
  // Placed as the device context places every other drawing (dx, dy the picture's top left
  // corner on the page's printable area), upright, inside a saved graphics state so that what
  // follows is placed as before.
  FXfloat left, top, right, bottom;
  tfm(left, top, static_cast<FXfloat>(dx), static_cast<FXfloat>(dy));
  tfm(right, bottom, static_cast<FXfloat>(dx + w), static_cast<FXfloat>(dy + h));
  fprintf(out, "gsave\n/picstr %d string def\n%g %g translate\n%g %g scale\n%d %d 8\n[%d 0 0 -%d 0 %d]\n", w * 3, left,
          bottom, right - left, top - bottom, w, h, w, h, h);
  fputs("{currentfile picstr readhexstring pop}\nfalse 3\ncolorimage\n", out);
  int onLine = 0;
  for (FXint y = 0; y < h; y++)
    for (FXint x = 0; x < w; x++) {
      const FXColor c = image->getPixel(x, y);
      fprintf(out, "%02x%02x%02x", FXREDVAL(c), FXGREENVAL(c), FXBLUEVAL(c));
      onLine += 6;
      if (onLine >= kHexPerLine) {
        fputc('\n', out);
        onLine = 0;
      }
    }
  if (onLine > 0) fputc('\n', out);
  fputs("grestore\n", out);
  bbox(left, bottom);
  bbox(right, top);
}
