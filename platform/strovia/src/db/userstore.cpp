// Users and groups stored in the database; query texts over them translate like those
// over stored tables (their fields lie in columns c<i>).
#include "asciitext.h"
#include "db/db_internal.h"
#include "logdomain.h"
#include "query/query_sql.h"
#include "userdb/userdb_internal.h"

#include <velkano/error.h>
#include <velkano/logger.h>

namespace stv {

namespace {

// Field names of queries; the password hash is left nameless so that no query can test it.
const std::vector<SqlColumn> kUserColumns = {
    {"userId", STV_DataType_Int},         {"userName", STV_DataType_String},
    {"", STV_DataType_String},            {"maxBadLogins", STV_DataType_Int},
    {"primaryGroupId", STV_DataType_Int}, {"secondaryGroupId", STV_DataType_Int},
    {"tertiaryGroupId", STV_DataType_Int}, {"creationDate", STV_DataType_Date},
    {"validFrom", STV_DataType_Date},     {"validUntil", STV_DataType_Date},
    {"permissions", STV_DataType_Int}};
// The position of an entry is the number of its SQL column: groupId is c0, groupName c1 and
// permissions c2. Reordering the entries would make queries test the wrong column.
const std::vector<SqlColumn> kGroupColumns = {
    {"groupId", STV_DataType_Int}, {"groupName", STV_DataType_String}, {"permissions", STV_DataType_Int}};

// The schema is looked up only once the database is known to be open, as the lookup needs a
// connection.
int requireUserDb(STV_DB *db) {
  int rc = requireOpen(db);
  if (rc == 0 && !hasUserSchema(db->conn.get())) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Database holds no users and groups");
    rc = VELK_ERROR_NOT_AVAILABLE;
  }
  return rc;
}

// Keeps an absent text apart from an empty one: absent is stored as NULL, empty as ''. columnText
// turns them back into the same two cases.
void bindOptionalText(sqlite3_stmt *stmt, int slot, bool present, const std::string &text) {
  if (present)
    sqlite3_bind_text(stmt, slot, text.c_str(), -1, SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(stmt, slot);
}

// A missing date becomes NULL, which columnDate reads back as an empty pointer.
void bindDate(sqlite3_stmt *stmt, int slot, const VELK_DATE *date) {
  bindOptionalText(stmt, slot, date != nullptr, date ? VELK_Date_GetString(date) : "");
}

// For NULL the result is an empty string with present set to false; a stored empty text gives the
// same string with present set to true. SQLite's buffer is copied, as it lasts only until the
// statement moves on.
std::string columnText(sqlite3_stmt *stmt, int col, bool &present) {
  const unsigned char *text = sqlite3_column_text(stmt, col);
  present = text != nullptr;
  return text ? reinterpret_cast<const char *>(text) : "";
}

// Gives an empty pointer for NULL, so callers must test a date before using it.
velk::DatePtr columnDate(sqlite3_stmt *stmt, int col) {
  const unsigned char *text = sqlite3_column_text(stmt, col);
  return velk::DatePtr(text ? VELK_Date_fromString(reinterpret_cast<const char *>(text)) : nullptr);
}

// Inserts a row whose bindings bind() sets, then copies the new oid into c0.
template <typename Bind> int insertNamed(STV_DB *db, const char *table, const std::string &sql, const char *name,
                                         Bind bind, uint32_t &id) {
  sqlite3 *conn = db->conn.get();
  Statement stmt = prepare(conn, sql);
  if (!stmt)
    return VELK_ERROR_GENERIC;
  bind(stmt.get());
  int rc = sqlite3_step(stmt.get());
  // The new row breaks a uniqueness rule, which is reported as a name already in use. As an
  // extended result code, it is seen only if the connection reports those.
  if (rc == SQLITE_CONSTRAINT_UNIQUE) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "\"%s\" already exists", name);
    return VELK_ERROR_FOUND;
  }
  if (rc != SQLITE_DONE)
    return sqliteError(conn, rc, "Adding a user or group");
  int64_t oid = sqlite3_last_insert_rowid(conn);
  // Queries reach the id through c0, the first entry of the column tables above, while the readers
  // here select oid. The two must be equal, and the oid is known only after the insert, hence a
  // second statement.
  rc = exec(conn, std::string("UPDATE ") + table + " SET c0=oid WHERE oid=" + std::to_string(oid));
  // The caller's id changes only when both statements succeeded.
  if (rc == 0)
    id = static_cast<uint32_t>(oid);
  return rc;
}

