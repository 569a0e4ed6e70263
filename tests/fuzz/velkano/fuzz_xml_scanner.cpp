// Differential fuzzing of the UTF-8 scanner against expat: for every input both must
// accept or both refuse, and an accepted document must give the same events, whole or
// fed in chunks of any size (through feed and through buffer/feedBuffer alike).
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/xml.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../platform/velkano/xml_event_log.h"
#include "xmlnode_internal.h"

namespace {

using velk_xml::EventParser;
using velk_xml::XmlReader;

struct Outcome {
  int result;
  std::string events;
};

Outcome whole(const uint8_t *data, size_t size, XmlReader reader, uint32_t flags, bool drop) {
  XmlEventLog rec;
  EventParser parser(rec, flags, drop, reader);
  int rv = parser.feed(reinterpret_cast<const char *>(data), size, true);
  return {rv, rec.log};
}

// Chunk sizes drawn from a generator seeded by the input, so that a finding replays.
Outcome chunked(const uint8_t *data, size_t size, uint32_t flags, bool drop) {
  XmlEventLog rec;
  EventParser parser(rec, flags, drop);
  uint32_t state = 2166136261u;
  for (size_t i = 0; i < size; i++) state = (state ^ data[i]) * 16777619u;
  int rv = 0;
  size_t at = 0;
  while (at < size && rv == 0) {
    state = state * 1103515245u + 12345u;
    size_t n = 1 + (state >> 16) % 17;
    if (n > size - at) n = size - at;
    void *room = (state & 0x100) ? parser.buffer(n) : nullptr;
    if (room) {
      std::memcpy(room, data + at, n);
      rv = parser.feedBuffer(n, false);
    } else {
      rv = parser.feed(reinterpret_cast<const char *>(data + at), n, false);
    }
    at += n;
  }
  if (rv == 0) rv = parser.feed("", 0, true);
  return {rv, rec.log};
}

void compare(const uint8_t *data, size_t size, uint32_t flags, bool drop) {
  Outcome expat = whole(data, size, XmlReader::Expat, flags, drop);
  Outcome scanned = whole(data, size, XmlReader::Automatic, flags, drop);
  Outcome split = chunked(data, size, flags, drop);
  if ((expat.result == 0) != (scanned.result == 0)) __builtin_trap();
  if ((expat.result == 0) != (split.result == 0)) __builtin_trap();
  // Refused documents may stop at different points; accepted ones match event for event.
  if (expat.result == 0 && (expat.events != scanned.events || expat.events != split.events))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Refused inputs are logged; keep the run quiet.
  static const bool quiet = (VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency), true);
  (void)quiet;
  compare(data, size, VELK_XML_FLAGS_HANDLE_HEADERS | VELK_XML_FLAGS_HANDLE_COMMENTS, false);
  compare(data, size, VELK_XML_FLAGS_NO_DECODE | VELK_XML_FLAGS_KEEP_BLANKS, true);
  compare(data, size,
          VELK_XML_FLAGS_HANDLE_COMMENTS | VELK_XML_FLAGS_KEEP_BLANKS | VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY, true);
  return 0;
}
