// Database handles: the URL factory, references, creating, opening and closing.
#include "db/db_internal.h"
#include <strovia/sharing.h>
#include "logdomain.h"
#include "query/query_sql.h"

#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/regular_file.h>

#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stv {

namespace {

const char kFileScheme[] = "file://";
const char kDirScheme[] = "dir://";

bool startsWith(const std::string &text, const char *prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// SQLite must take the path as a plain file name, never as an SQLite URI.
std::string plainPath(const std::string &path) { return path[0] == '/' ? path : "./" + path; }

bool fileExists(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool isFolder(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folders a creation made, removed again (innermost first, only while empty) unless it
// succeeded: a failed creation leaves nothing behind.
class MadeFolders {
public:
  MadeFolders() = default;
  MadeFolders(const MadeFolders &) = delete;
  MadeFolders &operator=(const MadeFolders &) = delete;
  ~MadeFolders() {
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
      ::rmdir(it->c_str());
  }
  void add(const std::string &folder) { folders_.push_back(folder); }
  void keep() { folders_.clear(); }

private:
  std::vector<std::string> folders_;
};

// Creates the folder and its missing parents, owner-only; those it made go to made.
int makeFolder(const std::string &folder, MadeFolders &made) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (!part.empty()) {
      if (::mkdir(part.c_str(), 0700) == 0) {
        made.add(part);
      } else if (errno != EEXIST) {
        VELK_LOG_ERROR(STV_LOGDOMAIN, "Cannot create folder \"%s\": %s", part.c_str(), std::strerror(errno));
        return VELK_ERROR_IO;
      }
    }
    if (slash == std::string::npos)
      return 0;
  }
}

int applyConnectionSettings(STV_DB *db, sqlite3 *conn) {
  sqlite3_extended_result_codes(conn, 1);
  sqlite3_busy_timeout(conn, db->busyTimeoutMs);
  int rc = exec(conn, "PRAGMA synchronous=FULL");
  if (rc == 0 && db->cacheBytes > 0)
    rc = exec(conn, "PRAGMA cache_size=-" + std::to_string(db->cacheBytes / 1024 + 1));
  if (rc == 0 && registerSqlFunctions(conn) < 0)
    rc = VELK_ERROR_GENERIC;
  return rc;
}

void forgetOpenState(STV_DB *db) {
  endReadSnapshot(db);
  db->readHolds = 0;
  db->queries.clear();
  db->tables.clear();
  db->journalInsert = Statement();
  db->catalogue = CatalogueReads();
  db->edit = EditState();
  db->ownSessions.clear();
  db->fileDevice = 0;
  db->fileInode = 0;
  db->seen = BookState();
  db->replaced = false;
  db->walMode = false;
  dropReadConnections(db);
  db->conn.reset();
  dropPresence(db);
  dropImportMark(db);
}

// The folder of the database file.
std::string folderOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// False when the file or its folder cannot be written: SQLite could then make neither its
// side files nor any change.
bool writableInPlace(const std::string &path) {
  return ::access(path.c_str(), W_OK) == 0 && ::access(folderOf(path).c_str(), W_OK) == 0;
}

// An SQLite URI for the file opened as immutable (no side files, no locks): every byte
// outside the unreserved set is percent-encoded, so the path cannot add URI parameters.
std::string immutableUri(const std::string &path) {
  std::string absolute = path;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof(cwd)))
      absolute = std::string(cwd) + "/" + path;
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : absolute) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

// A database file that exists must be a regular file: SQLite would wait for ever on a pipe
// and read a device or folder as data. → 0 (also when there is no file yet) or
// VELK_ERROR_INVALID, logged.
int requireRegularFile(const std::string &path) {
  const int fd = VELK_RegularFile_Open(path.c_str(), O_RDONLY, 0);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  if (errno != EINVAL)
    return 0;
  VELK_LOG_ERROR(STV_LOGDOMAIN, "Cannot open the database \"%s\": it is no regular file (a pipe, device or folder)",
                 path.c_str());
  return VELK_ERROR_INVALID;
}

// Whether the connection's database keeps a write-ahead log (every book this library made).
bool keepsWriteAheadLog(sqlite3 *conn) {
  Statement stmt = prepare(conn, "PRAGMA journal_mode");
  if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW)
    return false;
  const unsigned char *mode = sqlite3_column_text(stmt.get(), 0);
  return mode && std::strcmp(reinterpret_cast<const char *>(mode), "wal") == 0;
}

}  // namespace

bool otherFileAtPath(const STV_DB *db) {
  if (db->fileDevice == 0 && db->fileInode == 0)
    return false;
  struct stat now {};
  if (stat(db->path.c_str(), &now) != 0)
    return errno == ENOENT || errno == ENOTDIR;
  return static_cast<uint64_t>(now.st_dev) != db->fileDevice || static_cast<uint64_t>(now.st_ino) != db->fileInode;
}

