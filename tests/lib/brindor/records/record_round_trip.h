#pragma once
// Rows of the record table tests, one per record type with a database form (generated from
// the record descriptions into record_rows.h): the type's column-table functions, its round
// trip through each stored form, and a sample text for each column.
#include <cstdint>
#include <type_traits>
#include <vector>

#include <strovia/strovia.h>
#include <velkano/error.h>
#include <velkano/holders.h>

namespace rectest {

// The stored forms a column travels in.
enum : unsigned { kObject = 1, kDb = 2, kXml = 4 };

struct ColumnSample {
  const char *name;
  const char *text;
  unsigned forms;
};

// Reads in into a record, carries the record through form (kObject: none, kDb: the
// configuration tree, kXml: an XML element) into a new record and writes that into out.
// → 0, 1 when the type has no such form, negative on failure.
using RoundTripFn = int (*)(const STV_OBJECT *in, unsigned form, STV_OBJECT *out);

struct RecordRow {
  const char *type;
  int (*createTable)(STV_DB *db, const char *tableName, uint32_t flags);
  int (*createObject)(STV_DB *db, uint32_t tableId, uint32_t objectId, STV_OBJECT **object);
  RoundTripFn roundTrip;
  std::vector<ColumnSample> columns;
};

// ToDb/FromDb and ToXml/FromXml are the form's functions, or nullptr for a form the type
// does not have.
template <typename T, int (*FromObject)(const STV_OBJECT *, T **),
          int (*ToObject)(const T *, STV_OBJECT *), void (*Free)(T *), auto ToDb, auto FromDb,
          auto ToXml, auto FromXml>
int roundTrip(const STV_OBJECT *in, unsigned form, STV_OBJECT *out) {
  using Record = velk::Owned<T, Free>;
  T *read = nullptr;
  int rv = FromObject(in, &read);
  Record record(read);
  if (rv < 0)
    return rv;
  if (form == kDb) {
    if constexpr (std::is_null_pointer_v<decltype(ToDb)>) {
      return 1;
    } else {
      velk::DbNodePtr group(VELK_DB_Group_new("record"));
      if ((rv = ToDb(record.get(), group.get())) < 0)
        return rv;
      record = Record(FromDb(group.get()));
    }
  } else if (form == kXml) {
    if constexpr (std::is_null_pointer_v<decltype(ToXml)>) {
      return 1;
    } else {
      velk::XmlNodePtr element(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "record"));
      ToXml(record.get(), element.get());
      record = Record(FromXml(element.get()));
    }
  }
  return record ? ToObject(record.get(), out) : VELK_ERROR_GENERIC;
}

}  // namespace rectest
