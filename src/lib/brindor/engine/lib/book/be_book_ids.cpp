// Id counters: one counter record per table type in the table "idcounter".
#include "engine/lib/book/be_book_p.h"

#include "engine/lib/book/be_idcounter.h"

using namespace be_book_detail;

namespace {

using CounterPtr = Holder<BE_IDCOUNTER, BE_IdCounter_free>;

// The first counter: lastId 1, stored under the table type as object id.
int createCounter(BE_BOOK *book, int tableType, uint32_t *id) {
  uint32_t tableId = book->tableIds[BE_BOOK_TABLE_TYPE_IDCOUNTER];
  CounterPtr counter(BE_IdCounter_new());
  BE_IdCounter_SetId(counter.get(), static_cast<uint32_t>(tableType));
  BE_IdCounter_SetName(counter.get(), BE_Book_TableInfo(tableType)->tableName);
  BE_IdCounter_SetLastId(counter.get(), 1);
  STV_OBJECT *raw = NULL;
  int rv = BE_IdCounter_CreateObject(book->database, tableId, static_cast<uint32_t>(tableType), &raw);
  ObjectPtr object(raw);
  if (rv < 0)
    return rv;
  rv = BE_IdCounter_toObject(counter.get(), object.get());
  if (rv < 0)
    return rv;
  rv = STV_DB_AddObject(book->database, tableId, object.get());
  if (rv < 0)
    return rv;
  *id = 1;
  return 0;
}

int advanceCounter(BE_BOOK *book, STV_OBJECT *object, uint32_t *id) {
  BE_IDCOUNTER *raw = NULL;
  int rv = BE_IdCounter_fromObject(object, &raw);
  if (rv < 0)
    return rv;
  CounterPtr counter(raw);
  BE_IdCounter_SetDbId(counter.get(), STV_Object_GetObjectId(object));
  uint32_t next = BE_IdCounter_GetLastId(counter.get()) + 1;
  BE_IdCounter_SetLastId(counter.get(), next);
  rv = BE_IdCounter_toObject(counter.get(), object);
  if (rv < 0)
    return rv;
  rv = STV_DB_WriteObject(book->database, object);
  if (rv < 0)
    return rv;
  *id = next;
  return 0;
}

}  // namespace

int BE_Book_GetNextId(BE_BOOK *book, int tableType, uint32_t *id) {
  BE_BOOK_ASSERT(book);
  if (!isValidTableType(tableType)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad table type %d", tableType);
    return VELK_ERROR_INVALID;
  }
  STV_OBJECT *raw = NULL;
  int rv = BE_Book_GetFirstObjectForQuery(book, BE_BOOK_TABLE_TYPE_IDCOUNTER,
                                          idQuery("id", static_cast<uint32_t>(tableType)).c_str(),
                                          &raw);
  if (rv == VELK_ERROR_NOT_FOUND)
    rv = createCounter(book, tableType, id);
  else if (rv == 0)
    rv = advanceCounter(book, ObjectPtr(raw).get(), id);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  return 0;
}

int BE_Book_GetLastId(BE_BOOK *book, int tableType, uint32_t *lastId) {
  BE_BOOK_ASSERT(book);
  STV_OBJECT *raw = NULL;
  int rv = BE_Book_GetFirstObjectForQuery(book, BE_BOOK_TABLE_TYPE_IDCOUNTER,
                                          idQuery("id", static_cast<uint32_t>(tableType)).c_str(),
                                          &raw);
  // Only a missing counter means "no id given out yet"; other failures are passed on.
  if (rv == VELK_ERROR_NOT_FOUND) {
    *lastId = 0;
    return 0;
  }
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  ObjectPtr object(raw);
  BE_IDCOUNTER *counter = NULL;
  rv = BE_IdCounter_fromObject(object.get(), &counter);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  *lastId = BE_IdCounter_GetLastId(counter);
  BE_IdCounter_free(counter);
  return 0;
}
