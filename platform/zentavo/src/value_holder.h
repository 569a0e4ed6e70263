#pragma once
// Owning holder of ZV_VALUE.
#include <zentavo/value.h>

#include <memory>

namespace zv {
struct ValueFree {
  void operator()(ZV_VALUE *v) const { ZV_Value_free(v); }
};
using ValuePtr = std::unique_ptr<ZV_VALUE, ValueFree>;
inline ValuePtr dupValue(const ZV_VALUE *v) {
  return ValuePtr(v ? ZV_Value_dup(v) : nullptr);
}
}  // namespace zv
