#pragma once
// The figures the GUI benchmarks print: the process's resident memory, the median of a row's
// times and the times in the order taken.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// One measured step: its times in milliseconds and the resident memory after the last.
struct Step {
  std::vector<double> ms;
  double residentMb = 0;
};

// The resident memory of the process (this one when pid is 0) in MB.
inline double residentMb(pid_t pid = 0) {
  long pages = 0, resident = 0;
  const std::string path = pid ? "/proc/" + std::to_string(pid) + "/statm" : std::string("/proc/self/statm");
  if (FILE *f = std::fopen(path.c_str(), "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The middle value (the upper of the two middle ones); 0 for none.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

inline double slowest(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// "12.3, 45.6, ..." with one decimal.
inline std::string inOrder(const std::vector<double> &values) {
  std::string text;
  char figure[32];
  for (double v : values) {
    std::snprintf(figure, sizeof(figure), "%s%.1f", text.empty() ? "" : ", ", v);
    text += figure;
  }
  return text;
}

}  // namespace bench
