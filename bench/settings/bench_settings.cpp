// Reads configuration texts of 10,000 to 1,000,000 variables in one group (as a long
// settings file or statement profile has them) into an empty group and into a group that
// already holds every variable (a merge), and prints processor time and time per variable
// of each size. Reading is linear when the time per variable stays flat from size to size.
//
// bench_settings [largest]   (default 1000000)
#include <cstdio>
#include <cstdlib>
#include <string>

#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include "bench_pairs.h"

namespace {

std::string generate(long variables) {
  std::string text = "server {\n";
  char line[96];
  for (long i = 0; i < variables; i++) {
    std::snprintf(line, sizeof line, "  key%ld=\"value %ld\"\n", i, i);
    text += line;
  }
  text += "}\n";
  return text;
}

// Processor seconds of one read of text into group, -1 when the read fails.
double readInto(VELK_DB_NODE *group, const std::string &text) {
  int rv = 0;
  double seconds = bench::processorSecondsOf([&] {
    rv = VELK_DB_ReadFromString(group, text.data(), static_cast<uint32_t>(text.size()), VELK_DB_FLAGS_DEFAULT);
  });
  return rv < 0 ? -1 : seconds;
}

}  // namespace

int main(int argc, char **argv) {
  long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::printf("%12s %10s %12s %14s %12s %14s\n", "variables", "MB", "read s", "read us/var", "merge s",
              "merge us/var");
  for (long n = 10000; n <= largest; n *= 10) {
    std::string text = generate(n);
    velk::DbNodePtr group(VELK_DB_Group_new("settings"));
    double read = readInto(group.get(), text);
    double merge = readInto(group.get(), text);  // every variable is there already
    if (read < 0 || merge < 0) {
      std::fprintf(stderr, "bench_settings: reading failed\n");
      return 1;
    }
    std::printf("%12ld %10.1f %12.3f %14.3f %12.3f %14.3f\n", n, text.size() / 1e6, read, read * 1e6 / n, merge,
                merge * 1e6 / n);
  }
  return 0;
}
