// One stored form per value: signed members in their signed form.
#include "engine/lib/book/be_book_storedforms_p.h"

#include <cstdint>
#include <string>
#include <vector>

#include <strovia/column.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/object.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_edit_guard.h"
#include "engine/lib/book/be_book_split_facts_p.h"
#include "engine/lib/book/be_book_tabletypes_p.h"
#include "recgen_forms.h"

namespace {

// A stored field to rewrite: the object and the index of its field.
struct UnsignedForm {
  // This is the id the database gave the table, from BE_Book_GetTableId, not the book's table type
  // number.
  uint32_t tableId;
  uint32_t objectId;
  // Position of the column in the table's own column list, counted from 0, whatever the column's
  // type.
  int field;
};

// The fields of the table's signed columns that hold the unsigned form → appended to found.
int findUnsignedForms(BE_BOOK *book, int tableType, std::vector<UnsignedForm> &found) {
  STV_DB *db = BE_Book_GetDataBase(book);
  const uint32_t tableId = BE_Book_GetTableId(book, tableType);
  stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
  int index = 0;
  for (const STV_COLUMN *c = columns ? STV_Column_List_First(columns.get()) : nullptr; c;
       c = STV_Column_List_Next(c), index++) {
    const RecGen_IntColumn *known =
        STV_Column_GetType(c) == STV_DataType_Int ? BE_Book_IntColumn(tableType, STV_Column_GetName(c)) : nullptr;
    if (!known || !known->isSigned) continue;
    // 2147483647 is the largest signed 32-bit value, so a larger number in a signed column is the
    // unsigned form. Numbers already stored as negatives do not match.
    const std::string query = std::string("$") + STV_Column_GetName(c) + ">2147483647";
    const int rv = be_book_detail::forEachQueryObject(book, tableType, 0, query.c_str(), [&](STV_OBJECT *object) {
      // Only the place is noted here; writing waits until the walks are over. An object with two
      // such columns gets two entries.
      found.push_back({tableId, STV_Object_GetObjectId(object), index});
      return 0;
    });
    if (rv < 0) return rv;
  }
  return 0;
}

// The object is read afresh for each entry, so a second entry for the same object starts from the
// first one's result and does not undo it.
int rewrite(STV_DB *db, const UnsignedForm &form) {
  STV_OBJECT *raw = nullptr;
  int rv = STV_DB_ReadObject(db, form.tableId, form.objectId, &raw);
  stv::ObjectPtr object(raw);
  if (rv < 0) return rv;
  int64_t value = 0;
  rv = STV_Object_GetFieldInt64(object.get(), form.field, &value);
  if (rv < 0) return rv;
  // The low 32 bits are taken again as a signed number: 4294967295 becomes -1, and 2147483648
  // becomes -2147483648.
  rv = STV_Object_SetFieldInt64(object.get(), form.field, static_cast<int32_t>(static_cast<uint32_t>(value)));
  return rv < 0 ? rv : STV_DB_WriteObject(db, object.get());
}

}  // namespace

int BE_Book_MendSignedForms(BE_BOOK *book) {
  std::vector<UnsignedForm> found;
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++) {
    // Table id 0 means the book has no such table open.
    if (BE_Book_GetTableId(book, *type) == 0) continue;
    if (const int rv = findUnsignedForms(book, *type, found); rv < 0) return rv;
  }
  if (found.empty()) return 0;
  VELK_LOG_NOTICE(BE_LOGDOMAIN, "%d stored numbers of signed members get their signed form",
                  static_cast<int>(found.size()));
  be::EditGuard edit(book, 1);
  if (const int rv = edit.begin(); rv < 0) return rv;
  for (const UnsignedForm &form : found)
    if (const int rv = rewrite(BE_Book_GetDataBase(book), form); rv < 0) return edit.fail(rv);
  const int rv = edit.finish();
  // Counts fields, so an object with two rewritten columns counts twice.
  return rv < 0 ? rv : static_cast<int>(found.size());
}
