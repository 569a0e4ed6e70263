// Small RAII helpers around SQLite connections and prepared statements.
#ifndef STROVIA_SQLITE_STATEMENT_H
#define STROVIA_SQLITE_STATEMENT_H

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

#include <velkano/holders.h>

namespace stv {

// An open connection, closed when it dies (statements still open keep it until finalised).
using Connection = velk::Owned<sqlite3, sqlite3_close_v2>;
// A bare prepared statement, finalised when it dies.
using StatementPtr = velk::Owned<sqlite3_stmt, sqlite3_finalize>;

// Owns one prepared statement; finalises it when it dies.
class Statement {
public:
  Statement() = default;
  explicit Statement(sqlite3_stmt *stmt) : stmt_(stmt) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(Statement &&other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
  Statement &operator=(Statement &&other) noexcept {
    if (this != &other) {
      sqlite3_finalize(stmt_);
      stmt_ = other.stmt_;
      other.stmt_ = nullptr;
    }
    return *this;
  }
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;

  sqlite3_stmt *get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }
  // Resets the statement and clears its bindings for the next use.
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

private:
  sqlite3_stmt *stmt_ = nullptr;
};

// Prepares sql; on failure logs SQLite's message and returns an empty statement.
Statement prepare(sqlite3 *db, const std::string &sql);

// Runs SQL text without results (our own fixed statements only, never caller text).
// Returns 0 or a negative code from sqliteError.
int exec(sqlite3 *db, const std::string &sql);

// Maps an SQLite result code to the library's error codes (busy/locked →
// VELK_ERROR_NOT_AVAILABLE, I/O → VELK_ERROR_IO, corrupt → VELK_ERROR_BAD_DATA, everything
// else → VELK_ERROR_GENERIC) and logs it with SQLite's message.
int sqliteError(sqlite3 *db, int rc, const char *what);
// Notes what a failure is about, for STV_LastFault (STV_FAULT_...).
void noteFault(int fault);

// Steps a statement that returns no rows; 0 or a negative code.
int stepDone(sqlite3 *db, Statement &stmt, const char *what);

// Runs a query that yields one integer; the value or fallback when there is no row.
int64_t queryInt(sqlite3 *db, const std::string &sql, int64_t fallback);

}  // namespace stv

#endif
