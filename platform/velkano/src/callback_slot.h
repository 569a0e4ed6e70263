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

// Defines the setter name of owner's callback slot member, whose callbacks are of type fn:
// fn name(owner *, fn f), which replaces the callback and returns the one before.
#define VELK_SLOT_SETTER(fn, name, owner, member) \
  fn name(owner *o, fn f) { return velk_slot::replace(o, &owner::member, f, __func__); }
