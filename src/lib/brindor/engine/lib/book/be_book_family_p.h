#pragma once
// The common body of the generated readers and writers of every record family. The
// generated sources describe a family by a traits struct (record and list types and the
// record's operations); BookFamily<F> adapts them to the type-free core below.
#include <cstddef>
#include <cstdint>

#include <strovia/object.h>

#include "engine/lib/book/be_book.h"

namespace be_book_detail {

// Decodes an object into a new record and appends it to the list: 0 or the decoder's code.
typedef int (*DecodeAppendFn)(const STV_OBJECT *object, void *list);
// Decodes an object into a new record with its dbId set: 0 or the decoder's code.
typedef int (*DecodeOneFn)(const STV_OBJECT *object, void **record);

struct RecordWriteOps {
  int (*createObject)(STV_DB *database, uint32_t tableId, uint32_t objectId, STV_OBJECT **object);
  int (*toObject)(const void *record, STV_OBJECT *object);
  void (*setId)(void *record, uint32_t id);
  void (*setDbId)(void *record, uint32_t dbId);
  uint32_t (*getDbId)(const void *record);
};

int Family_QueryList(BE_BOOK *book, int tableType, int queryFlags, const char *query,
                     DecodeAppendFn decodeAppend, void *list);
int Family_Read(BE_BOOK *book, int tableType, uint32_t id, DecodeOneFn decode, void **record);
int Family_Add(BE_BOOK *book, int tableType, void *record, int lock, const RecordWriteOps &ops);
int Family_Write(BE_BOOK *book, int tableType, void *record, int lock, const RecordWriteOps &ops);
int Family_Delete(BE_BOOK *book, int tableType, void *record, int lock, const RecordWriteOps &ops);
// The version compare of a writer that read before it writes: 0 when the stored record equals
// readVersion in every stored field, STV_ERROR_CHANGED when it differs, VELK_ERROR_NOT_FOUND
// when it is gone. Needs ops.createObject, ops.toObject and ops.getDbId only.
int Family_Unchanged(BE_BOOK *book, int tableType, const void *readVersion, const RecordWriteOps &ops);
// Stores newRecord in place of oldRecord, the version its writer read before the change, in one
// edit: oldRecord NULL adds newRecord, newRecord NULL deletes oldRecord; otherwise newRecord
// is written. STV_ERROR_CHANGED when the book holds oldRecord changed (by another program
// meanwhile), VELK_ERROR_NOT_FOUND when it holds it no longer; then nothing is stored.
int Family_Replace(BE_BOOK *book, int tableType, void *newRecord, const void *oldRecord, int lock,
                   const RecordWriteOps &ops);
// 1 when a and b have the same stored form (ids included), else 0.
int Family_Same(BE_BOOK *book, int tableType, const void *a, const void *b, const RecordWriteOps &ops);
// Whether two stored objects hold the same fields (the compare of Family_Unchanged).
bool Family_SameStoredFields(const STV_OBJECT *a, const STV_OBJECT *b);

// The two compares for one record type, from its generated object functions.
template <typename R, int (*ToObject)(const R *, STV_OBJECT *),
          int (*CreateObject)(STV_DB *, uint32_t, uint32_t, STV_OBJECT **), uint32_t (*GetDbId)(const R *)>
struct StoredForms {
  static const RecordWriteOps &ops() {
    static const RecordWriteOps compareOps = {
        CreateObject,
        [](const void *r, STV_OBJECT *o) { return ToObject(static_cast<const R *>(r), o); },
        nullptr,
        nullptr,
        [](const void *r) { return GetDbId(static_cast<const R *>(r)); },
    };
    return compareOps;
  }
  static int unchanged(BE_BOOK *book, int tableType, const R *readVersion) {
    return Family_Unchanged(book, tableType, readVersion, ops());
  }
  static int same(BE_BOOK *book, int tableType, const R *a, const R *b) {
    return Family_Same(book, tableType, a, b, ops());
  }
};

template <typename F>
struct BookFamily {
  using R = typename F::Record;

  static int decodeOne(const STV_OBJECT *object, void **out) {
    R *record = NULL;
    int rv = F::fromObject(object, &record);
    if (rv < 0)
      return rv;
    F::setDbId(record, STV_Object_GetObjectId(object));
    *out = record;
    return 0;
  }

  static int decodeAppend(const STV_OBJECT *object, void *list) {
    void *record = NULL;
    int rv = decodeOne(object, &record);
    if (rv < 0)
      return rv;
    F::listAdd(static_cast<R *>(record), static_cast<typename F::List *>(list));
    return 0;
  }

  static int QueryList(BE_BOOK *book, int tableType, int queryFlags, const char *query,
                       typename F::List *list) {
    return Family_QueryList(book, tableType, queryFlags, query, decodeAppend, list);
  }

  static int Read(BE_BOOK *book, int tableType, uint32_t id, R **out) {
    void *record = NULL;
    int rv = Family_Read(book, tableType, id, decodeOne, &record);
    if (rv == 0)
      *out = static_cast<R *>(record);
    return rv;
  }

  static const RecordWriteOps &writeOps() {
    static const RecordWriteOps ops = {
        F::createObject,
        [](const void *r, STV_OBJECT *o) { return F::toObject(static_cast<const R *>(r), o); },
        [](void *r, uint32_t id) { F::setId(static_cast<R *>(r), id); },
        [](void *r, uint32_t dbId) { F::setDbId(static_cast<R *>(r), dbId); },
        [](const void *r) { return F::getDbId(static_cast<const R *>(r)); },
    };
    return ops;
  }

  static int Add(BE_BOOK *book, int tableType, R *record, int lock) {
    return Family_Add(book, tableType, record, lock, writeOps());
  }
  static int Write(BE_BOOK *book, int tableType, R *record, int lock) {
    return Family_Write(book, tableType, record, lock, writeOps());
  }
  static int Delete(BE_BOOK *book, int tableType, R *record, int lock) {
    return Family_Delete(book, tableType, record, lock, writeOps());
  }
  static int Replace(BE_BOOK *book, int tableType, R *newRecord, const R *oldRecord, int lock) {
    return Family_Replace(book, tableType, newRecord, oldRecord, lock, writeOps());
  }
};

}  // namespace be_book_detail

using be_book_detail::BookFamily;
using be_book_detail::StoredForms;
