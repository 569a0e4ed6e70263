/*
 * Dumps a banking result context to a temporary file when the environment asks for it, serialising
 * it completely in memory before the file is created, so that a context that cannot be serialised
 * leaves no file behind.
 */
#include "engine/lib/statements/be_stm_debugctx.h"

#include <unistd.h>

#include <cstdlib>

#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/directory.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <zentavo/imexporter.h>

#include "engine/be_engine_p.h"

void BE_StatementDebug_SaveContext(const ZV_IMEXPORTER_CONTEXT *ctx, const char *namePrefix) {
  if (std::getenv(BE_SAVECTX_ENV) == nullptr) return;
  velk::DbNodePtr group(VELK_DB_Group_new("context"));
  velk::BufferPtr content(VELK_Buffer_new(nullptr, 4096, 0, 1));
  if (ZV_ImExporterContext_toDb(ctx, group.get()) < 0 ||
      VELK_DB_WriteToBuffer(group.get(), content.get(), VELK_DB_FLAGS_DEFAULT) < 0) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "Could not serialise the context");
    return;
  }
  velk::BufferPtr path(VELK_Buffer_new(nullptr, 256, 0, 1));
  int fd = VELK_Directory_CreateTempFile(nullptr, namePrefix, path.get());
  if (fd < 0) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "Could not create a file for the context (%d)", fd);
    return;
  }
  const char *bytes = VELK_Buffer_GetStart(content.get());
  size_t left = VELK_Buffer_GetUsedBytes(content.get());
  // One write may take fewer bytes than asked for: if 4096 of 10000 are taken, the next starts at
  // the remaining 5904. An error or 0 ends the loop, and what is left then marks the file as
  // incomplete.
  while (left > 0) {
    ssize_t n = ::write(fd, bytes, left);
    if (n <= 0) break;
    bytes += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
  if (left > 0)
    VELK_LOG_WARN(BE_LOGDOMAIN, "Could not write the context to %s",
                  VELK_Buffer_GetStart(path.get()));
  else
    VELK_LOG_NOTICE(BE_LOGDOMAIN, "Context written to %s", VELK_Buffer_GetStart(path.get()));
}
