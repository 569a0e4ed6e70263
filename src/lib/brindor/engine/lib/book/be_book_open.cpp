// Opening every table of a book, creating the missing ones in one edit.
#include "engine/lib/book/be_book_open.h"

#include <vector>

#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_edit_guard.h"

namespace {

// Creates the missing tables in one edit → 0 or the failing code (the edit discarded).
int createTables(BE_BOOK *book, const std::vector<int> &missing, uint32_t flags) {
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to begin edit for the missing tables (%d)", rv);
    return rv;
  }
  for (int tableType : missing) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Table %d does not exist, creating", tableType);
    rv = BE_Book_CreateTable(book, tableType, flags);
    if (rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to create table type %d (%d)", tableType, rv);
      return edit.fail(rv);
    }
  }
  rv = edit.finish();
  if (rv < 0) VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to end edit for the missing tables (%d)", rv);
  return rv;
}

}  // namespace

int BE_Book_OpenTables(BE_BOOK *book, uint32_t flags) {
  const bool readOnly = (flags & BE_BOOK_FLAGS_READWRITE) != BE_BOOK_FLAGS_READWRITE;
  std::vector<int> missing;
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++) {
    const int rv = BE_Book_OpenTable(book, *type, flags);
    if (rv >= 0) continue;
    if (readOnly)
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to open table %d (%d), ignoring.", *type, rv);
    else
      missing.push_back(*type);
  }
  if (missing.empty()) return 0;
  if (const int rv = createTables(book, missing, flags); rv < 0) return rv;
  for (int tableType : missing) {
    if (const int rv = BE_Book_OpenTable(book, tableType, flags); rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to open table type %d (%d)", tableType, rv);
      return rv;
    }
  }
  return 0;
}
