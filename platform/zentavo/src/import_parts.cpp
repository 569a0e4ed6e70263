// Handing a file's bookings on in parts.
#include "import_parts.h"

namespace zv {

// Hands a part on and starts a fresh one at each 4096th booking; without a sink there is no part
// and bookings go straight into ctx. The sink is held by reference, so it must outlive this
// object.
BookingParts::BookingParts(ZV_IMEXPORTER_CONTEXT *ctx, const PartSink &handPart)
    : ctx_(ctx), handPart_(handPart), part_(handPart ? ZV_ImExporterContext_new() : nullptr) {}

bool BookingParts::filed() {
  if (!part_ || ++inPart_ < kBookingsPerPart)
    return true;
  if (handPart_(part_.get()) < 0)
    return false;
  part_.reset(ZV_ImExporterContext_new());
  inPart_ = 0;
  return true;
}

void BookingParts::finish() {
  if (part_)
    ZV_ImExporterContext_AddContext(ctx_, part_.get());
  part_.reset();
  inPart_ = 0;
}

}  // namespace zv
