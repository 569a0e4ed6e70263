// Feeds arbitrary bytes to the csv importer; the first byte picks the profile. Whatever it
// accepts must export, and the export must import again to the same transactions.
#include <zentavo/zentavo.h>

#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/logger.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>
#include <zentavo/holders.h>

namespace {

const char *customProfiles =
    "profile {\n name = \"marked\"\n separator = \",\"\n quote = \"'\"\n header = 1\n ignoreLines = 1\n"
    " dateFormat = \"DD/MM/YY\"\n thousandsMark = \" \"\n currency = \"GBP\"\n signMode = \"debitMark\"\n"
    " debitMarks = \"D\", \"DR\"\n creditMarks = \"C\", \"CR\"\n"
    " columns = \"date\", \"remoteName\", \"-\", \"value\", \"debitMark\", \"purpose\", \"purpose\",\n"
    "  \"notedBalance\"\n}\n";

struct Setup {
  std::string folder;
  std::string input;
  std::string output;
  std::string profiles;
  ZV_BANKING *banking = nullptr;
};

void writeAll(const std::string &path, const void *data, size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || write(fd, data, size) != ssize_t(size))
    abort();
  close(fd);
}

// Lives until the process ends (never destroyed, so the exit handler may still use it).
Setup &setup() {
  static Setup &s = *new Setup([] {
    Setup made;
    char tmpl[] = "/tmp/fuzz-zentavo-XXXXXX";
    if (mkdtemp(tmpl) == nullptr)
      abort();
    made.folder = tmpl;
    made.input = made.folder + "/in.csv";
    made.output = made.folder + "/out.csv";
    made.profiles = made.folder + "/profiles.conf";
    writeAll(made.profiles, customProfiles, strlen(customProfiles));
    made.banking = ZV_Banking_new("fuzz", (made.folder + "/home").c_str(), 0);
    if (made.banking == nullptr || ZV_Banking_Init(made.banking) != 0)
      abort();
    VELK_Logger_SetLevel("zentavo", VELK_LoggerLevel_Emergency);
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(setup().folder, ignored);
    });
    VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
    return made;
  }());
  return s;
}

// The stored form of every transaction of the context.
std::vector<std::string> stored(const ZV_IMEXPORTER_CONTEXT *ctx, int type) {
  std::vector<std::string> all;
  for (auto *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info; info = ZV_ImExporterAccountInfo_List_Next(info))
    for (auto *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, type, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, type, 0)) {
      velk::DbNodePtr g(VELK_DB_Group_new("t"));
      velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
      if (ZV_Transaction_toDb(t, g.get()) < 0 || VELK_DB_WriteToBuffer(g.get(), buf.get(), VELK_DB_FLAGS_DEFAULT) < 0)
        abort();
      all.emplace_back(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
    }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  Setup &s = setup();
  struct Choice {
    const char *profile;
    const char *file;
    int type;
    bool exact;  // several purpose columns may merge empty lines, so only counts compare
  } choices[] = {{"default", nullptr, 128, true}, {"onvista", nullptr, 260, true},
                 {"marked", s.profiles.c_str(), 128, false}};
  const Choice &c = choices[data[0] % 3];
  writeAll(s.input, data + 1, size - 1);
  zv::ContextPtr first(ZV_ImExporterContext_new());
  int rv = ZV_Banking_ImportFromFileLoadProfile(s.banking, "csv", first.get(), c.profile, c.file, s.input.c_str());
  if (rv < 0) {
    if (ZV_ImExporterContext_GetFirstAccountInfo(first.get()) != nullptr)
      abort();  // a refused file leaves the context as it was
    return 0;
  }
  auto before = stored(first.get(), c.type);
  if (before.empty())
    return 0;  // only balances or notes: an export holds no booking to read back
  if (ZV_Banking_ExportToFileLoadProfile(s.banking, "csv", first.get(), s.output.c_str(), c.profile, c.file) < 0)
    abort();
  zv::ContextPtr second(ZV_ImExporterContext_new());
  if (ZV_Banking_ImportFromFileLoadProfile(s.banking, "csv", second.get(), c.profile, c.file, s.output.c_str()) < 0)
    abort();
  auto after = stored(second.get(), c.type);
  if (c.exact ? before != after : before.size() != after.size())
    abort();
  return 0;
}