int openConnection(STV_DB *db, bool readOnly, bool create, Connection &conn) {
  if (int rc = requireRegularFile(db->path); rc < 0)
    return rc;
  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  if (create)
    flags |= SQLITE_OPEN_CREATE;
  std::string name = plainPath(db->path);
  // A database on read-only storage is read as immutable: a plain read-only opening would
  // need to make the side files of its journal and fail.
  if (readOnly && !create && !writableInPlace(db->path)) {
    name = immutableUri(db->path);
    flags |= SQLITE_OPEN_URI;
  }
  sqlite3 *raw = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  conn.reset(raw);
  if (rc != SQLITE_OK) {
    int code = sqliteError(raw, rc, "Opening the database");
    conn.reset();
    return code;
  }
  rc = applyConnectionSettings(db, conn.get());
  if (rc < 0)
    conn.reset();
  return rc;
}

int requireSameFile(STV_DB *db) {
  if (!db->replaced && !otherFileAtPath(db))
    return 0;
  VELK_LOG_ERROR(STV_LOGDOMAIN, "The database file \"%s\" was replaced or removed since it was opened: nothing is written",
                 db->path.c_str());
  noteFault(STV_FAULT_REPLACED);
  return VELK_ERROR_NOT_AVAILABLE;
}

int requireOpen(const STV_DB *db) {
  if (!db->conn) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Database not open");
    return VELK_ERROR_NOT_OPEN;
  }
  return 0;
}

int requireOpenArgs(const STV_DB *db, bool argsGiven) {
  if (!db || !argsGiven)
    return VELK_ERROR_INVALID;
  return requireOpen(db);
}

int requireWritable(const STV_DB *db) {
  int rc = requireOpen(db);
  if (rc == 0 && db->readOnly) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Database is open for reading only");
    rc = VELK_ERROR_INVALID;
  }
  return rc;
}

int requireEdit(const STV_DB *db) {
  int rc = requireWritable(db);
  if (rc == 0 && !db->edit.active) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Not in edit mode");
    rc = VELK_ERROR_INVALID;
  }
  return rc;
}

int requireWritableOutsideEdit(const STV_DB *db, const char *insideEdit) {
  if (!db)
    return VELK_ERROR_INVALID;
  int rc = requireWritable(db);
  if (rc == 0 && db->edit.active) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "%s", insideEdit);
    rc = VELK_ERROR_INVALID;
  }
  return rc;
}

}  // namespace stv

using namespace stv;

int STV_DbFactory(const char *url, STV_DB **db) {
  if (!url || !db)
    return VELK_ERROR_INVALID;
  *db = nullptr;
  std::string text(url);
  auto handle = std::make_unique<STV_DB>();
  handle->url = text;
  if (startsWith(text, kFileScheme)) {
    handle->path = text.substr(std::strlen(kFileScheme));
  } else if (startsWith(text, kDirScheme)) {
    handle->folder = text.substr(std::strlen(kDirScheme));
    while (handle->folder.size() > 1 && handle->folder.back() == '/')
      handle->folder.pop_back();
    if (!handle->folder.empty())
      handle->path = handle->folder + "/" STV_DB_DIR_FILENAME;
  } else if (text.find("://") != std::string::npos) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "No database back end for URL \"%s\"", url);
    return VELK_ERROR_NOT_SUPPORTED;
  } else {
    // A bare path is the most common slip: say which forms a URL takes.
    VELK_LOG_ERROR(STV_LOGDOMAIN,
                   "Invalid database URL \"%s\": a book is named dir:///path/to/folder or file:///path/to/file.db",
                   url);
    return VELK_ERROR_INVALID;
  }
  if (handle->path.empty() || handle->path.find('\0') != std::string::npos) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Invalid database URL \"%s\"", url);
    return VELK_ERROR_INVALID;
  }
  *db = handle.release();
  return 0;
}

void STV_DB_Attach(STV_DB *db) {
  VELK_ASSERT(db);
  VELK_ASSERT(db->refCount > 0);
  ++db->refCount;
}

void STV_DB_free(STV_DB *db) {
  if (!db)
    return;
  VELK_ASSERT(db->refCount > 0);
  if (--db->refCount > 0)
    return;
  if (db->conn)
    STV_DB_Close(db, STV_DB_FLAG_ABORT);
  delete db;
}

int STV_DB_IsOpen(const STV_DB *db) { return db && db->conn ? 1 : 0; }

