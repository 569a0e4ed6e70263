// Opening every table of a book: tables a newer program added are created and fields a
// newer program appended are added, all in one edit; a book of a newer release, or one whose
// stored fields differ from the record types', is refused.
#include "engine/lib/book/be_book_open.h"

#include <strings.h>

#include <string>
#include <vector>

#include <strovia/column.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/sharing.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_edit_guard.h"
#include "engine/lib/book/be_book_storedforms_p.h"
#include "engine/lib/book/be_book_tabletypes_p.h"

namespace {

// A table whose stored columns are the first of its record type's: the rest are appended.
struct ShortTable {
  int tableType;
  stv::ColumnListPtr appended;
};

// What the tables of the book lack: tables to create and fields to append.
struct Missing {
  std::vector<int> tables;
  std::vector<ShortTable> fields;
  bool empty() const { return tables.empty() && fields.empty(); }
};

// Compares the stored columns of an open table with its record type's. → 0 when they are the
// same, 1 with short.appended set when the stored ones are the first of them (a book made
// before a release appended fields), VELK_ERROR_BAD_DATA (logged in words) for a book of a
// newer release (more fields) or stored fields that differ.
int compareFields(BE_BOOK *book, int tableType, ShortTable &shortTable) {
  const BE_BOOK_TABLEINFO *info = BE_Book_TableInfo(tableType);
  if (info->columnList == nullptr) return 0;
  stv::ColumnListPtr stored(STV_DB_GetColumnList(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, tableType)));
  stv::ColumnListPtr ours(info->columnList());
  if (!stored || !ours) return VELK_ERROR_GENERIC;
  const STV_COLUMN *s = STV_Column_List_First(stored.get());
  const STV_COLUMN *o = STV_Column_List_First(ours.get());
  int position = 0;
  for (; s && o; s = STV_Column_List_Next(s), o = STV_Column_List_Next(o), position++) {
    const char *storedName = STV_Column_GetName(s);
    if (STV_Column_GetType(s) == STV_Column_GetType(o) && storedName &&
        strcasecmp(storedName, STV_Column_GetName(o)) == 0)
      continue;
    VELK_LOG_ERROR(BE_LOGDOMAIN,
                   "The book is damaged: field %d of table \"%s\" is stored as \"%s\", this release keeps \"%s\" "
                   "there",
                   position, info->tableName, storedName ? storedName : "", STV_Column_GetName(o));
    STV_NoteFault(STV_FAULT_DAMAGED);
    return VELK_ERROR_BAD_DATA;
  }
  if (s) {
    VELK_LOG_ERROR(BE_LOGDOMAIN,
                   "The book was made by a newer release of the program: table \"%s\" stores %d fields, this "
                   "release knows %d. It is not opened.",
                   info->tableName, STV_Column_List_GetCount(stored.get()), position);
    STV_NoteFault(STV_FAULT_NEWER);
    return VELK_ERROR_BAD_DATA;
  }
  if (!o) return 0;
  shortTable.tableType = tableType;
  shortTable.appended.reset(STV_Column_List_new());
  for (; o; o = STV_Column_List_Next(o))
    STV_Column_List_Add(STV_Column_dup(o), shortTable.appended.get());
  return 1;
}

// Creates the missing tables and appends the missing fields in one edit → 0 or the failing
// code (the edit discarded).
int addMissing(BE_BOOK *book, const Missing &missing, uint32_t flags) {
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to begin edit for the missing tables (%d)", rv);
    return rv;
  }
  for (int tableType : missing.tables) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Table %d does not exist, creating", tableType);
    rv = BE_Book_CreateTable(book, tableType, flags);
    if (rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to create table type %d (%d)", tableType, rv);
      return edit.fail(rv);
    }
  }
  for (const ShortTable &t : missing.fields) {
    const char *name = BE_Book_TableInfo(t.tableType)->tableName;
    VELK_LOG_NOTICE(BE_LOGDOMAIN, "Table \"%s\" gets %d fields of this release", name,
                    STV_Column_List_GetCount(t.appended.get()));
    uint32_t tableId = 0;
    rv = STV_DB_OpenTable(BE_Book_GetDataBase(book), name, flags, &tableId);
    if (rv >= 0) rv = STV_DB_CloseTable(BE_Book_GetDataBase(book), tableId, 0);
    if (rv >= 0) rv = STV_DB_AppendColumns(BE_Book_GetDataBase(book), tableId, t.appended.get());
    if (rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to add the fields of table \"%s\" (%d)", name, rv);
      return edit.fail(rv);
    }
  }
  rv = edit.finish();
  if (rv < 0) VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to end edit for the missing tables (%d)", rv);
  return rv;
}

