#pragma once
// The libraries' owning holders under their short names within the tool.
#include <velkano/holders.h>
#include <zentavo/holders.h>

namespace brindorcli {

using namespace velk;
using namespace zv;

}  // namespace brindorcli
