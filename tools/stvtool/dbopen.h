#pragma once
// Database handles of the commands: the four ways to turn a URL into an open handle, and
// holders that close a database, an edit or a table with the discard flag unless the
// command finished it on purpose.
#include <cstdint>
#include <functional>

#include <strovia/db.h>

namespace stvtool {

// Read access and read-write access.
inline constexpr uint32_t kDbRead = STV_DB_FLAG_READ;
inline constexpr uint32_t kDbReadWrite = STV_DB_FLAG_READ | STV_DB_FLAG_WRITE;

// Owns a database handle. A handle still open when the holder dies is closed with the
// discard flag; the handle is freed in every case.
class DbHandle {
public:
  DbHandle() = default;
  explicit DbHandle(STV_DB *db) : db_(db) {}
  // An empty holder that remembers the library's status of the failed attempt.
  static DbHandle failed(int status) {
    DbHandle handle;
    handle.status_ = status;
    return handle;
  }
  ~DbHandle();
  DbHandle(DbHandle &&other) noexcept;
  DbHandle &operator=(DbHandle &&other) = delete;
  DbHandle(const DbHandle &) = delete;
  DbHandle &operator=(const DbHandle &) = delete;

  STV_DB *get() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }
  // Status of the failed attempt that left this holder empty.
  int status() const { return status_; }

  // Closes keeping the changes → the library's status. The handle counts as closed
  // afterwards either way, so a failed close is not repeated.
  int close();
  // Closes with the discard flag, for a command that only read → the library's status.
  int closeDiscarding();
  // Closes keeping the changes; a failure is only logged, the work being done already.
  void closeIgnoringFailure();
  // Closes keeping the changes → the exit status: 0, or 3 (logged) when closing failed.
  int closeForExitStatus();
  // Records that the handle was opened, so that the holder closes it.
  void setOpen() { open_ = db_ != nullptr; }

private:
  int closeWith(uint32_t flags);
  void release();
  STV_DB *db_ = nullptr;
  bool open_ = false;
  int status_ = 0;
};

// An unopened handle for url (log on failure).
DbHandle dbFromUrl(const char *url);
// factory, open.
DbHandle openDb(const char *url, uint32_t flags);
// openDb, logging "Error creating database" with the status when it fails.
DbHandle openDbLogged(const char *url, uint32_t flags);
// factory, create, open read-write.
DbHandle createAndOpenDb(const char *url);
// factory, user-database extension, open.
DbHandle openUserDb(const char *url, uint32_t flags);
// factory, user-database extension, create, open read-write.
DbHandle createAndOpenUserDb(const char *url);

// One edit of a database: ended with the discard flag unless committed.
class EditScope {
public:
  explicit EditScope(STV_DB *db) : db_(db) {}
  ~EditScope();
  EditScope(const EditScope &) = delete;
  EditScope &operator=(const EditScope &) = delete;
  int begin();
  // Ends the edit keeping the changes; a failed end is followed by a discarding one.
  int commit();

private:
  STV_DB *db_;
  bool active_ = false;
};

// Runs work inside one edit of db, kept when work succeeds and discarded otherwise. A
// failure to begin or to end the edit is logged → 0 or the failing status.
int runInEdit(STV_DB *db, const std::function<int()> &work);

// Opens the database at url with flags and runs work, a command on the table tableName
// that returns an exit status → that status when not 0, 2 when the database cannot be
// opened, 3 when it cannot be closed, else 0.
int runTableCommand(const char *url, uint32_t flags, const char *tableName,
                    const std::function<int(STV_DB *)> &work);

// One open table: closed with the discard flag unless closed on purpose.
class TableScope {
public:
  explicit TableScope(STV_DB *db) : db_(db) {}
  ~TableScope();
  TableScope(const TableScope &) = delete;
  TableScope &operator=(const TableScope &) = delete;
  int open(const char *name, uint32_t flags);
  uint32_t id() const { return id_; }
  // Closes with flag 0; after a failure the table stays open for the discarding close.
  int close();
  // Closes as close() does, as a command's last step → exit status 0, or 3 after logging
  // the failure.
  int closeForExitStatus();
  // Records that the handle was opened, so that the holder closes it.
  void setOpen() { open_ = db_ != nullptr; }

private:
  STV_DB *db_;
  uint32_t id_ = 0;
  bool open_ = false;
};

}  // namespace stvtool
