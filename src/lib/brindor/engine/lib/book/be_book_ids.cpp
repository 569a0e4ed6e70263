// Id counters: one counter record per table type in the table "idcounter", whose object id
// is the table type. Inside an edit begun through the book the counters handed out are
// held by the book and stored when the edit is kept.
#include "engine/lib/book/be_book_p.h"

#include "engine/lib/book/be_idcounter.h"
#include "engine/lib/book/be_book_check.h"

#include <strings.h>

#include <strovia/column.h>
#include <strovia/object.h>

using namespace be_book_detail;

namespace {

// The stored counter of a table type: 0 with its last id and object id, VELK_ERROR_NOT_FOUND when there
// is none, or another code.
int readCounter(BE_BOOK *book, int tableType, uint32_t *lastId, uint32_t *dbId) {
  STV_OBJECT *raw = NULL;
  int rv = BE_Book_GetFirstObjectForQuery(book, BE_BOOK_TABLE_TYPE_IDCOUNTER,
                                          idQuery("id", static_cast<uint32_t>(tableType)).c_str(),
                                          &raw);
  if (rv < 0)
    return rv;
  stv::ObjectPtr object(raw);
  BE_IDCOUNTER *counter = NULL;
  rv = BE_IdCounter_fromObject(object.get(), &counter);
  if (rv < 0)
    return rv;
  *lastId = BE_IdCounter_GetLastId(counter);
  *dbId = STV_Object_GetObjectId(object.get());
  BE_IdCounter_free(counter);
  return 0;
}

// Object id for a new counter: the table type, or one the database chooses when a counter
// restored from elsewhere holds that id already.
uint32_t newCounterObjectId(BE_BOOK *book, uint32_t tableId, int tableType) {
  STV_OBJECT *raw = NULL;
  int rv = STV_DB_ReadObject(book->database, tableId, static_cast<uint32_t>(tableType), &raw);
  STV_Object_free(raw);
  return rv == 0 ? 0 : static_cast<uint32_t>(tableType);
}

// Stores the counter of a table type: writes the object dbId, or adds a new one when dbId
// is 0.
int storeCounter(BE_BOOK *book, int tableType, uint32_t lastId, uint32_t dbId) {
  uint32_t tableId = book->tableIds[BE_BOOK_TABLE_TYPE_IDCOUNTER];
  be::IdCounterPtr counter(BE_IdCounter_new());
  BE_IdCounter_SetId(counter.get(), static_cast<uint32_t>(tableType));
  BE_IdCounter_SetName(counter.get(), BE_Book_TableInfo(tableType)->tableName);
  BE_IdCounter_SetLastId(counter.get(), lastId);
  BE_IdCounter_SetDbId(counter.get(), dbId);
  STV_OBJECT *raw = NULL;
  int rv = BE_IdCounter_CreateObject(book->database, tableId,
                                     dbId ? dbId : newCounterObjectId(book, tableId, tableType),
                                     &raw);
  stv::ObjectPtr object(raw);
  if (rv < 0)
    return rv;
  rv = BE_IdCounter_toObject(counter.get(), object.get());
  if (rv < 0)
    return rv;
  return dbId ? STV_DB_WriteObject(book->database, object.get())
              : STV_DB_AddObject(book->database, tableId, object.get());
}

// The next id through the book's held counters (inside an edit the book began).
// The book's held counter of a table type, loaded from the stored one on first use.
int pendingCounter(BE_BOOK *book, int tableType, BE_BOOK_PENDINGCOUNTER **counter) {
  auto it = book->pendingCounters.find(tableType);
  if (it == book->pendingCounters.end()) {
    BE_BOOK_PENDINGCOUNTER loaded = {0, 0, false};
    int rv = readCounter(book, tableType, &loaded.lastId, &loaded.dbId);
    if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
      return rv;
    it = book->pendingCounters.emplace(tableType, loaded).first;
  }
  *counter = &it->second;
  return 0;
}

int nextPendingId(BE_BOOK *book, int tableType, uint32_t *id) {
  BE_BOOK_PENDINGCOUNTER *counter = nullptr;
  int rv = pendingCounter(book, tableType, &counter);
  if (rv < 0)
    return rv;
  counter->lastId++;
  counter->dirty = true;
  *id = counter->lastId;
  return 0;
}

// The next id straight through the stored counter (an edit the book did not begin).
int nextStoredId(BE_BOOK *book, int tableType, uint32_t *id) {
  uint32_t lastId = 0, dbId = 0;
  int rv = readCounter(book, tableType, &lastId, &dbId);
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    return rv;
  rv = storeCounter(book, tableType, lastId + 1, dbId);
  if (rv < 0)
    return rv;
  *id = lastId + 1;
  return 0;
}

}  // namespace