namespace {

// The first check of creating and opening: VELK_ERROR_INVALID for NULL, VELK_ERROR_FOUND
// (logged) when db is open already, else 0.
int requireClosed(const STV_DB *db) {
  if (!db)
    return VELK_ERROR_INVALID;
  if (db->conn) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Database already open");
    return VELK_ERROR_FOUND;
  }
  return 0;
}

}  // namespace

int STV_DB_Create(STV_DB *db, uint32_t flags) {
  int closedRc = requireClosed(db);
  if (closedRc < 0)
    return closedRc;
  MadeFolders made;
  if (!db->folder.empty()) {
    int rc = makeFolder(db->folder, made);
    if (rc < 0)
      return rc;
  }
  // The file is made here, exclusively and owner-only; SQLite's side files follow its mode.
  int fd = ::open(db->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == EEXIST) {
      VELK_LOG_ERROR(STV_LOGDOMAIN, "Database \"%s\" already exists", db->path.c_str());
      return VELK_ERROR_FOUND;
    }
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Cannot create \"%s\": %s", db->path.c_str(), std::strerror(errno));
    return VELK_ERROR_IO;
  }
  ::close(fd);

  Connection conn;
  int rc = openConnection(db, false, false, conn);
  if (rc == 0)
    rc = exec(conn.get(), "PRAGMA journal_mode=WAL");
  if (rc == 0)
    rc = runInTransaction(conn.get(), [&] {
      int made = createSchema(conn.get(), db->userDb);
      return made < 0 ? made : giveIdentity(conn.get());
    });
  conn.reset();
  if (rc < 0) {
    ::unlink(db->path.c_str());
    ::unlink((db->path + "-wal").c_str());
    ::unlink((db->path + "-shm").c_str());
  } else {
    made.keep();
  }
  return rc;
}

namespace {

// The catalogue format this release reads and writes.
constexpr int64_t kCatalogueFormat = 1;

// Whether the file is a database this release can open: its catalogue of our format (a
// newer one is refused in words), and for writing, catalogue and file agreeing on every
// stored table. A table the catalogue lacks while the file holds its data, or the reverse,
// is damage: making the table anew would hide the stored data, so nothing opens for writing.
int checkCatalogue(sqlite3 *conn, const std::string &path, bool readOnly) {
  const int64_t format =
      queryInt(conn, "SELECT CAST(value AS INTEGER) FROM stv_meta WHERE key='format' AND value GLOB '[0-9]*'", 0);
  if (format > kCatalogueFormat) {
    VELK_LOG_ERROR(STV_LOGDOMAIN,
                   "\"%s\" was made by a newer release of the program (format %lld); this release reads format "
                   "%lld and cannot open it",
                   path.c_str(), static_cast<long long>(format), static_cast<long long>(kCatalogueFormat));
    noteFault(STV_FAULT_NEWER);
    return VELK_ERROR_BAD_DATA;
  }
  if (format != kCatalogueFormat ||
      queryInt(conn, "SELECT count(*) FROM stv_meta WHERE key='format' AND value='1'", 0) != 1) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "\"%s\" is no database of this library", path.c_str());
    return VELK_ERROR_BAD_DATA;
  }
  if (readOnly)
    return 0;
  const std::vector<std::string> mismatches = catalogueMismatches(conn);
  if (mismatches.empty())
    return 0;
  for (const std::string &mismatch : mismatches)
    VELK_LOG_ERROR(STV_LOGDOMAIN, "\"%s\" is damaged: %s", path.c_str(), mismatch.c_str());
  VELK_LOG_ERROR(STV_LOGDOMAIN, "\"%s\" is not opened for writing: its stored tables and their catalogue disagree",
                 path.c_str());
  noteFault(STV_FAULT_DAMAGED);
  return VELK_ERROR_BAD_DATA;
}

}  // namespace

