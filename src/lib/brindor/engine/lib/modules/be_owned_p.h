#pragma once
// Owning holders for the engine modules: a unique_ptr that frees what it holds with the
// type's own _free function.
#include <velkano/holders.h>

namespace be_modules {

using velk::Owned;

}  // namespace be_modules
