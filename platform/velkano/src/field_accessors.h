#pragma once
// The accessors of a plain member of a library record, one line each, and the references of
// a counted record. A NULL record is a programming error: every accessor asserts it. The
// public headers write out every accessor made here; one that a header does not declare
// stops the build where it is defined.
#include <velkano/inherit.h>
#include <velkano/init.h>

#define VELK_REQUIRE_DECLARED(fn) static_assert(sizeof(&fn) > 0, #fn " is declared");

// T name(const Owner *): the member.
#define VELK_FIELD_GETTER(T, name, Owner, member) \
  VELK_REQUIRE_DECLARED(name)                     \
  T name(const Owner *o) {                        \
    VELK_ASSERT(o);                               \
    return o->member;                             \
  }

// void name(Owner *, T value): sets the member.
#define VELK_FIELD_SETTER(T, name, Owner, member) \
  VELK_REQUIRE_DECLARED(name)                     \
  void name(Owner *o, T value) {                  \
    VELK_ASSERT(o);                               \
    o->member = value;                            \
  }

// Prefix_GetName and Prefix_SetName of the member.
#define VELK_FIELD_ACCESSORS(T, Prefix, Name, Owner, member) \
  VELK_FIELD_GETTER(T, Prefix##_Get##Name, Owner, member)    \
  VELK_FIELD_SETTER(T, Prefix##_Set##Name, Owner, member)

// void name(Owner *, const char *text): copies a text into the std::string member (NULL
// empties it).
#define VELK_TEXT_SETTER(name, Owner, member) \
  VELK_REQUIRE_DECLARED(name)                 \
  void name(Owner *o, const char *text) {     \
    VELK_ASSERT(o);                           \
    o->member = text ? text : "";             \
  }

// Prefix_GetName → the text of the std::string member ("" when empty) and Prefix_SetName,
// which copies a text (NULL empties it).
#define VELK_TEXT_ACCESSORS(Prefix, Name, Owner, member)                     \
  VELK_FIELD_GETTER(const char *, Prefix##_Get##Name, Owner, member.c_str()) \
  VELK_TEXT_SETTER(Prefix##_Set##Name, Owner, member)

// Prefix_GetFlags, Prefix_SetFlags, Prefix_AddFlags (sets the given bits) and Prefix_SubFlags
// (clears them) of the uint32_t member.
#define VELK_FLAGS_ACCESSORS(Prefix, Owner, member)            \
  VELK_FIELD_ACCESSORS(uint32_t, Prefix, Flags, Owner, member) \
  VELK_REQUIRE_DECLARED(Prefix##_AddFlags)                     \
  void Prefix##_AddFlags(Owner *o, uint32_t flags) {           \
    VELK_ASSERT(o);                                            \
    o->member |= flags;                                        \
  }                                                            \
  VELK_REQUIRE_DECLARED(Prefix##_SubFlags)                     \
  void Prefix##_SubFlags(Owner *o, uint32_t flags) {           \
    VELK_ASSERT(o);                                            \
    o->member &= ~flags;                                       \
  }

namespace velk_ref {

// Takes one more reference on a counted record (member refCount, 1 when made).
template <typename T>
void attach(T *record) {
  VELK_ASSERT(record);
  VELK_ASSERT(record->refCount > 0);
  record->refCount++;
}

// Drops one reference of a record that may be NULL → true when that was the last one, and
// the caller destroys the record.
template <typename T>
bool release(T *record) {
  if (!record) return false;
  VELK_ASSERT(record->refCount > 0);
  return --record->refCount == 0;
}

// Drops one reference of a counted record with inherit data (may be NULL); the last one
// releases the attached data, then deletes the record.
template <typename T>
void releaseInherited(T *record) {
  if (!release(record)) return;
  VELK_INHERIT_FINI(T, record);
  delete record;
}

}  // namespace velk_ref