namespace be_book_detail {

int PendingCounters_Flush(BE_BOOK *book) {
  for (auto &[tableType, counter] : book->pendingCounters) {
    if (!counter.dirty)
      continue;
    int rv = storeCounter(book, tableType, counter.lastId, counter.dbId);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to store an id counter (%d)", rv);
      return rv;
    }
  }
  book->pendingCounters.clear();
  return 0;
}

}  // namespace be_book_detail

int BE_Book_GetNextId(BE_BOOK *book, int tableType, uint32_t *id) {
  BE_BOOK_ASSERT(book);
  if (!isValidTableType(tableType)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad table type %d", tableType);
    return VELK_ERROR_INVALID;
  }
  int rv = book->editOpen ? nextPendingId(book, tableType, id) : nextStoredId(book, tableType, id);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to give out the next id (%d)", rv);
    return rv;
  }
  return 0;
}

int BE_Book_GetLastId(BE_BOOK *book, int tableType, uint32_t *lastId) {
  BE_BOOK_ASSERT(book);
  auto pending = book->pendingCounters.find(tableType);
  if (book->editOpen && pending != book->pendingCounters.end()) {
    *lastId = pending->second.lastId;
    return 0;
  }
  uint32_t last = 0, dbId = 0;
  int rv = readCounter(book, tableType, &last, &dbId);
  // Only a missing counter means "no id given out yet"; other failures are passed on.
  if (rv == VELK_ERROR_NOT_FOUND) {
    *lastId = 0;
    return 0;
  }
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the id counter (%d)", rv);
    return rv;
  }
  *lastId = last;
  return 0;
}

int BE_Book_RaiseIdCounter(BE_BOOK *book, int tableType, uint32_t minLastId) {
  BE_BOOK_ASSERT(book);
  if (!isValidTableType(tableType)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad table type %d", tableType);
    return VELK_ERROR_INVALID;
  }
  if (book->editOpen) {
    BE_BOOK_PENDINGCOUNTER *counter = nullptr;
    int rv = pendingCounter(book, tableType, &counter);
    if (rv < 0)
      return rv;
    if (counter->lastId < minLastId) {
      counter->lastId = minLastId;
      counter->dirty = true;
    }
    return 0;
  }
  uint32_t lastId = 0, dbId = 0;
  int rv = readCounter(book, tableType, &lastId, &dbId);
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND)
    return rv;
  return lastId < minLastId ? storeCounter(book, tableType, minLastId, dbId) : 0;
}

namespace {

int raiseToField(STV_OBJECT *object, void *userData) {
  int64_t id = 0;
  auto *highest = static_cast<uint32_t *>(userData);
  if (STV_Object_IsFieldSet(object, 0) && STV_Object_GetFieldInt64(object, 0, &id) >= 0 && id > *highest &&
      id <= static_cast<int64_t>(UINT32_MAX))
    *highest = static_cast<uint32_t>(id);
  return 0;
}

}  // namespace

int BE_Book_GetHighestId(BE_BOOK *book, int tableType, uint32_t *highest) {
  BE_BOOK_ASSERT(book);
  *highest = 0;
  const uint32_t tableId = isValidTableType(tableType) ? book->tableIds[tableType] : 0;
  if (tableId == 0)
    return VELK_ERROR_NOT_OPEN;
  int rv = STV_DB_GetHighestObjectId(book->database, tableId, highest);
  if (rv < 0)
    return rv;
  stv::ColumnListPtr columns(STV_DB_GetColumnList(book->database, tableId));
  int index = 0;
  for (const STV_COLUMN *c = columns ? STV_Column_List_First(columns.get()) : nullptr; c;
       c = STV_Column_List_Next(c), index++) {
    const char *name = STV_Column_GetName(c);
    if (STV_Column_GetType(c) != STV_DataType_Int || name == nullptr || strcasecmp(name, "id") != 0)
      continue;
    return walkResult(STV_DB_QueryReadFields(book->database, tableId, nullptr, &index, 1, raiseToField, highest));
  }
  return 0;
}
