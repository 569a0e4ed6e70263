// Opening databases for the commands, and the holders that close them.
#include "dbopen.h"

#include <utility>

#include <strovia/userdb.h>
#include <velkano/error.h>
#include <velkano/logger.h>

namespace stvtool {

DbHandle::~DbHandle() { release(); }

DbHandle::DbHandle(DbHandle &&other) noexcept
    : db_(std::exchange(other.db_, nullptr)), open_(std::exchange(other.open_, false)),
      status_(other.status_) {}

void DbHandle::release() {
  if (!db_) return;
  if (open_) STV_DB_Close(db_, STV_DB_FLAG_ABORT);
  STV_DB_free(db_);
  db_ = nullptr;
  open_ = false;
}

int DbHandle::close() { return closeWith(0); }

int DbHandle::closeDiscarding() { return closeWith(STV_DB_FLAG_ABORT); }

void DbHandle::closeIgnoringFailure() {
  int rv = close();
  if (rv < 0) VELK_LOG_ERROR(nullptr, "Error closing database (%d), ignoring", rv);
}

int DbHandle::closeForExitStatus() {
  int rv = close();
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error closing database (%d)", rv);
    return 3;
  }
  return 0;
}

int DbHandle::closeWith(uint32_t flags) {
  if (!db_ || !open_) return 0;
  open_ = false;
  return STV_DB_Close(db_, flags);
}

DbHandle dbFromUrl(const char *url) {
  STV_DB *db = nullptr;
  int rv = STV_DbFactory(url, &db);
  if (rv < 0 || !db) {
    if (rv >= 0) rv = VELK_ERROR_GENERIC;
    VELK_LOG_ERROR(nullptr, "ERROR: Unable to instantiate db (%d)", rv);
    return DbHandle::failed(rv);
  }
  return DbHandle(db);
}

namespace {

// Makes the handle an open one; on failure it is freed and an empty holder returned.
DbHandle openHandle(DbHandle handle, uint32_t flags) {
  int rv = STV_DB_Open(handle.get(), flags);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "ERROR: Unable to open db (%d)", rv);
    return DbHandle::failed(rv);
  }
  handle.setOpen();
  return handle;
}

int extendAsUserDb(STV_DB *db) {
  int rv = STV_UserDb_Extend(db);
  if (rv < 0) VELK_LOG_ERROR(nullptr, "ERROR: Unable to extend db as user db (%d)", rv);
  return rv;
}

int createEmptyDb(STV_DB *db) {
  int rv = STV_DB_Create(db, STV_DB_FLAG_READ | STV_DB_FLAG_WRITE);
  if (rv < 0) VELK_LOG_ERROR(nullptr, "ERROR: Unable to create db (%d)", rv);
  return rv;
}

}  // namespace

DbHandle openDb(const char *url, uint32_t flags) {
  DbHandle handle = dbFromUrl(url);
  if (!handle) return handle;
  return openHandle(std::move(handle), flags);
}

DbHandle createAndOpenDb(const char *url) {
  DbHandle handle = dbFromUrl(url);
  if (!handle) return handle;
  int rv = createEmptyDb(handle.get());
  if (rv < 0) return DbHandle::failed(rv);
  return openHandle(std::move(handle), kDbReadWrite);
}

DbHandle openUserDb(const char *url, uint32_t flags) {
  {
    // Opening for users would make any database a user database: look first.
    DbHandle plain = openDb(url, kDbRead);
    if (!plain) return plain;
    if (STV_UserDb_IsUserDb(plain.get()) != 1) {
      VELK_LOG_ERROR(nullptr, "ERROR: \"%s\" is no user database (create one with createuserdb)", url);
      return DbHandle::failed(VELK_ERROR_NOT_AVAILABLE);
    }
    plain.closeIgnoringFailure();
  }
  DbHandle handle = dbFromUrl(url);
  if (!handle) return handle;
  int rv = extendAsUserDb(handle.get());
  if (rv < 0) return DbHandle::failed(rv);
  return openHandle(std::move(handle), flags);
}

DbHandle createAndOpenUserDb(const char *url) {
  DbHandle handle = dbFromUrl(url);
  if (!handle) return handle;
  int rv = extendAsUserDb(handle.get());
  if (rv >= 0) rv = createEmptyDb(handle.get());
  if (rv < 0) return DbHandle::failed(rv);
  return openHandle(std::move(handle), kDbReadWrite);
}

EditScope::~EditScope() {
  if (active_) STV_DB_EndEdit(db_, STV_DB_FLAG_ABORT);
}

int EditScope::begin() {
  int rv = STV_DB_BeginEdit(db_, 0);
  active_ = rv >= 0;
  return rv;
}

int EditScope::commit() {
  int rv = STV_DB_EndEdit(db_, 0);
  if (rv >= 0) active_ = false;
  return rv;
}

int runInEdit(STV_DB *db, const std::function<int()> &work) {
  EditScope edit(db);
  int rv = edit.begin();
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error beginning editing database (%d)", rv);
    return rv;
  }
  rv = work();
  if (rv < 0) return rv;
  rv = edit.commit();
  if (rv < 0) VELK_LOG_ERROR(nullptr, "Error ending editing database (%d)", rv);
  return rv;
}

DbHandle openDbLogged(const char *url, uint32_t flags) {
  DbHandle db = openDb(url, flags);
  if (!db) VELK_LOG_ERROR(nullptr, "Error creating database (%d)", db.status());
  return db;
}

int runTableCommand(const char *url, uint32_t flags, const char *tableName,
                    const std::function<int(STV_DB *)> &work) {
  DbHandle db = openDbLogged(url, flags);
  if (!db) return 2;
  // The work has told the user why it failed.
  int rv = work(db.get());
  if (rv != 0) return rv;
  return db.closeForExitStatus();
}

TableScope::~TableScope() {
  if (open_) STV_DB_CloseTable(db_, id_, STV_DB_FLAG_ABORT);
}

int TableScope::open(const char *name, uint32_t flags) {
  int rv = STV_DB_OpenTable(db_, name, flags, &id_);
  open_ = rv >= 0;
  return rv;
}

int TableScope::close() {
  int rv = STV_DB_CloseTable(db_, id_, 0);
  if (rv >= 0) open_ = false;
  return rv;
}

int TableScope::closeForExitStatus() {
  int rv = close();
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error closing table (%d)", rv);
    return 3;
  }
  return 0;
}

}  // namespace stvtool
