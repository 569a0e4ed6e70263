// The report row of statements.
#include <engine/lib/book/be_statement_fns.h>

#include <velkano/init.h>

#include "engine/lib/book/be_accounting_fns_p.h"

using namespace be_accounting_detail;

// Leaves the writing to BE_Statement_toDb, logs a negative code before passing it on and turns any
// other result into 0.
int BE_Statement_toReportDb(const BE_STATEMENT *st, VELK_DB_NODE *db) {
  VELK_ASSERT(st);
  const int rv = BE_Statement_toDb(st, db);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the statement for the report (%d)", rv);
    return rv;
  }
  return 0;
}
