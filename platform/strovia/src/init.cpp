/*
 * Counts nested initialisations, so SQLite is started only when the count leaves zero. The page
 * cache is set up once, before sqlite3_initialize, because SQLite takes its configuration only
 * until then.
 */
#include <strovia/init.h>

#include <velkano/error.h>

#include <sqlite3.h>

#include "sqlite/pagecache.h"

namespace {
int initCount = 0;
}

int STV_Init(void) {
  if (initCount == 0) {
    static bool pageCacheConfigured = false;
    if (!pageCacheConfigured) {
      pageCacheConfigured = true;
      stv::configurePageCache();
    }
    if (sqlite3_initialize() != SQLITE_OK)
      return VELK_ERROR_GENERIC;
  }
  ++initCount;
  return 0;
}

int STV_Fini(void) {
  if (initCount == 0)
    return VELK_ERROR_INVALID;
  --initCount;
  return 0;
}
