#pragma once
// The libraries' owning holders under their short names within the tool.
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace stvtool {

using namespace velk;
using namespace stv;

}  // namespace stvtool
