// Feeds arbitrary bytes to the bank message parser: it must accept or refuse them without
// crashing; what it accepts must write back to segments that parse to the same texts, and a
// trace of it must never fail.
#include "fints/message.h"

#include <cstdint>
#include <cstdlib>

using namespace zv::fints;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char *>(data), size);
  traceMessage(bytes);
  std::vector<Segment> segments;
  std::string error;
  if (!parseSegments(bytes, &segments, &error))
    return 0;
  std::string written;
  for (const Segment &s : segments)
    written += writeSegment(s);
  std::vector<Segment> again;
  if (!parseSegments(written, &again, &error) || again.size() != segments.size())
    abort();
  for (size_t i = 0; i < segments.size(); i++)
    if (writeSegment(again[i]) != writeSegment(segments[i]))
      abort();
  return 0;
}
