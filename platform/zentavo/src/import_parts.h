#pragma once
// Handing a file's bookings on in parts as they are read, so that a file of any length is
// never held whole (csv, MT940 and camt importers alike).
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>

#include <cstddef>
#include <functional>

namespace zv {

// Takes a part of a file's bookings → 0, or a negative code that ends the reading.
using PartSink = std::function<int(ZV_IMEXPORTER_CONTEXT *part)>;

// The bookings a part holds.
constexpr size_t kBookingsPerPart = 4096;

// Where an importer files the bookings it reads: into ctx, or, with a sink, into parts of
// kBookingsPerPart handed on as they fill (each a context of its own, freed after). The
// bookings of the last part that is not full go into ctx at the end, beside what else the
// importer put there (the file's balances).
class BookingParts {
public:
  BookingParts(ZV_IMEXPORTER_CONTEXT *ctx, const PartSink &handPart);
  // The context the next booking goes into.
  ZV_IMEXPORTER_CONTEXT *target() const { return part_ ? part_.get() : ctx_; }
  // Counts a booking filed into target(); a full part is handed on → false when the sink
  // refused it (the reading ends there).
  bool filed();
  // The bookings of the last part into ctx, once the whole file was read.
  void finish();

private:
  ZV_IMEXPORTER_CONTEXT *ctx_;
  const PartSink &handPart_;
  ContextPtr part_;
  size_t inPart_ = 0;
};

}  // namespace zv
