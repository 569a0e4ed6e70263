#pragma once
// The book's struct and helpers shared by the be_book*.cpp sources; not part of the
// engine's interface.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <strovia/strovia.h>
#include <velkano/error.h>
#include <velkano/inherit.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <strovia/holders.h>

#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_edit_guard.h"
#include "engine/lib/book/be_book_tabletypes_p.h"

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

// An id counter as handed out during the book's current edit.
struct BE_BOOK_PENDINGCOUNTER {
  uint32_t lastId;
  uint32_t dbId;  // object id of the stored counter, 0 when none is stored yet
  bool dirty;     // lastId moved since the counter was read
};

struct BE_BOOK {
  VELK_INHERIT_ELEMENT(BE_BOOK);
  STV_DB *database;
  uint32_t tableIds[BE_BOOK_TABLE_TYPE_END];
  int isOpen;
  int refCount;
  // While an edit begun through the book is open, the counters it hands out are held here
  // and written into "idcounter" when the edit is kept (an aborted edit just forgets them),
  // which saves a lookup and a write of the counter object per added record.
  bool editOpen;
  std::map<int, BE_BOOK_PENDINGCOUNTER> pendingCounters;
  // Records (table type, id) the open edit's writers found in the book as referred to; a
  // deletion forgets them all.
  std::set<std::pair<int, uint32_t>> presentInEdit;
};

#define BE_BOOK_ASSERT(book) VELK_ASSERT((book) && (book)->refCount > 0)

namespace be_book_detail {

// Closes a submitted query when the holder dies.
class QueryHolder {
public:
  QueryHolder(STV_DB *database, uint32_t queryId) : database_(database), queryId_(queryId) {}
  ~QueryHolder() { STV_DB_QueryClose(database_, queryId_); }
  QueryHolder(const QueryHolder &) = delete;
  QueryHolder &operator=(const QueryHolder &) = delete;

private:
  STV_DB *database_;
  uint32_t queryId_;
};

inline bool isValidTableType(int tableType) {
  return tableType >= 1 && tableType < BE_BOOK_TABLE_TYPE_END;
}

// The checks shared by the single-table operations: open book, known table type → 0 or
// the code (logged).
int checkOpenAndType(const BE_BOOK *book, int tableType);

// Writes the counters handed out in the current edit into "idcounter": 0 or the code.
int PendingCounters_Flush(BE_BOOK *book);

// The result of a walk over the objects of a query for callers to whom finding nothing is no
// failure: 0, or the code after a "here" line.
int walkResult(int rv);

// Reads the fields at fieldIndexes of each object of the query (NULL: every object) of a
// table type with one statement (STV_DB_QueryReadFields): for reports over many objects.
// fn gets a reused object holding only those fields. → 0, fn's non-zero value, or the code.
int readQueryFields(BE_BOOK *book, int tableType, const char *query, const int *fieldIndexes, uint32_t count,
                    STV_DB_FIELDS_FN fn, void *userData);

// "$id==%u" and the like: ids are unsigned 32-bit numbers.
std::string idQuery(const char *column, uint32_t id);
// The records owned by the record ownerId of table type ownerType.
std::string ownerQuery(int ownerType, uint32_t ownerId);

}  // namespace be_book_detail
