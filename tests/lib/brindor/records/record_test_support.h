#pragma once
// Shared helpers of the record tests: owning holders for layer objects and records, and
// short conversions between values, dates and texts.
#include <memory>
#include <string>

#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/xml.h>

namespace rectest {

template <auto FreeFn>
struct FreeWith {
  template <typename T>
  void operator()(T *p) const { FreeFn(p); }
};

// An owning pointer released with the given free function.
template <typename T, auto FreeFn>
using Owned = std::unique_ptr<T, FreeWith<FreeFn>>;

using DbNode = Owned<VELK_DB_NODE, VELK_DB_Group_free>;
using XmlNode = Owned<VELK_XMLNODE, VELK_XMLNode_free>;
using Object = Owned<STV_OBJECT, STV_Object_free>;
using Value = Owned<STV_VALUE, STV_Value_free>;
using Date = Owned<VELK_DATE, VELK_Date_free>;

inline DbNode newGroup() { return DbNode(VELK_DB_Group_new("record")); }
inline XmlNode newElement() { return XmlNode(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "record")); }
inline Value value(const char *text) { return Value(STV_Value_fromString(text)); }
inline Date date(const char *text) { return Date(VELK_Date_fromString(text)); }

// The exact text of a value, "<null>" for NULL.
std::string text(const STV_VALUE *v);
// The day text of a date, "<null>" for NULL.
std::string text(const VELK_DATE *d);
// A text member for comparisons, "<null>" for NULL.
std::string text(const char *s);

// Number of values of the variable name in the group (0 when missing).
int valueCount(VELK_DB_NODE *group, const char *name);
// The 64-bit content of field i of an object.
int64_t int64Field(const STV_OBJECT *object, int i);

// A database in a fresh temporary folder, created and opened for reading and writing.
class TempDatabase {
public:
  TempDatabase();
  ~TempDatabase();
  STV_DB *db() const { return db_; }
  // Creates the table with createTable and opens it; returns its id (0 on failure).
  uint32_t createAndOpen(int (*createTable)(STV_DB *, const char *, uint32_t), const char *name);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  STV_DB *db_ = nullptr;
};

}  // namespace rectest
