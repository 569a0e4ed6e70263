// Report row and report columns of splits.
#include <engine/lib/book/be_split_fns.h>

#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_transaction.h>
#include <velkano/dbnode.h>
#include <velkano/init.h>

#include "engine/lib/book/be_accounting_fns_p.h"
#include "engine/lib/book/be_report_columns_p.h"
#include "engine/lib/book/be_split_p.h"

using namespace be_accounting_detail;

int BE_Split_toReportDb(const BE_SPLIT *split, VELK_DB_NODE *db) {
  VELK_ASSERT(split);
  const int rv = BE_Split_toDb(split, db);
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
  return 0;
}

namespace {

constexpr ReportColumnSpec kSplitColumns[] = {
    {"BE_SPLIT|Memo", "memo", 2},
    {"BE_SPLIT|Amount", "amount", 6},
    {"BE_SPLIT|Commodity Namespace", "commodity/nameSpace", 2},
    {"BE_SPLIT|Commodity Name", "commodity/name", 2},
    {"BE_SPLIT|Commodity Symbol", "commodity/symbol", 2},
    {"BE_SPLIT|Commodity Code", "commodity/code", 2},
    {"BE_SPLIT|Account Path", "account/path", 2},
    {"BE_SPLIT|Transaction Memo", "transaction/memo", 2},
    {"BE_SPLIT|Date", "transaction/date", 4},
    {"BE_SPLIT|Valuta Date", "transaction/valutaDate", 4},
    {"BE_SPLIT|Check Number", "transaction/checkNumber", 2},
    {"BE_SPLIT|Receipt", "transaction/receipt", 2},
};

}  // namespace

BR_REPORT_CFG_COLUMN_LIST *BE_Split_CreateReportColumnList(void) {
  return makeReportColumnList(kSplitColumns);
}
