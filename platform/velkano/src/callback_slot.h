#pragma once
// Replacing one callback of a library object (a GUI, an XML context): the setters of
// every callback share this one form.
#include <velkano/init.h>

namespace velk_slot {

// Puts f into owner's slot → the callback the slot held before. A NULL owner is a
// programming error: the assertion fails naming the setter (pass __func__).
template <typename Owner, typename Fn>
Fn replace(Owner *owner, Fn Owner::*slot, Fn f, const char *setter) {
  if (!owner) VELK_AssertFailed("owner", setter, __FILE__, __LINE__);
  Fn old = owner->*slot;
  owner->*slot = f;
  return old;
}

}  // namespace velk_slot
