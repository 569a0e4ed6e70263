// Objects: reading, adding, writing and deleting rows of open tables.
#include "db/db_internal.h"
#include "logdomain.h"
#include "object/object_internal.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <limits>

namespace stv {

namespace {

// Texts and blocks of the object are bound without a copy: every statement that binds
// them is stepped and reset (which clears its bindings) while the object lives.
int bindText(sqlite3_stmt *stmt, int slot, const std::string &text, sqlite3_destructor_type lifetime) {
  return sqlite3_bind_text(stmt, slot, text.data(), static_cast<int>(text.size()), lifetime);
}

// Binds one field for its column; VELK_ERROR_BAD_DATA when the field cannot be stored in that column.
int bindField(sqlite3_stmt *stmt, int slot, const Field &field, const ColumnDef &column) {
  switch (field.kind) {
  case Field::Unset:
    sqlite3_bind_null(stmt, slot);
    return 0;
  case Field::Int:
    if (column.type == STV_DataType_Binary)
      break;
    if (column.type == STV_DataType_Int)
      sqlite3_bind_int64(stmt, slot, field.i);
    else
      bindText(stmt, slot, std::to_string(field.i), SQLITE_TRANSIENT);
    return 0;
  case Field::Text:
  case Field::Blob:
    if (column.type == STV_DataType_Int) {
      int64_t value = 0;
      if (field.kind == Field::Blob || !parseInt64(field.bytes, value))
        break;
      sqlite3_bind_int64(stmt, slot, value);
      return 0;
    }
    if (column.type == STV_DataType_Binary) {
      // Sizes are advisory: a block above its column's declared size is stored whole.
      sqlite3_bind_blob(stmt, slot, field.bytes.data(), static_cast<int>(field.bytes.size()), SQLITE_STATIC);
      return 0;
    }
    bindText(stmt, slot, field.bytes, SQLITE_STATIC);
    return 0;
  }
  VELK_LOG_ERROR(STV_LOGDOMAIN, "Field does not fit column \"%s\" of type %d", column.name.c_str(), column.type);
  return VELK_ERROR_BAD_DATA;
}

// Binds the object's fields to slots first..first+columns-1; missing fields are NULL.
int bindFields(sqlite3_stmt *stmt, int first, const STV_OBJECT *object, const TableDef &def) {
  if (object->fields.size() > def.columns.size()) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Object has %zu fields, table \"%s\" %zu columns", object->fields.size(),
                   def.name.c_str(), def.columns.size());
    return VELK_ERROR_INVALID;
  }
  static const Field kUnset;
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const Field &field = i < object->fields.size() ? object->fields[i] : kUnset;
    int rc = bindField(stmt, first + static_cast<int>(i), field, def.columns[i]);
    if (rc < 0)
      return rc;
  }
  return 0;
}

// 1 when the object is stored, 0 when not, negative on failure.
int objectExists(sqlite3 *conn, OpenTable &table, int64_t oid) {
  sqlite3_bind_int64(table.exists.get(), 1, oid);
  int rc = sqlite3_step(table.exists.get());
  table.exists.reset();
  if (rc == SQLITE_ROW)
    return 1;
  if (rc == SQLITE_DONE)
    return 0;
  return sqliteError(conn, rc, "Looking up an object");
}

// Checks that an object to write or delete is stored; VELK_ERROR_NOT_FOUND when not.
int requireStored(STV_DB *db, OpenTable &table, uint32_t objectId) {
  int found = objectId ? objectExists(db->conn.get(), table, objectId) : 0;
  if (found == 0) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Object %u not in table \"%s\"", objectId, table.def.name.c_str());
    return VELK_ERROR_NOT_FOUND;
  }
  return found < 0 ? found : 0;
}

// 1 when the object is stored with every column as the object holds it, 0 when stored
// otherwise, VELK_ERROR_NOT_FOUND when not stored, another negative code on failure.
int storedUnchanged(STV_DB *db, OpenTable &table, const STV_OBJECT *object) {
  if (!object->objectId)
    return requireStored(db, table, 0);
  sqlite3_stmt *stmt = table.unchanged.get();
  int rc = bindFields(stmt, 1, object, table.def);
  if (rc < 0) {
    table.unchanged.reset();
    return rc;
  }
  sqlite3_bind_int64(stmt, static_cast<int>(table.def.columns.size()) + 1, object->objectId);
  int step = sqlite3_step(stmt);
  const bool same = step == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 1;
  table.unchanged.reset();
  if (step == SQLITE_DONE)
    return requireStored(db, table, object->objectId);
  if (step != SQLITE_ROW)
    return sqliteError(db->conn.get(), step, "Comparing an object");
  return same ? 1 : 0;
}

}  // namespace

void readField(sqlite3_stmt *stmt, int col, Field &field) {
  // One look-up of the column, then the value's own getters: each column getter looks the
  // column up again and checks the connection's state, which costs more than the copy.
  // The statement's connection is used by one thread, as every connection of a handle is.
  sqlite3_value *value = sqlite3_column_value(stmt, col);
  switch (sqlite3_value_type(value)) {
  case SQLITE_NULL:
    field.clear();
    break;
  case SQLITE_INTEGER:
    field.setInt(sqlite3_value_int64(value));
    break;
  case SQLITE_BLOB: {
    const void *data = sqlite3_value_blob(value);
    field.setBlob(data ? data : "", static_cast<size_t>(sqlite3_value_bytes(value)));
    break;
  }
  default: {
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    field.setText(text ? text : "", static_cast<size_t>(sqlite3_value_bytes(value)));
    break;
  }
  }
}

