#pragma once
// Helpers shared by the hand-written functions of the accounting records; not part of the
// engine's interface.
#include <cstdint>
#include <memory>
#include <string>

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/logger.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

#include "engine/be_ascii_p.h"

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace be_accounting_detail {

inline velk::BufferPtr newBuffer(uint32_t capacity) {
  return velk::BufferPtr(VELK_Buffer_new(nullptr, capacity, 0, 0));
}
inline stv::ValuePtr ownValue(STV_VALUE *value) { return stv::ValuePtr(value); }

// A text that is set and not empty.
inline bool hasText(const char *text) { return text && *text; }

using be_ascii::asciiLower;
using be_ascii::equalNoCase;
using be_ascii::startsWithNoCase;

// The text after its leading "0" characters (a read position, no copy); NULL stays NULL.
inline const char *skipLeadingZeros(const char *text) {
  while (text && *text == '0') text++;
  return text;
}

inline std::string bufferText(const VELK_BUFFER *buffer) {
  return std::string(VELK_Buffer_GetStart(buffer), VELK_Buffer_GetUsedBytes(buffer));
}

}  // namespace be_accounting_detail
