// Feeds arbitrary bytes to the signed-archive reader the update uses: the header check of
// a stream, the consistency check, and, for an archive the check takes, the unpacking into
// a fresh folder, which must write nothing outside it.
#include <velkano/logger.h>
#include <velkano/sar.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string &workFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/fuzz-sar-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    return std::string(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool quiet = (VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency), true);
  (void)quiet;
  namespace fs = std::filesystem;
  VELK_Sar_CheckHeaderPart(data, size, 0);
  const std::string archive = workFolder() + "/input.sar";
  FILE *out = fopen(archive.c_str(), "wb");
  if (!out) abort();
  if (size && fwrite(data, 1, size, out) != size) abort();
  fclose(out);
  if (VELK_Sar_CheckArchive(archive.c_str()) == 0) {
    if (VELK_Sar_CheckHeaderPart(data, size, 0) != 0) abort();
    const std::string folder = workFolder() + "/unpacked";
    VELK_Sar_UnpackArchive(archive.c_str(), folder.c_str());
    fs::remove_all(folder);
  }
  // Only the input and what was unpacked may ever appear.
  for (const fs::directory_entry &e : fs::directory_iterator(workFolder()))
    if (e.path().filename() != "input.sar") abort();
  return 0;
}