STV_OBJECT *objectFromRow(sqlite3_stmt *stmt, int firstColumn, uint32_t tableId, size_t fieldCount,
                          uint32_t objectId) {
  STV_OBJECT *read = STV_Object_new(tableId, objectId, static_cast<int>(fieldCount));
  for (size_t i = 0; i < fieldCount; ++i)
    readField(stmt, static_cast<int>(i) + firstColumn, read->fields[i]);
  return read;
}

}  // namespace stv

using namespace stv;

int STV_DB_ReadObject(STV_DB *db, uint32_t tableId, uint32_t objectId, STV_OBJECT **object) {
  if (!db || !object)
    return VELK_ERROR_INVALID;
  *object = nullptr;
  OpenTable *table = nullptr;
  int rc = usableTable(db, tableId, TableUse::Read, table);
  if (rc == 0)
    rc = useReadSnapshot(db);
  if (rc < 0)
    return rc;
  if (STV_OBJECT *ahead = takeReadAhead(db, tableId, objectId)) {
    *object = ahead;
    return 0;
  }
  sqlite3_stmt *stmt = table->select.get();
  sqlite3_bind_int64(stmt, 1, objectId);
  rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    int code = rc == SQLITE_DONE ? VELK_ERROR_NOT_FOUND : sqliteError(db->conn.get(), rc, "Reading an object");
    table->select.reset();
    return code;
  }
  *object = objectFromRow(stmt, 1, tableId, table->def.columns.size(), objectId);
  table->select.reset();
  return 0;
}

int STV_DB_AddObject(STV_DB *db, uint32_t tableId, STV_OBJECT *object) {
  if (!db || !object)
    return VELK_ERROR_INVALID;
  OpenTable *table = nullptr;
  int rc = usableTable(db, tableId, TableUse::Change, table);
  if (rc < 0)
    return rc;
  sqlite3 *conn = db->conn.get();
  sqlite3_stmt *stmt = table->insert.get();
  if (object->objectId)
    sqlite3_bind_int64(stmt, 1, object->objectId);
  else
    sqlite3_bind_null(stmt, 1);
  rc = bindFields(stmt, 2, object, table->def);
  if (rc == 0) {
    int step = sqlite3_step(stmt);
    if (step == SQLITE_CONSTRAINT_PRIMARYKEY) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Object id %u already used in table \"%s\"", object->objectId,
                     table->def.name.c_str());
      rc = VELK_ERROR_FOUND;
    } else if (step != SQLITE_DONE) {
      rc = sqliteError(conn, step, "Adding an object");
    }
  }
  table->insert.reset();
  if (rc < 0)
    return rc;
  int64_t oid = sqlite3_last_insert_rowid(conn);
  if (oid <= 0 || oid > std::numeric_limits<uint32_t>::max()) {
    // Object ids are 32 bits wide; the caller must not see an id it cannot hold.
    VELK_LOG_ERROR(STV_LOGDOMAIN, "No object id left in table \"%s\"", table->def.name.c_str());
    sqlite3_bind_int64(table->remove.get(), 1, oid);
    stepDone(conn, table->remove, "Adding an object");
    return VELK_ERROR_INVALID;
  }
  rc = journalAddition(db, tableId, oid);
  if (rc < 0)
    return rc;
  ++db->edit.additions;
  object->objectId = static_cast<uint32_t>(oid);
  object->tableId = tableId;
  return 0;
}

int STV_DB_WriteObject(STV_DB *db, STV_OBJECT *object) {
  if (!db || !object)
    return VELK_ERROR_INVALID;
  OpenTable *table = nullptr;
  int rc = usableTable(db, object->tableId, TableUse::Change, table);
  if (rc < 0)
    return rc;
  if (table->def.columns.empty())
    return requireStored(db, *table, object->objectId);
  // A write that changes no column is no change: nothing is written or journalled.
  rc = storedUnchanged(db, *table, object);
  if (rc != 0)
    return rc < 0 ? rc : 0;
  sqlite3_stmt *stmt = table->update.get();
  rc = bindFields(stmt, 1, object, table->def);
  if (rc < 0) {
    table->update.reset();
    return rc;
  }
  rc = journalChange(db, *table, object->objectId, false);
  if (rc < 0) {
    table->update.reset();
    return rc;
  }
  sqlite3_bind_int64(stmt, static_cast<int>(table->def.columns.size()) + 1, object->objectId);
  rc = stepDone(db->conn.get(), table->update, "Writing an object");
  if (rc == 0)
    ++db->edit.modifications;
  return rc;
}

int STV_DB_DeleteObject(STV_DB *db, uint32_t tableId, uint32_t objectId) {
  if (!db)
    return VELK_ERROR_INVALID;
  OpenTable *table = nullptr;
  int rc = usableTable(db, tableId, TableUse::Change, table);
  if (rc < 0)
    return rc;
  rc = requireStored(db, *table, objectId);
  if (rc == 0)
    rc = journalChange(db, *table, objectId, true);
  if (rc < 0)
    return rc;
  sqlite3_bind_int64(table->remove.get(), 1, objectId);
  rc = stepDone(db->conn.get(), table->remove, "Deleting an object");
  if (rc == 0)
    ++db->edit.deletions;
  return rc;
}
