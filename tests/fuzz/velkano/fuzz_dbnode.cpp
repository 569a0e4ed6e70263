// Feeds arbitrary bytes to the configuration-tree text reader. Whatever it accepts must
// write out and read back to the same text.
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/logger.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <velkano/holders.h>

namespace {

std::string writeOut(VELK_DB_NODE *node) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  if (VELK_DB_WriteToBuffer(node, buf.get(), VELK_DB_FLAGS_DEFAULT) < 0) abort();
  return std::string(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Refused inputs are logged; keep the run quiet.
  static const bool quiet =
      (VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency), true);
  (void)quiet;
  velk::DbNodePtr first(VELK_DB_Group_new("fuzz"));
  if (VELK_DB_ReadFromString(first.get(), reinterpret_cast<const char *>(data), uint32_t(size),
                             VELK_DB_FLAGS_DEFAULT) < 0)
    return 0;
  const std::string text = writeOut(first.get());
  velk::DbNodePtr second(VELK_DB_Group_new("fuzz"));
  if (VELK_DB_ReadFromString(second.get(), text.data(), uint32_t(text.size()),
                             VELK_DB_FLAGS_DEFAULT) < 0)
    abort();
  if (writeOut(second.get()) != text) abort();
  return 0;
}
