// The common body of the per-family readers (read all, query, read by id) and writers
// (add under a fresh id, write, delete) of the book.
#include "engine/lib/book/be_book_family_p.h"

#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_references_p.h"

#include <cstring>
#include <string>
#include <strovia/db.h>
#include <velkano/error.h>
#include <vector>

namespace be_book_detail {

namespace {

struct ListReadContext {
  DecodeAppendFn decodeAppend;
  void *list;
};

// Objects that do not decode are skipped, but loudly: callers that must be complete
// (dumps, duplicate checks) would otherwise lose records unnoticed.
void *decodeIntoList(BE_BOOK *book, int tableType, STV_OBJECT *object, void *userData) {
  (void)book;
  ListReadContext *ctx = static_cast<ListReadContext *>(userData);
  int rv = ctx->decodeAppend(object, ctx->list);
  if (rv < 0)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Skipping object %u of table [%s] that does not decode (%d)",
                   STV_Object_GetObjectId(object), BE_Book_TableInfo(tableType)->tableName, rv);
  return NULL;
}

// The checks every writer makes before it touches anything: 0 with the table id, or the code.
int checkWritable(const BE_BOOK *book, int tableType, uint32_t *tableId) {
  BE_BOOK_ASSERT(book);
  int rv = checkOpenAndType(book, tableType);
  if (rv < 0)
    return rv;
  *tableId = book->tableIds[tableType];
  if (*tableId == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Table type %d not open", tableType);
    return VELK_ERROR_NOT_OPEN;
  }
  return 0;
}

// Write and delete need a stored record: one that was never stored has dbId 0, and object
// id 0 must never reach the database (it could hit a stranger's object).
int checkStored(const void *record, const RecordWriteOps &ops) {
  if (ops.getDbId(record) == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No db id");
    return VELK_ERROR_INVALID;
  }
  return 0;
}

// The frame every writer shares: the checks (and, for a stored record, its dbId), then step
// inside the edit that lock asks for. The edit is kept when step returns 0 and aborted when
// it fails; step gets the table id and returns 0 or the code.
template <typename Step>
int inWriterEdit(BE_BOOK *book, int tableType, const void *storedRecord, int lock,
                 const RecordWriteOps &ops, Step &&step) {
  uint32_t tableId = 0;
  int rv = checkWritable(book, tableType, &tableId);
  if (rv < 0)
    return rv;
  if (storedRecord) {
    rv = checkStored(storedRecord, ops);
    if (rv < 0)
      return rv;
  }
  be::EditGuard edit(book, lock);
  rv = edit.begin();
  if (rv < 0)
    return rv;
  rv = step(tableId);
  if (rv < 0)
    return edit.fail(rv);
  return edit.finish();
}

// Records that belong to another one and are deleted with it in the same edit: an account's
// stored balance is the account's own, and nothing else refers to it.
struct OwnedRecords {
  int ownerType;
  int ownedType;
  const char *column;  // names the owner's record id
};
constexpr OwnedRecords kOwnedRecords[] = {
    {BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, "accountId"},
};

// Object ids of the objects the query finds in the table.
int queryObjectIds(BE_BOOK *book, uint32_t tableId, const char *query, std::vector<uint32_t> *ids) {
  uint32_t queryId = 0;
  int rv = STV_DB_QuerySubmit(book->database, tableId, 0, query, 0, &queryId);
  if (rv < 0)
    return rv;
  QueryHolder holder(book->database, queryId);
  uint32_t batch[64];
  uint32_t count = 64;
  rv = STV_DB_QueryGetFirst(book->database, queryId, batch, &count);
  while (rv == 0) {
    ids->insert(ids->end(), batch, batch + count);
    count = 64;
    rv = STV_DB_QueryGetNext(book->database, queryId, batch, &count);
  }
  return rv == VELK_ERROR_NOT_FOUND ? 0 : rv;
}

// Deletes the records owned by the object about to be deleted (its record id is its first
// column).
int deleteOwnedRecords(BE_BOOK *book, int tableType, uint32_t tableId, uint32_t dbId) {
  for (const OwnedRecords &owned : kOwnedRecords) {
    uint32_t ownedTableId = book->tableIds[owned.ownedType];
    if (owned.ownerType != tableType || ownedTableId == 0)
      continue;
    STV_OBJECT *raw = NULL;
    int rv = STV_DB_ReadObject(book->database, tableId, dbId, &raw);
    if (rv < 0)
      return rv;
    stv::ObjectPtr object(raw);
    int64_t recordId = 0;
    if (STV_Object_GetFieldInt64(object.get(), 0, &recordId) < 0 || recordId <= 0)
      continue;
    std::vector<uint32_t> ids;
    rv = queryObjectIds(book, ownedTableId,
                        idQuery(owned.column, static_cast<uint32_t>(recordId)).c_str(), &ids);
    for (size_t i = 0; rv == 0 && i < ids.size(); i++)
      rv = STV_DB_DeleteObject(book->database, ownedTableId, ids[i]);
    if (rv < 0)
      return rv;
  }
  return 0;
}

// The stored form of a record (the object a write would store) → 0 or the code.
int storedForm(BE_BOOK *book, uint32_t tableId, const void *record, const RecordWriteOps &ops,
               stv::ObjectPtr &object) {
  STV_OBJECT *raw = NULL;
  int rv = ops.createObject(book->database, tableId, ops.getDbId(record), &raw);
  object.reset(raw);
  return rv < 0 ? rv : ops.toObject(record, object.get());
}

// A set field's integer → false for a field that holds bytes or text.
bool integerField(const STV_OBJECT *object, int index, int64_t *number) {
  const void *bytes = NULL;
  uint32_t len = 0;
  if (STV_Object_GetField(object, index, &bytes, &len) == 0) return false;
  return STV_Object_GetFieldInt64(object, index, number) == 0;
}

// A set field's content: its bytes, an integer as its decimal text → false when unreadable.
bool fieldContent(const STV_OBJECT *object, int index, std::string *content) {
  const void *bytes = NULL;
  uint32_t len = 0;
  if (STV_Object_GetField(object, index, &bytes, &len) == 0) {
    content->assign(static_cast<const char *>(bytes), len);
    return true;
  }
  int64_t number = 0;
  if (STV_Object_GetFieldInt64(object, index, &number) < 0) return false;
  *content = std::to_string(number);
  return true;
}

// Whether two fields hold the same value. Every integer column of a record is 32 bits wide,
// and a signed member may be stored in either form of its bits (a dump gives an account
// type 0x80000000 as 2147483648, the writers as -2147483648), so integers compare by their
// low 32 bits; an unset integer is 0, the default that a column appended to an older book
// reads as NULL before the record is written. Other fields compare by their bytes
// (an integer beside a text by its decimal text).
bool sameField(const STV_OBJECT *a, const STV_OBJECT *b, int index) {
  const int setA = STV_Object_IsFieldSet(a, index);
  const int setB = STV_Object_IsFieldSet(b, index);
  if (!setA && !setB) return true;
  int64_t numberA = 0, numberB = 0;
  const bool intA = setA ? integerField(a, index, &numberA) : true;
  const bool intB = setB ? integerField(b, index, &numberB) : true;
  if (intA && intB) return static_cast<uint32_t>(numberA) == static_cast<uint32_t>(numberB);
  if (!setA || !setB) return false;
  std::string contentA, contentB;
  return fieldContent(a, index, &contentA) && fieldContent(b, index, &contentB) && contentA == contentB;
}

// Whether two objects hold the same values.
bool sameFields(const STV_OBJECT *a, const STV_OBJECT *b) {
  const int count = STV_Object_GetFieldCount(a);
  if (count != STV_Object_GetFieldCount(b)) return false;
  for (int i = 0; i < count; i++)
    if (!sameField(a, b, i)) return false;
  return true;
}

}  // namespace

