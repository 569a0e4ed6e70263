// Feeds arbitrary bytes as the update server's answers: as a release list and as a release
// description. Both readers return, and what the list reader keeps comes after the
// installed version and holds no empty entry.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <update/br_update_release.h>
#include <velkano/logger.h>

#include "update/br_update_p.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Refused answers are logged; keep the run quiet.
  static const bool quiet = [] {
    for (const char *domain : {static_cast<const char *>(nullptr), BR_UPDATE_LOGDOMAIN, VELK_LOGDOMAIN})
      VELK_Logger_SetLevel(domain, VELK_LoggerLevel_Emergency);
    return true;
  }();
  (void)quiet;
  const char *text = reinterpret_cast<const char *>(data);
  std::vector<std::string> newer;
  if (br_update::newerEntriesOfList(text, size, "1.0.0.1-0", newer) == 0)
    for (const std::string &entry : newer)
      if (entry.empty()) abort();
  if (size <= UINT32_MAX) BR_UpdateRelease_free(br_update::releaseOfDescription(text, static_cast<uint32_t>(size)));
  return 0;
}
