#pragma once
// Shared body of the statement file fuzz targets: the reader must accept or refuse any bytes
// without crashing, and every statement it accepts must carry an amount and a date.
#include "statement_file.h"

#include <zentavo/holders.h>

#include <velkano/logger.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

using StatementReader = bool (*)(const zv::StatementProfile &, std::string_view, ZV_IMEXPORTER_CONTEXT *,
                                 zv::StatementError *);

inline int fuzzStatementReader(StatementReader read, const uint8_t *data, size_t size) {
  static bool quiet = [] {
    VELK_Logger_SetLevel("zentavo", VELK_LoggerLevel_Emergency);
    VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
    return true;
  }();
  (void)quiet;
  zv::StatementProfile profile;
  profile.entryStatuses = {"BOOK", "PDNG", "INFO"};
  zv::StatementError error;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  if (!read(profile, std::string_view(reinterpret_cast<const char *>(data), size), ctx.get(), &error))
    return 0;
  for (ZV_IMEXPORTER_ACCOUNTINFO *i = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()); i;
       i = ZV_ImExporterAccountInfo_List_Next(i))
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(i, 128, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, 128, 0))
      if (ZV_Transaction_GetValue(t) == nullptr || ZV_Transaction_GetDate(t) == nullptr)
        abort();
  return 0;
}