// The version compare of every writer that read before it writes: what the book holds now
// against what the writer read, field by field.
int Family_Unchanged(BE_BOOK *book, int tableType, const void *readVersion, const RecordWriteOps &ops) {
  uint32_t tableId = 0;
  int rv = checkWritable(book, tableType, &tableId);
  if (rv == 0) rv = checkStored(readVersion, ops);
  if (rv < 0) return rv;
  STV_OBJECT *raw = NULL;
  rv = STV_DB_ReadObject(book->database, tableId, ops.getDbId(readVersion), &raw);
  stv::ObjectPtr stored(raw);
  if (rv < 0) return rv;
  stv::ObjectPtr read;
  rv = storedForm(book, tableId, readVersion, ops, read);
  if (rv < 0) return rv;
  if (sameFields(stored.get(), read.get())) return 0;
  VELK_LOG_INFO(BE_LOGDOMAIN, "Object %u of table [%s] changed since it was read", ops.getDbId(readVersion),
                BE_Book_TableInfo(tableType)->tableName);
  return STV_ERROR_CHANGED;
}

bool Family_SameStoredFields(const STV_OBJECT *a, const STV_OBJECT *b) { return sameFields(a, b); }

int Family_Same(BE_BOOK *book, int tableType, const void *a, const void *b, const RecordWriteOps &ops) {
  uint32_t tableId = 0;
  if (checkWritable(book, tableType, &tableId) < 0) return 0;
  stv::ObjectPtr formA, formB;
  if (storedForm(book, tableId, a, ops, formA) < 0 || storedForm(book, tableId, b, ops, formB) < 0) return 0;
  return sameFields(formA.get(), formB.get()) ? 1 : 0;
}

int Family_QueryList(BE_BOOK *book, int tableType, int queryFlags, const char *query,
                     DecodeAppendFn decodeAppend, void *list) {
  ListReadContext ctx = {decodeAppend, list};
  return walkResult(BE_Book_ForEveryQueryObject(book, tableType, queryFlags, query,
                                                decodeIntoList, &ctx, NULL));
}