int STV_DB_Open(STV_DB *db, uint32_t flags) {
  int closedRc = requireClosed(db);
  if (closedRc < 0)
    return closedRc;
  if (!(flags & (STV_DB_FLAG_READ | STV_DB_FLAG_WRITE))) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "No access mode given (flags %08x)", flags);
    return VELK_ERROR_INVALID;
  }
  bool readOnly = !(flags & STV_DB_FLAG_WRITE);
  STV_ClearFault();
  if (!fileExists(db->path)) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Database \"%s\" does not exist", db->path.c_str());
    return VELK_ERROR_NOT_FOUND;
  }
  if (isFolder(db->path)) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "\"%s\" is a folder, not a database file", db->path.c_str());
    return VELK_ERROR_INVALID;
  }
  if (!readOnly && !writableInPlace(db->path)) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Database \"%s\" is read-only: it can be read, not changed",
                   db->path.c_str());
    noteFault(STV_FAULT_READ_ONLY);
    return VELK_ERROR_NOT_AVAILABLE;
  }
  Connection conn;
  int rc = openConnection(db, readOnly, false, conn);
  if (rc < 0)
    return rc;
  rc = checkCatalogue(conn.get(), db->path, readOnly);
  if (rc < 0)
    return rc;
  if (db->userDb && !readOnly && !hasUserSchema(conn.get())) {
    rc = runInTransaction(conn.get(), [&] { return ensureUserSchema(conn.get()); });
    if (rc < 0)
      return rc;
  }
  const bool walMode = keepsWriteAheadLog(conn.get());
  BookState seen;
  rc = readBookState(conn.get(), seen);
  // A database made before it had an identity gets one when it is first opened for writing.
  if (rc == 0 && !readOnly && seen.identity.empty()) {
    rc = runInTransaction(conn.get(), [&] { return giveIdentity(conn.get()); });
    if (rc == 0)
      rc = readBookState(conn.get(), seen);
  }
  if (rc < 0)
    return rc;
  db->conn = std::move(conn);
  db->readOnly = readOnly;
  db->walMode = walMode;
  db->seen = seen;
  db->replaced = false;
  db->edit = EditState();
  struct stat opened {};
  if (stat(db->path.c_str(), &opened) == 0) {
    db->fileDevice = opened.st_dev;
    db->fileInode = opened.st_ino;
  }
  markPresence(db);
  return 0;
}

int STV_DB_FileReplaced(STV_DB *db) {
  if (!db || !db->conn)
    return 0;
  if (otherFileAtPath(db))
    return 1;
  // Overwritten in place: the same file, but no longer the database it held.
  return sameBookAsSeen(db) ? 0 : 1;
}

int STV_DB_Close(STV_DB *db, uint32_t flags) {
  int rc = requireOpenArgs(db);
  if (rc < 0)
    return rc;
  // A handle whose file was replaced leaves the side files at the path alone: a checkpoint on
  // closing would write a log there into a file no longer at the path and remove it.
  if (db->walMode && (db->replaced || otherFileAtPath(db)))
    sqlite3_db_config(db->conn.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Any flag other than 0 means "discard"; unknown bits are treated as the abort flag.
  if (db->edit.active)
    rc = finishEdit(db, flags != 0);
  forgetOpenState(db);
  return rc;
}

int STV_DB_SetCache(STV_DB *db, int maxEntries, int maxBytes) {
  if (!db || maxEntries < 0 || maxBytes < 0)
    return VELK_ERROR_INVALID;
  db->cacheBytes = maxBytes;
  dropReadConnections(db);
  if (db->conn && maxBytes > 0)
    return exec(db->conn.get(), "PRAGMA cache_size=-" + std::to_string(maxBytes / 1024 + 1));
  return 0;
}

int STV_DB_ReleaseMemory(STV_DB *db) {
  if (!db)
    return VELK_ERROR_INVALID;
  const int closed = static_cast<int>(db->readers.size());
  dropReadConnections(db);
  std::vector<uint32_t>().swap(db->spareIds);
  if (db->conn)
    sqlite3_db_release_memory(db->conn.get());
  return closed;
}

int STV_DB_SetBusyTimeout(STV_DB *db, int milliseconds) {
  if (!db || milliseconds < 0)
    return VELK_ERROR_INVALID;
  db->busyTimeoutMs = milliseconds;
  dropReadConnections(db);
  if (db->conn)
    sqlite3_busy_timeout(db->conn.get(), milliseconds);
  return 0;
}

int STV_DB_SetMaxSessions(STV_DB *db, uint32_t maxSessions) {
  if (!db || maxSessions == 0)
    return VELK_ERROR_INVALID;
  db->maxSessions = maxSessions;
  return 0;
}

namespace {

// The absolute, link-free form of path; for a path that does not exist (yet), its folder's
// form with the last name appended. Empty when not even the folder exists.
std::string resolvedPath(const std::string &path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved))
    return resolved;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!::realpath(folder.c_str(), resolved))
    return std::string();
  std::string out(resolved);
  return out == "/" ? "/" + name : out + "/" + name;
}

bool sameFile(const std::string &a, const std::string &b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

int STV_DB_HoldsPath(const STV_DB *db, const char *path) {
  if (!db || !path || !*path)
    return 0;
  std::string target = resolvedPath(path);
  if (target.empty())
    return 0;
  if (!db->folder.empty()) {
    std::string folder = resolvedPath(db->folder);
    if (!folder.empty() && (target == folder || target.compare(0, folder.size() + 1, folder + "/") == 0))
      return 1;
  }
  if (sameFile(target, db->path))
    return 1;
  // Side files of the database: "<file>-wal", "<file>-shm", "<file>-journal", "<file>-open".
  std::string file = resolvedPath(db->path);
  return !file.empty() && (target == file || target.compare(0, file.size() + 1, file + "-") == 0) ? 1 : 0;
}
