#pragma once
// Helpers shared by the be_utils*.cpp sources; not part of the engine's interface.
#include <memory>
#include <string>

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

#include "engine/be_ascii_p.h"

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace be_utils_detail {

inline velk::BufferPtr newBuffer() { return velk::BufferPtr(VELK_Buffer_new(nullptr, 64, 0, 0)); }

using be_ascii::asciiLower;
using be_ascii::asciiUpper;
using be_ascii::equalNoCase;

// Splits text into number and unit part and reads the number; logs "Invalid value [%s]"
// and returns -101 when it is no valid value. unit receives the condensed unit part.
int parseValueAndUnitText(const char *text, stv::ValuePtr &value, std::string &unit);

}  // namespace be_utils_detail
