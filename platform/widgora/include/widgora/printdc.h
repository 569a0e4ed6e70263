#pragma once
// The toolkit's PostScript device context with the faults of the toolkit mended, so that a
// print-out shows its page in every PostScript reader: an image is written with all of its
// pixels (the toolkit's writer sends a quarter of the hex digits the image operator reads, so
// the operator eats the page's end and no page is shown) and upright where the other drawing
// goes (the toolkit's stands on its head at the page's origin), and a job asks for at least
// one copy (the toolkit writes the printer's count, 0 where none was chosen, which prints none).
#include <fx.h>

class FXXDCPrint : public FXDCPrint {
public:
  explicit FXXDCPrint(FXApp *app) : FXDCPrint(app) {}
  // The job's prolog with at least one copy; job keeps what the caller gave.
  FXbool beginPrint(FXPrinter &job);
  // The image's pixels (kept on the client side, IMAGE_KEEP) as RGB, upright, its top left
  // corner at dx, dy.
  void drawImage(const FXImage *image, FXint dx, FXint dy) override;
};
