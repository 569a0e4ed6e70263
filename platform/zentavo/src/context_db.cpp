// Stored form of import/export contexts (archived results, debug files).
#include "context_internal.h"

#include <velkano/error.h>
#include <velkano/logger.h>

namespace {

// Writes contexts into database groups and reads them back. Each account info becomes one
// "accountInfo" group with its fields as variables and a subgroup per transaction and balance. The
// writing and the reading side share the key names and the text field table, so a change to one
// needs the same change in the other. The first failure ends either direction.
int infoToDb(const ZV_IMEXPORTER_ACCOUNTINFO &info, VELK_DB_NODE *group) {
  int rv = 0;
  if (info.accountId != 0)
    rv = VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "accountId", int(info.accountId));
  if (rv == 0 && info.accountType != 0)
    rv = VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "accountType", info.accountType);
// Expands to one guarded write per text field, with the member's name as the key; after a failure
// the remaining writes are skipped.
#define ZV_PUT_INFO_TEXT(Name, key) \
  if (rv == 0)                      \
    rv = zv::putText(group, #key, info.key);
  ZV_ACCOUNTINFO_TEXT_FIELDS(ZV_PUT_INFO_TEXT)
#undef ZV_PUT_INFO_TEXT
  for (ZV_TRANSACTION *t = ZV_Transaction_List_First(info.transactions.get()); rv == 0 && t;
       t = ZV_Transaction_List_Next(t)) {
    // The groups of all transactions share one name, and the reader walks them by that name.
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_CREATE_GROUP, "transaction");
    rv = sub ? ZV_Transaction_toDb(t, sub) : VELK_ERROR_GENERIC;
  }
  for (ZV_BALANCE *b = ZV_Balance_List_First(info.balances.get()); rv == 0 && b;
       b = ZV_Balance_List_Next(b)) {
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_CREATE_GROUP, "balance");
    rv = sub ? ZV_Balance_toDb(b, sub) : VELK_ERROR_GENERIC;
  }
  return rv;
}

// One unreadable transaction or balance gives up the whole info; what was read until then is freed
// with it.
std::unique_ptr<ZV_IMEXPORTER_ACCOUNTINFO> infoFromDb(VELK_DB_NODE *group) {
  auto info = std::make_unique<ZV_IMEXPORTER_ACCOUNTINFO>();
  // Ids above INT_MAX are written as negative numbers and the cast turns them back: 4294967295 is
  // written as -1 and read as 4294967295.
  info->accountId = uint32_t(VELK_DB_GetIntValue(group, "accountId", 0, 0));
  info->accountType = VELK_DB_GetIntValue(group, "accountType", 0, 0);
#define ZV_GET_INFO_TEXT(Name, key) info->key = zv::getText(group, #key);
  ZV_ACCOUNTINFO_TEXT_FIELDS(ZV_GET_INFO_TEXT)
#undef ZV_GET_INFO_TEXT
  for (VELK_DB_NODE *sub = VELK_DB_FindFirstGroup(group, "transaction"); sub;
       sub = VELK_DB_FindNextGroup(sub, "transaction")) {
    ZV_TRANSACTION *t = ZV_Transaction_fromDb(sub);
    if (t == nullptr)
      return nullptr;
    // Goes through the same call as an import, so a stored transaction without a type becomes a
    // statement.
    ZV_ImExporterAccountInfo_AddTransaction(info.get(), t);
  }
  for (VELK_DB_NODE *sub = VELK_DB_FindFirstGroup(group, "balance"); sub;
       sub = VELK_DB_FindNextGroup(sub, "balance")) {
    ZV_BALANCE *b = ZV_Balance_fromDb(sub);
    if (b == nullptr)
      return nullptr;
    ZV_Balance_List_Add(info->balances.get(), b);
  }
  return info;
}

}  // namespace

int ZV_ImExporterContext_toDb(const ZV_IMEXPORTER_CONTEXT *ctx, VELK_DB_NODE *group) {
  if (ctx == nullptr || group == nullptr)
    return VELK_ERROR_INVALID;
  for (const auto &info : ctx->infos) {
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_CREATE_GROUP, "accountInfo");
    int rv = sub ? infoToDb(*info, sub) : VELK_ERROR_GENERIC;
    // Groups written before the failure stay in the node.
    if (rv < 0)
      return rv;
  }
  return 0;
}

// A group without account infos gives an empty context, not null; null means no group or a
// malformed info. The caller owns the result.
ZV_IMEXPORTER_CONTEXT *ZV_ImExporterContext_fromDb(VELK_DB_NODE *group) {
  if (group == nullptr)
    return nullptr;
  auto ctx = std::make_unique<ZV_IMEXPORTER_CONTEXT>();
  for (VELK_DB_NODE *sub = VELK_DB_FindFirstGroup(group, "accountInfo"); sub;
       sub = VELK_DB_FindNextGroup(sub, "accountInfo")) {
    auto info = infoFromDb(sub);
    if (!info) {
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "Malformed account info in stored context");
      return nullptr;
    }
    ctx->infos.append(info.release());
  }
  return ctx.release();
}