// Numbers stored in another form than the writers give them get the writers' form, so that
// an edit compares and stores one form → 0 or negative.
int mendForms(BE_BOOK *book) {
  const int rv = BE_Book_MendSignedForms(book);
  if (rv < 0) VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to give stored numbers their one form (%d)", rv);
  return rv < 0 ? rv : 0;
}

}  // namespace

int BE_Book_OpenTables(BE_BOOK *book, uint32_t flags) {
  const bool readOnly = (flags & BE_BOOK_FLAGS_READWRITE) != BE_BOOK_FLAGS_READWRITE;
  Missing missing;
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++) {
    int rv = BE_Book_OpenTable(book, *type, flags);
    if (rv == VELK_ERROR_NOT_FOUND && !readOnly) {
      missing.tables.push_back(*type);
      continue;
    }
    if (rv == VELK_ERROR_NOT_FOUND) {
      // A table a later release added, which this older book lacks: it reads as empty.
      VELK_LOG_INFO(BE_LOGDOMAIN, "The book has no table \"%s\" yet (made by a later release); it reads as empty",
                    BE_Book_TableInfo(*type)->tableName);
      continue;
    }
    if (rv < 0) {
      // A table the catalogue holds that does not open is damage, never made anew.
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to open table \"%s\" (%d)%s", BE_Book_TableInfo(*type)->tableName, rv,
                     readOnly ? ", ignoring." : "");
      if (readOnly) continue;
      return rv;
    }
    ShortTable shortTable{};
    rv = compareFields(book, *type, shortTable);
    if (rv < 0) return rv;
    if (rv > 0 && !readOnly) {
      BE_Book_CloseTable(book, *type, 0);
      missing.fields.push_back(std::move(shortTable));
    }
  }
  if (missing.empty()) return readOnly ? 0 : mendForms(book);
  if (const int rv = addMissing(book, missing, flags); rv < 0) return rv;
  std::vector<int> reopened = missing.tables;
  for (const ShortTable &t : missing.fields) reopened.push_back(t.tableType);
  for (int tableType : reopened) {
    if (const int rv = BE_Book_OpenTable(book, tableType, flags); rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to open table type %d (%d)", tableType, rv);
      return rv;
    }
  }
  return mendForms(book);
}

int BE_Book_LacksTable(BE_BOOK *book, int tableType) {
  const char *name = BE_Book_GetTableName(book, tableType);
  velk::StringListPtr names(VELK_StringList_new());
  if (name == nullptr || STV_DB_GetTableNameList(BE_Book_GetDataBase(book), names.get()) < 0) return 0;
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(names.get()); e; e = VELK_StringListEntry_Next(e))
    if (strcasecmp(VELK_StringListEntry_Data(e), name) == 0) return 0;
  return 1;
}

int BE_Book_DescribeOlderLayout(BE_BOOK *book, VELK_BUFFER *report) {
  int lines = 0;
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++) {
    const char *name = BE_Book_TableInfo(*type)->tableName;
    if (BE_Book_GetTableId(book, *type) == 0) {
      if (!BE_Book_LacksTable(book, *type)) continue;
      VELK_Buffer_AppendArgs(report, "  NOTE: table \"%s\" is not in the book yet: it reads as empty\n", name);
      lines++;
      continue;
    }
    ShortTable shortTable{};
    if (compareFields(book, *type, shortTable) <= 0) continue;
    std::string fields;
    for (const STV_COLUMN *c = STV_Column_List_First(shortTable.appended.get()); c; c = STV_Column_List_Next(c))
      fields += std::string(fields.empty() ? "\"" : ", \"") + STV_Column_GetName(c) + "\"";
    VELK_Buffer_AppendArgs(report, "  NOTE: table \"%s\" lacks the fields %s: they read as empty\n", name,
                           fields.c_str());
    lines++;
  }
  if (lines > 0)
    VELK_Buffer_AppendString(report,
                             "The book has the layout of an older release: the next opening for writing adds what it "
                             "lacks (nothing else changes)\n");
  return lines;
}