// Runs "SELECT <columns> FROM table WHERE <expr> ORDER BY oid" and hands each row to read.
template <typename Read> int SelectWithExpr(STV_DB *db, const char *table, const std::string &columns,
                                            const std::vector<SqlColumn> &fields, const char *expr, Read read) {
  std::string where;
  std::vector<SqlParam> params;
  // A NULL expression skips the translation and leaves the condition empty, which selects all
  // rows. An expression that cannot be translated is the caller's bad data, not a database
  // failure.
  if (expr && queryToSql(expr, fields, where, params) < 0)
    return VELK_ERROR_BAD_DATA;
  sqlite3 *conn = db->conn.get();
  Statement stmt = prepare(conn, "SELECT " + columns + " FROM " + table + (where.empty() ? "" : " WHERE " + where) +
                                     " ORDER BY oid");
  if (!stmt)
    return VELK_ERROR_GENERIC;
  int slot = 1;
  // SQLite numbers parameters from 1, and the values must be bound in the order in which
  // queryToSql returned them. Texts are bound with their length, so a zero byte inside one does
  // not cut it short.
  for (const SqlParam &param : params) {
    if (param.kind == SqlParam::Int)
      sqlite3_bind_int64(stmt.get(), slot++, param.i);
    else
      sqlite3_bind_text(stmt.get(), slot++, param.s.data(), static_cast<int>(param.s.size()), SQLITE_TRANSIENT);
  }
  int rc;
  // The callback sees the statement standing on the current row and must take its values at once;
  // stepping belongs to this loop.
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW)
    read(stmt.get());
  // Rows handed over before an error are not taken back, so the caller has to discard what it
  // gathered.
  return rc == SQLITE_DONE ? 0 : sqliteError(conn, rc, "Reading users and groups");
}

// With oid in front, result column n is the SQL column c<n>, and groupFromRow relies on this
// order.
const char kGroupColumnsSql[] = "oid, c1, c2";
// The same numbering holds for users: result column 10 is c10, the permissions. userFromRow must
// change together with this list.
const char kUserColumnsSql[] = "oid, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10";

// The row must come from kGroupColumnsSql, and the statement must stand on a row.
std::unique_ptr<STV_GROUP> groupFromRow(sqlite3_stmt *stmt) {
  auto group = std::make_unique<STV_GROUP>();
  group->id = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
  group->name = columnText(stmt, 1, group->hasName);
  group->permissions = static_cast<uint32_t>(sqlite3_column_int64(stmt, 2));
  return group;
}

// Expects a row selected with kUserColumnsSql. Ids and permissions are read as 64-bit values and
// then narrowed, so an unsigned value such as 4294967295 comes back unchanged.
std::unique_ptr<STV_USER> userFromRow(sqlite3_stmt *stmt) {
  auto user = std::make_unique<STV_USER>();
  user->id = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
  user->name = columnText(stmt, 1, user->hasName);
  user->passwordHash = columnText(stmt, 2, user->hasPasswordHash);
  user->maxBadLogins = sqlite3_column_int(stmt, 3);
  user->primaryGroupId = static_cast<uint32_t>(sqlite3_column_int64(stmt, 4));
  user->secondaryGroupId = static_cast<uint32_t>(sqlite3_column_int64(stmt, 5));
  user->tertiaryGroupId = static_cast<uint32_t>(sqlite3_column_int64(stmt, 6));
  user->creationDate = columnDate(stmt, 7);
  user->validFrom = columnDate(stmt, 8);
  user->validUntil = columnDate(stmt, 9);
  user->permissions = static_cast<uint32_t>(sqlite3_column_int64(stmt, 10));
  return user;
}

// Before a group or user is added: it has a name, and the user database is in an edit →
// 0 or negative.
template <typename Named>
int checkNamedAdd(STV_DB *db, const Named *record) {
  // Only hasName and name are used, which is why one template serves both groups and users. An
  // empty name is refused like a missing one.
  if (!db || !record || !record->hasName || record->name.empty())
    return VELK_ERROR_INVALID;
  int rc = requireEdit(db);
  if (rc == 0)
    rc = requireUserDb(db);
  return rc;
}

}  // namespace

}  // namespace stv

using namespace stv;

// The flag is set in any case, but tables are created at once only on an open, writable database
// that lacks them. With a closed or read-only database the call returns 0 after setting the flag.
// Calling it again once the schema exists changes nothing in the file.
int STV_UserDb_Extend(STV_DB *db) {
  if (!db)
    return VELK_ERROR_INVALID;
  db->userDb = true;
  if (db->conn && !db->readOnly && !hasUserSchema(db->conn.get()))
    return inTransaction(db, [&] { return ensureUserSchema(db->conn.get()); });
  return 0;
}

// Answers 1 or 0 from the schema in the file, not from the userDb flag, and a negative error when
// the database is not open.
int STV_UserDb_IsUserDb(STV_DB *db) {
  int rc = requireOpenArgs(db);
  if (rc < 0)
    return rc;
  return hasUserSchema(db->conn.get()) ? 1 : 0;
}

