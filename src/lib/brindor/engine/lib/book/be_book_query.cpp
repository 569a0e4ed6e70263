// Queries on a book's tables: the first matching object and the walk over every match.
#include "engine/lib/book/be_book_p.h"

using namespace be_book_detail;

namespace {

// The query loop holds at most this many object ids at a time.
constexpr uint32_t kQueryBatch = 16;

// The id of the open table of a known table type into *tableId → 0, or VELK_ERROR_INVALID or
// VELK_ERROR_NOT_OPEN (logged).
int queriedTableId(const BE_BOOK *book, int tableType, uint32_t *tableId) {
  // Checked before the type is used as an index: tableIds has BE_BOOK_TABLE_TYPE_END entries, so
  // the last usable type is one below that.
  if (!isValidTableType(tableType)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad table type %d", tableType);
    return VELK_ERROR_INVALID;
  }
  *tableId = book->tableIds[tableType];
  // An id of 0 in tableIds stands for a table that is not open.
  if (*tableId == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Table %d not open", tableType);
    return VELK_ERROR_NOT_OPEN;
  }
  return 0;
}

}  // namespace

int BE_Book_GetFirstDbIdForQuery(BE_BOOK *book, int tableType, const char *query, uint32_t *dbId) {
  BE_BOOK_ASSERT(book);
  uint32_t tableId = 0;
  int rv = queriedTableId(book, tableType, &tableId);
  if (rv < 0)
    return rv;
  uint32_t queryId = 0;
  rv = STV_DB_QuerySubmit(book->database, tableId, 0, query, 1, &queryId);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to run the query (%d)", rv);
    return rv;
  }
  // Made only once the submit has succeeded, so there is a query to close; from here on every
  // return closes it.
  QueryHolder holder(book->database, queryId);
  uint32_t id = 0;
  uint32_t count = 1;
  // count goes in as the room in id and comes back as the number of ids delivered. A negative code
  // is passed on unchanged: requireRecordPresent relies on VELK_ERROR_NOT_FOUND to tell a missing
  // record from a failed lookup.
  rv = STV_DB_QueryGetFirst(book->database, queryId, &id, &count);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the first result of the query (%d)", rv);
    return rv;
  }
  if (count != 1) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Query did not return an object id");
    return VELK_ERROR_GENERIC;
  }
  *dbId = id;
  return 0;
}

int BE_Book_GetFirstObjectForQuery(BE_BOOK *book, int tableType, const char *query,
                                   STV_OBJECT **object) {
  uint32_t dbId = 0;
  int rv = BE_Book_GetFirstDbIdForQuery(book, tableType, query, &dbId);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to find the object of the query (%d)", rv);
    return rv;
  }
  // The type can index tableIds without another check, because the call above has already refused
  // an unknown type or a closed table.
  rv = STV_DB_ReadObject(book->database, book->tableIds[tableType], dbId, object);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the object of the query (%d)", rv);
    return rv;
  }
  return 0;
}

// Hands each match to fn until fn returns something other than NULL, which goes to *result. A walk
// that fn stopped and one that ran to its end both return 0, and *result is written only in the
// first case, so the caller must set it to NULL beforehand to tell them apart.
int BE_Book_ForEveryQueryObject(BE_BOOK *book, int tableType, int queryFlags, const char *query,
                                BE_BOOK_QUERYOBJECT_FN fn, void *userData, void **result) {
  BE_BOOK_ASSERT(book);
  uint32_t tableId = 0;
  int rv = queriedTableId(book, tableType, &tableId);
  if (rv < 0)
    return rv;
  const char *tableName = BE_Book_TableInfo(tableType)->tableName;
  uint32_t queryId = 0;
  rv = STV_DB_QuerySubmit(book->database, tableId, static_cast<uint32_t>(queryFlags), query, 0,
                              &queryId);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to run the query (%d) [%s: %s]", rv, tableName,
                  query ? query : "<empty query>");
    return rv;
  }
  QueryHolder holder(book->database, queryId);

  uint32_t ids[kQueryBatch];
  uint32_t count = kQueryBatch;
  rv = STV_DB_QueryGetFirst(book->database, queryId, ids, &count);
  // Each round handles at most kQueryBatch ids, so 40 matches need at least three rounds.
  while (rv == 0) {
    for (uint32_t i = 0; i < count; i++) {
      STV_OBJECT *raw = NULL;
      int readRv = STV_DB_ReadObject(book->database, tableId, ids[i], &raw);
      if (readRv < 0) {
        VELK_LOG_INFO(BE_LOGDOMAIN, "Error reading object %u from table [%s]: %d", ids[i],
                      tableName, readRv);
        // One unreadable object ends the walk with its code, although fn has already seen the
        // objects before it.
        return readRv;
      }
      // The holder drops the object at the end of each pass, so fn must take a reference of its
      // own on whatever it keeps or returns from it.
      stv::ObjectPtr object(raw);
      void *found = fn(book, tableType, object.get(), userData);
      if (found != NULL) {
        if (result)
          *result = found;
        return 0;
      }
    }
    // The last call overwrote count with the number of ids it delivered; without the reset, a
    // batch of 3 would leave room for only 3 in the next.
    count = kQueryBatch;
    rv = STV_DB_QueryGetNext(book->database, queryId, ids, &count);
  }
  // Running out of ids and having no match at all both end the loop with VELK_ERROR_NOT_FOUND, and
  // neither is a failure here.
  if (rv >= 0 || rv == VELK_ERROR_NOT_FOUND)
    return 0;
  VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the next results of the query (%d)", rv);
  return rv;
}

namespace be_book_detail {

int readQueryFields(BE_BOOK *book, int tableType, const char *query, const int *fieldIndexes, uint32_t count,
                    STV_DB_FIELDS_FN fn, void *userData) {
  int rv = checkOpenAndType(book, tableType);
  if (rv < 0)
    return rv;
  rv = STV_DB_QueryReadFields(book->database, book->tableIds[tableType], query, fieldIndexes, count, fn, userData);
  if (rv < 0)
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the fields of the query (%d) [%s: %s]", rv,
                  BE_Book_TableInfo(tableType)->tableName,
                  query ? query : "<empty query>");
  // Unlike the walk above, VELK_ERROR_NOT_FOUND is not turned into 0 here, and a positive value
  // from fn reaches the caller as it is.
  return rv;
}

int walkResult(int rv) {
  // Positive values become 0 as well, so a caller that needs the value fn stopped with must look
  // at rv before passing it here.
  if (rv >= 0)
    return 0;
  if (rv == VELK_ERROR_NOT_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No entries found");
    return 0;
  }
  VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to walk the objects of the query (%d)", rv);
  return rv;
}

}  // namespace be_book_detail
