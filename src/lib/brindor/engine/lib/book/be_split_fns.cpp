// The report row of splits.
#include <engine/lib/book/be_split_fns.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_transaction.h>
#include <velkano/dbnode.h>
#include <velkano/init.h>

#include "engine/lib/book/be_accounting_fns_p.h"
#include "engine/lib/book/be_split_p.h"

using namespace be_accounting_detail;

// Builds one report row in db from a split and the objects linked to it. The split's own variables
// come first and alone decide the return value; each link that is set then adds its part.
int BE_Split_toReportDb(const BE_SPLIT *split, VELK_DB_NODE *db) {
  VELK_ASSERT(split);
  const int rv = BE_Split_toDb(split, db);
  // The only failing exit, taken before any linked data is written.
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the split for the report (%d)", rv);
    return rv;
  }
  // What the links add is a convenience of the row; failures there are not reported.
  if (split->tmpCommodity) {
    VELK_DB_NODE *group = VELK_DB_GetGroup(db, VELK_DB_FLAGS_OVERWRITE_GROUPS, "commodity");
    if (group) BE_Commodity_toDb(split->tmpCommodity, group);
  }
  if (split->tmpTransaction) {
    VELK_DB_NODE *group = VELK_DB_GetGroup(db, VELK_DB_FLAGS_OVERWRITE_GROUPS, "transaction");
    if (group) BE_Transaction_toDb(split->tmpTransaction, group);
  }
  if (split->tmpAccountPath)
    VELK_DB_SetCharValue(db, VELK_DB_FLAGS_OVERWRITE_VARS, "account/path", split->tmpAccountPath);
  // So 0 promises the split's own variables, not the linked groups.
  return 0;
}
