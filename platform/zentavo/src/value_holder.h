#pragma once
// Owning holder of ZV_VALUE.
#include <zentavo/value.h>

#include <memory>
#include <zentavo/holders.h>

namespace zv {
inline zv::ValuePtr dupValue(const ZV_VALUE *v) {
  return zv::ValuePtr(v ? ZV_Value_dup(v) : nullptr);
}
}  // namespace zv
