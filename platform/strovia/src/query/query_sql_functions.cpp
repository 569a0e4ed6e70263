// SQL functions called by translated queries: exact value comparison and the text tests.
#include "query_match.h"
#include "query_sql.h"
#include "value_internal.h"

#include <velkano/error.h>

namespace stv {

namespace {

// The text of an SQL argument, or nullptr for NULL.
const char *textArg(sqlite3_value *arg) {
  if (sqlite3_value_type(arg) == SQLITE_NULL)
    return nullptr;
  return reinterpret_cast<const char *>(sqlite3_value_text(arg));
}

// stv_value_cmp(a, b): -1, 0 or 1; NULL when either side is absent or no value text.
void valueCompare(sqlite3_context *ctx, int, sqlite3_value **argv) {
  STV_VALUE a, b;
  if (!parseValueText(textArg(argv[0]), a) || !parseValueText(textArg(argv[1]), b)) {
    sqlite3_result_null(ctx);
    return;
  }
  const int cmp = compareValues(a, b);
  sqlite3_result_int(ctx, (cmp > 0) - (cmp < 0));
}

// stv_value_nonzero(a): 1 for a present value other than zero.
void valueNonZero(sqlite3_context *ctx, int, sqlite3_value **argv) {
  STV_VALUE a;
  sqlite3_result_int(ctx, parseValueText(textArg(argv[0]), a) && valueSign(a) != 0);
}

// stv_nonempty(a): 1 for a present, non-empty field.
void nonEmpty(sqlite3_context *ctx, int, sqlite3_value **argv) {
  sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) != SQLITE_NULL &&
                              sqlite3_value_bytes(argv[0]) > 0);
}

// stv_contains(text, needle)
void contains(sqlite3_context *ctx, int, sqlite3_value **argv) {
  const char *text = textArg(argv[0]);
  const char *needle = textArg(argv[1]);
  if (text == nullptr || needle == nullptr) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  sqlite3_result_int(ctx, query::textContains(text, static_cast<size_t>(sqlite3_value_bytes(argv[0])),
                                              needle,
                                              static_cast<size_t>(sqlite3_value_bytes(argv[1]))));
}

// stv_matches(text, pattern)
void matches(sqlite3_context *ctx, int, sqlite3_value **argv) {
  const char *text = textArg(argv[0]);
  const char *pattern = textArg(argv[1]);
  sqlite3_result_int(ctx, text != nullptr && pattern != nullptr && query::textMatches(text, pattern));
}

}  // namespace

int registerSqlFunctions(sqlite3 *db) {
  if (db == nullptr)
    return VELK_ERROR_INVALID;
  using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);
  static const struct {
    const char *name;
    int args;
    Fn fn;
  } functions[] = {{"stv_value_cmp", 2, valueCompare}, {"stv_value_nonzero", 1, valueNonZero},
                   {"stv_nonempty", 1, nonEmpty},      {"stv_contains", 2, contains},
                   {"stv_matches", 2, matches}};
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  for (const auto &f : functions) {
    if (sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
      return VELK_ERROR_GENERIC;
  }
  return 0;
}

}  // namespace stv
