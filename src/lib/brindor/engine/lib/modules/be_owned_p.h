#pragma once
// Owning holders for the engine modules: a unique_ptr that frees what it holds with the
// type's own _free function.
#include <memory>

namespace be_modules {

template <auto FreeFn>
struct FreeWith {
  template <typename T>
  void operator()(T *p) const { FreeFn(p); }
};

template <typename T, auto FreeFn>
using Owned = std::unique_ptr<T, FreeWith<FreeFn>>;

}  // namespace be_modules
