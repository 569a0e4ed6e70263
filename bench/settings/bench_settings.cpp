// Reads configuration texts of 10,000 to 1,000,000 variables in one group (as a long
// settings file or statement profile has them) into an empty group and into a group that
// already holds every variable (a merge), beside a floor: a plain line-by-line parse of the
// same text into a hash map (into an empty map, and again into the filled one). Prints the
// processor time and time per variable of each, and the ratio to the floor as pairs taken in
// turn. Reading is linear when the time per variable stays flat from size to size.
//
// bench_settings [largest]   (default 1000000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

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

using PlainMap = std::unordered_map<std::string, std::string>;

// The floor: each line "name=\"value\"" split at its '=' with the quotes taken off, stored
// by name (a later line replaces an earlier one); group lines and braces are skipped.
void parsePlain(PlainMap &map, std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    map.insert_or_assign(std::string(name), std::string(value));
  }
}

double parsePlainSeconds(PlainMap &map, const std::string &text) {
  return bench::processorSecondsOf([&] { parsePlain(map, text); });
}

void printRow(long n, double mb, const char *what, const bench::Pairs &p) {
  std::printf("%10ld %7.1f  %-5s %9.3f %10.3f %9.3f %10.3f  %s\n", n, mb, what, p.medianWork(),
              p.medianWork() * 1e6 / n, p.medianFloor(), p.medianFloor() * 1e6 / n, p.ratioText().c_str());
}

}  // namespace

int main(int argc, char **argv) {
  long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::printf("%10s %7s  %-5s %9s %10s %9s %10s  %s\n", "variables", "MB", "step", "read s", "us/var", "floor s",
              "floor us/v", "ratio to floor (range, pairs, load)");
  bench::PairRule rule;
  rule.maxSeconds = 30;
  for (long n = 10000; n <= largest; n *= 10) {
    const std::string text = generate(n);
    bool failed = false;
    // Into an empty group and an empty map: a fresh pair each time.
    bench::Pairs read = bench::measurePairs(
        [&] {
          velk::DbNodePtr group(VELK_DB_Group_new("settings"));
          double s = readInto(group.get(), text);
          failed |= s < 0;
          return s;
        },
        [&] {
          PlainMap map;
          return parsePlainSeconds(map, text);
        },
        rule);
    // Again into a group and a map that hold every variable already.
    velk::DbNodePtr group(VELK_DB_Group_new("settings"));
    PlainMap map;
    failed |= readInto(group.get(), text) < 0;
    parsePlainSeconds(map, text);
    bench::Pairs merge = bench::measurePairs(
        [&] {
          double s = readInto(group.get(), text);
          failed |= s < 0;
          return s;
        },
        [&] { return parsePlainSeconds(map, text); }, rule);
    if (failed) {
      std::fprintf(stderr, "bench_settings: reading failed\n");
      return 1;
    }
    printRow(n, text.size() / 1e6, "read", read);
    printRow(n, text.size() / 1e6, "merge", merge);
  }
  return 0;
}