// Must be called inside an edit. Any id already in the group is ignored and, on success, replaced
// by the new one.
int STV_UserDb_AddGroup(STV_DB *db, STV_GROUP *group) {
  if (int rc = checkNamedAdd(db, group); rc < 0)
    return rc;
  return insertNamed(
      db, "stv_groups", "INSERT INTO stv_groups(lname, c1, c2) VALUES(?,?,?)", group->name.c_str(),
      [&](sqlite3_stmt *stmt) {
        // The lowercase name is a temporary that ends with this statement, so SQLite has to make
        // its own copy. ReadGroupByName looks up the same lowercase form.
        sqlite3_bind_text(stmt, 1, asciiLower(group->name).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, group->name.c_str(), -1, SQLITE_TRANSIENT);
        // Bound as 64 bits because an unsigned value above 2147483647 would turn negative in a
        // 32-bit binding.
        sqlite3_bind_int64(stmt, 3, group->permissions);
      },
      group->id);
}

// Follows the path of AddGroup: inside an edit, with the new id written to the user on success.
int STV_UserDb_AddUser(STV_DB *db, STV_USER *user) {
  if (int rc = checkNamedAdd(db, user); rc < 0)
    return rc;
  return insertNamed(
      db, "stv_users",
      "INSERT INTO stv_users(lname, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
      user->name.c_str(),
      [&](sqlite3_stmt *stmt) {
        // Because lname takes slot 1, column c<n> is bound at slot n + 1: maxBadLogins, for
        // example, is c3 and goes into slot 4.
        sqlite3_bind_text(stmt, 1, asciiLower(user->name).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, user->name.c_str(), -1, SQLITE_TRANSIENT);
        bindOptionalText(stmt, 3, user->hasPasswordHash, user->passwordHash);
        sqlite3_bind_int(stmt, 4, user->maxBadLogins);
        sqlite3_bind_int64(stmt, 5, user->primaryGroupId);
        sqlite3_bind_int64(stmt, 6, user->secondaryGroupId);
        sqlite3_bind_int64(stmt, 7, user->tertiaryGroupId);
        bindDate(stmt, 8, user->creationDate.get());
        bindDate(stmt, 9, user->validFrom.get());
        bindDate(stmt, 10, user->validUntil.get());
        sqlite3_bind_int64(stmt, 11, user->permissions);
      },
      user->id);
}

// The name matches without regard to ASCII case. The caller owns the group; NULL means either that
// no such group exists or that reading failed.
STV_GROUP *STV_UserDb_ReadGroupByName(STV_DB *db, const char *name) {
  if (!db || !name || requireUserDb(db) < 0)
    return nullptr;
  Statement stmt = prepare(db->conn.get(), std::string("SELECT ") + kGroupColumnsSql + " FROM stv_groups WHERE lname=?");
  if (!stmt)
    return nullptr;
  sqlite3_bind_text(stmt.get(), 1, asciiLower(name).c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(stmt.get()) != SQLITE_ROW)
    return nullptr;
  return groupFromRow(stmt.get()).release();
}

namespace {

// The records of table whose rows match expr (all rows for NULL), each made from its row
// and added to a new list by add → the list, or NULL on a failure.
template <typename List, typename Add>
List *ReadListWithExpr(STV_DB *db, const char *table, const std::string &columns,
                       const std::vector<SqlColumn> &fields, const char *expr, Add add) {
  if (!db || requireUserDb(db) < 0)
    return nullptr;
  auto list = std::make_unique<List>();
  // The list stays owned here until the whole read succeeded, so a failure midway frees the
  // records gathered and returns NULL. When no row matches, the result is an empty list, not NULL.
  int rc = SelectWithExpr(db, table, columns, fields, expr, [&](sqlite3_stmt *stmt) { add(*list, stmt); });
  return rc < 0 ? nullptr : list.release();
}

}  // namespace

// expr may use the field names in kGroupColumns. Groups come in the order of their ids, and the
// caller owns the list.
STV_GROUP_LIST *STV_UserDb_ReadGroupsWithExpr(STV_DB *db, const char *expr) {
  return ReadListWithExpr<STV_GROUP_LIST>(
      db, "stv_groups", kGroupColumnsSql, kGroupColumns, expr,
      [](STV_GROUP_LIST &list, sqlite3_stmt *stmt) { list.groups.add(groupFromRow(stmt)); });
}

// expr may use the named fields of kUserColumns. The password hash cannot be tested in it, yet
// each returned user carries the hash when one is stored.
STV_USER_LIST *STV_UserDb_ReadUsersWithExpr(STV_DB *db, const char *expr) {
  return ReadListWithExpr<STV_USER_LIST>(
      db, "stv_users", kUserColumnsSql, kUserColumns, expr,
      [](STV_USER_LIST &list, sqlite3_stmt *stmt) { list.users.add(userFromRow(stmt)); });
}
