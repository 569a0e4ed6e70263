#pragma once
// Helpers shared by the layer's sources: log domain, owning holders, optional texts.
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>

#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

#define ZV_LOGDOMAIN "zentavo"

namespace zv {

inline velk::BufferPtr newBuffer() {
  return velk::BufferPtr(VELK_Buffer_new(nullptr, 256, 0, 0));
}

inline velk::DatePtr dupDate(const VELK_DATE *d) {
  return velk::DatePtr(d ? VELK_Date_dup(d) : nullptr);
}

// Optional texts are kept as std::string; empty means "none".
inline void assignText(std::string &field, const char *text) {
  field = text ? text : "";
}
inline const char *textOrNull(const std::string &field) {
  return field.empty() ? nullptr : field.c_str();
}

// Writes a text variable when it is not empty (OVERWRITE_VARS: one value).
int putText(VELK_DB_NODE *group, const char *name, const std::string &text);
// Writes a date as "YYYYMMDD" when present.
int putDate(VELK_DB_NODE *group, const char *name, const VELK_DATE *date);
// Reads a stored date: true with *out NULL when the variable is missing, false when it is
// malformed.
bool getDate(VELK_DB_NODE *group, const char *name, velk::DatePtr *out);
// Reads a text variable ("" when missing).
std::string getText(VELK_DB_NODE *group, const char *name);
// Writes every text as one more value of the variable; reads all values of a variable.
int putTexts(VELK_DB_NODE *group, const char *name, const std::vector<std::string> &texts);
std::vector<std::string> getTexts(VELK_DB_NODE *group, const char *name);

// ASCII case-insensitive equality.
bool equalsIgnoreCase(const std::string &a, const std::string &b);

// Decimals of the currency's minor unit (2 for a code the table does not list).
int currencyDecimals(const std::string &code);
// Decimals of an amount text after its decimal mark (the last of marks in it), trailing zeros
// not counted.
int significantDecimals(const std::string &amount, const char *marks);

}  // namespace zv

// Defines Prefix_GetName and Prefix_SetName for the optional text member key of Type: the
// getter gives the text or NULL, the setter copies (NULL or "" clears); a NULL object is
// ignored.
// The public headers write out every accessor made from a field list: one that a header
// does not declare stops the build where it is defined.
#define ZV_REQUIRE_DECLARED(fn) static_assert(sizeof(&fn) > 0, #fn " is declared");

// Defines Prefix_GetName for the plain member key (of type T) of Type: the member, or 0 for a
// NULL object. For a member that only the layer itself sets.
#define ZV_DEFINE_FIELD_GETTER(Prefix, Type, Name, T, key) \
  ZV_REQUIRE_DECLARED(Prefix##_Get##Name)                  \
  T Prefix##_Get##Name(const Type *object) {               \
    return object ? object->key : T{};                     \
  }

// Defines Prefix_GetName (as ZV_DEFINE_FIELD_GETTER) and Prefix_SetName for the plain member
// key (of type T) of Type; the setter ignores a NULL object.
#define ZV_DEFINE_FIELD_ACCESSORS(Prefix, Type, Name, T, key) \
  ZV_DEFINE_FIELD_GETTER(Prefix, Type, Name, T, key)          \
  ZV_REQUIRE_DECLARED(Prefix##_Set##Name)                     \
  void Prefix##_Set##Name(Type *object, T value) {            \
    if (object)                                               \
      object->key = value;                                    \
  }

// Defines Prefix_GetName and Prefix_SetName for the member key of Type that holds its own
// copy of a T: the getter gives it (NULL for a NULL object), the setter stores copy(value)
// and ignores a NULL object.
#define ZV_DEFINE_COPY_ACCESSORS(Prefix, Type, Name, T, key, copy) \
  ZV_REQUIRE_DECLARED(Prefix##_Get##Name)                          \
  ZV_REQUIRE_DECLARED(Prefix##_Set##Name)                          \
  const T *Prefix##_Get##Name(const Type *object) {                \
    return object ? object->key.get() : nullptr;                   \
  }                                                                \
  void Prefix##_Set##Name(Type *object, const T *value) {          \
    if (object)                                                    \
      object->key = copy(value);                                   \
  }

#define ZV_DEFINE_TEXT_ACCESSORS(Prefix, Type, Name, key)    \
  ZV_REQUIRE_DECLARED(Prefix##_Get##Name)                    \
  ZV_REQUIRE_DECLARED(Prefix##_Set##Name)                    \
  const char *Prefix##_Get##Name(const Type *object) {       \
    return object ? zv::textOrNull(object->key) : nullptr;   \
  }                                                          \
  void Prefix##_Set##Name(Type *object, const char *text) {  \
    if (object)                                              \
      zv::assignText(object->key, text);                     \
  }
