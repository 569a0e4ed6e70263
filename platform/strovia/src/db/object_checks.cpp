// The database check's look at each object, fed by a read made before the check.
#include "db/object_checks.h"

#include <strovia/db.h>
#include <velkano/error.h>

// Collects findings about objects while they are read, table by table, and hands them out later by
// table definition. A reader begins a table, passes its objects and ends it; only then do the
// findings enter found, under the table's id. The definitions listed at creation serve to start
// each table and to tell whether it still has the same columns when its findings are asked for.
const stv::ObjectFindings *STV_DB_OBJECT_CHECKS::find(const stv::TableDef &def) const {
  const auto at = found.find(def.id);
  if (at == found.end()) return nullptr;
  for (const stv::TableDef &read : tables) {
    if (read.id != def.id) continue;
    // Columns are compared by position, so one added, renamed, retyped or moved since the read
    // voids the findings.
    if (read.columns.size() != def.columns.size()) return nullptr;
    for (size_t i = 0; i < def.columns.size(); ++i)
      if (read.columns[i].type != def.columns[i].type || read.columns[i].name != def.columns[i].name) return nullptr;
    return &at->second;
  }
  return nullptr;
}

// Harmless with no table open. A table read twice keeps the later findings.
void STV_DB_OBJECT_CHECKS::finishTable() {
  if (current) found[currentId] = current->finish();
  current.reset();
  currentId = 0;
}

// The caller owns the result and releases it with STV_DB_ObjectChecks_Free, which also ends the
// findings that find returned.
STV_DB_OBJECT_CHECKS *STV_DB_ObjectChecks_new(STV_DB *db) {
  if (!db || stv::requireOpen(db) < 0) return nullptr;
  auto checks = std::make_unique<STV_DB_OBJECT_CHECKS>();
  if (stv::listTables(db->conn.get(), checks->tables) < 0) return nullptr;
  return checks.release();
}

void STV_DB_ObjectChecks_free(STV_DB_OBJECT_CHECKS *checks) { delete checks; }

// An unknown id still closes the previous table and leaves none open, so objects taken afterwards
// are ignored.
int STV_DB_ObjectChecks_BeginTable(STV_DB_OBJECT_CHECKS *checks, uint32_t tableId) {
  if (!checks) return VELK_ERROR_INVALID;
  checks->finishTable();
  for (const stv::TableDef &def : checks->tables)
    if (def.id == tableId) {
      checks->current = std::make_unique<stv::TableObjectCheck>(def);
      checks->currentId = tableId;
      return 0;
    }
  return VELK_ERROR_NOT_FOUND;
}

void STV_DB_ObjectChecks_Take(STV_DB_OBJECT_CHECKS *checks, const STV_OBJECT *object) {
  if (checks && checks->current && object) checks->current->take(object);
}

void STV_DB_ObjectChecks_EndTable(STV_DB_OBJECT_CHECKS *checks) {
  if (checks) checks->finishTable();
}
