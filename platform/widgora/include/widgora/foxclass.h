#pragma once
// How a toolkit class of the GUI opens its declaration: the toolkit's metaclass (FXDECLARE)
// and the protected default constructor the metaclass makes objects with when it loads
// them. The members that follow name their own access (public: first).
#include <fx.h>

#define FXX_DECLARE(cls) \
  FXDECLARE(cls)         \
protected:               \
  cls() = default;

#define FXX_DECLARE_ABSTRACT(cls) \
  FXDECLARE_ABSTRACT(cls)         \
protected:                        \
  cls() = default;