int Family_Read(BE_BOOK *book, int tableType, uint32_t id, DecodeOneFn decode, void **record) {
  STV_OBJECT *raw = NULL;
  int rv = BE_Book_GetFirstObjectForQuery(book, tableType, idQuery("id", id).c_str(), &raw);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to find record %u by its id (%d)", id, rv);
    return rv;
  }
  stv::ObjectPtr object(raw);
  rv = decode(object.get(), record);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to decode the record from its stored object (%d)", rv);
    return rv;
  }
  return 0;
}

int Family_Add(BE_BOOK *book, int tableType, void *record, int lock, const RecordWriteOps &ops) {
  VELK_ASSERT(record);
  uint32_t newId = 0;
  uint32_t newDbId = 0;
  int rv = inWriterEdit(book, tableType, nullptr, lock, ops, [&](uint32_t tableId) {
    int stepRv = BE_Book_GetNextId(book, tableType, &newId);
    if (stepRv < 0)
      return stepRv;
    STV_OBJECT *raw = NULL;
    stepRv = ops.createObject(book->database, tableId, newId, &raw);
    stv::ObjectPtr object(raw);
    if (stepRv < 0)
      return stepRv;
    // The id column is written from the record; the record holds the new id only once stored.
    ops.setId(record, newId);
    stepRv = ops.toObject(record, object.get());
    ops.setId(record, 0);
    if (stepRv < 0)
      return stepRv;
    stepRv = STV_DB_AddObject(book->database, tableId, object.get());
    if (stepRv < 0)
      return stepRv;
    newDbId = STV_Object_GetObjectId(object.get());
    return 0;
  });
  if (rv < 0)
    return rv;
  ops.setId(record, newId);
  ops.setDbId(record, newDbId);
  return 0;
}

int Family_Write(BE_BOOK *book, int tableType, void *record, int lock, const RecordWriteOps &ops) {
  VELK_ASSERT(record);
  return inWriterEdit(book, tableType, record, lock, ops, [&](uint32_t tableId) {
    STV_OBJECT *raw = NULL;
    int rv = ops.createObject(book->database, tableId, ops.getDbId(record), &raw);
    stv::ObjectPtr object(raw);
    if (rv < 0)
      return rv;
    rv = ops.toObject(record, object.get());
    if (rv < 0)
      return rv;
    return STV_DB_WriteObject(book->database, object.get());
  });
}

int Family_Delete(BE_BOOK *book, int tableType, void *record, int lock,
                  const RecordWriteOps &ops) {
  VELK_ASSERT(record);
  return inWriterEdit(book, tableType, record, lock, ops, [&](uint32_t tableId) {
    book->presentInEdit.clear();
    int rv = deleteOwnedRecords(book, tableType, tableId, ops.getDbId(record));
    return rv < 0 ? rv : STV_DB_DeleteObject(book->database, tableId, ops.getDbId(record));
  });
}

// A store against the version its writer read: nothing read adds, nothing new deletes, and
// otherwise the stored record must still equal what was read, in the same edit as the write.
// What the record refers to is still in the book (see requireReferencesPresent).
int requireRecordReferences(BE_BOOK *book, uint32_t tableId, int tableType, const void *record,
                            const RecordWriteOps &ops) {
  stv::ObjectPtr form;
  const int rv = storedForm(book, tableId, record, ops, form);
  return rv < 0 ? rv : requireReferencesPresent(book, tableType, form.get());
}

int Family_Replace(BE_BOOK *book, int tableType, void *newRecord, const void *oldRecord, int lock,
                   const RecordWriteOps &ops) {
  if (oldRecord == nullptr) {
    if (newRecord == nullptr) return VELK_ERROR_INVALID;
    return inWriterEdit(book, tableType, nullptr, lock, ops, [&](uint32_t tableId) {
      const int rv = requireRecordReferences(book, tableId, tableType, newRecord, ops);
      return rv < 0 ? rv : Family_Add(book, tableType, newRecord, 0, ops);
    });
  }
  if (newRecord && ops.getDbId(newRecord) != ops.getDbId(oldRecord)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "New and old version are not one record");
    return VELK_ERROR_INVALID;
  }
  return inWriterEdit(book, tableType, oldRecord, lock, ops, [&](uint32_t tableId) {
    // Changed since it was read: STV_ERROR_CHANGED; gone: VELK_ERROR_NOT_FOUND.
    int rv = Family_Unchanged(book, tableType, oldRecord, ops);
    if (rv < 0) return rv;
    if (newRecord == nullptr) return Family_Delete(book, tableType, const_cast<void *>(oldRecord), 0, ops);
    rv = requireRecordReferences(book, tableId, tableType, newRecord, ops);
    return rv < 0 ? rv : Family_Write(book, tableType, newRecord, 0, ops);
  });
}

}  // namespace be_book_detail
