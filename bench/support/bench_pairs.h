#pragma once
// Pairs of measurements of one piece of work and its floor, taken in turn (work, floor, work,
// floor …) so that a busy machine slows both alike, repeated until the ratio of each pair to
// its floor settles or the pairs run out. The ratio's median and range are what a benchmark
// prints: one pair on a shared machine says little, and neither does a figure taken while
// other work ran: every row also prints the load average of the minute it was taken in.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace bench {

// Wall-clock seconds the work takes.
inline double secondsOf(const std::function<void()> &work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Wall-clock milliseconds the work takes.
inline double msOf(const std::function<void()> &work) { return secondsOf(work) * 1000.0; }

// Processor seconds the process has used so far: on a shared machine what the work itself
// costs, where wall time also holds the waits for other programs.
inline double processorSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Processor seconds the work takes (of the whole process: for work on one thread).
inline double processorSecondsOf(const std::function<void()> &work) {
  const double start = processorSeconds();
  work();
  return processorSeconds() - start;
}

// The system's load average over the last minute (-1 when unknown).
inline double loadAverage() {
  double load[1];
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// "load 0.42" or "load 0.42-2.10": the load averages seen while a row was measured.
inline std::string loadText(double first, double last) {
  char text[48];
  const double low = std::min(first, last), high = std::max(first, last);
  if (high - low < 0.005)
    std::snprintf(text, sizeof(text), "load %.2f", high);
  else
    std::snprintf(text, sizeof(text), "load %.2f-%.2f", low, high);
  return text;
}

// "(goal: at most 1.5)" when met, "(goal: at most 1.5; MISSED)" when not.
inline std::string goalText(const std::string &goal, bool met) { return "(goal: " + goal + (met ? ")" : "; MISSED)"); }

// "(goal: under 1000 ms)", with "; MISSED" when ms is not under goalMs.
inline std::string underGoal(double ms, double goalMs) {
  return goalText("under " + std::to_string(static_cast<long>(goalMs + 0.5)) + " ms", ms < goalMs);
}

struct PairRule {
  int minPairs = 5;        // always taken
  int maxPairs = 15;       // never more
  double maxSeconds = 60;  // no new pair after this much wall time (once minPairs are taken)
  // Settled: the middle half of the ratios lies within this fraction of their median.
  double settledSpread = 0.10;
};

struct Pairs {
  std::vector<double> work, floor, ratio;  // in the order taken
  bool settled = false;
  double loadFirst = -1, loadLast = -1;  // load average before the first pair and after the last

  static double median(std::vector<double> v) {
    if (v.empty())
      return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  static double quantile(std::vector<double> v, double q) {
    if (v.empty())
      return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
  }
  double medianRatio() const { return median(ratio); }
  double minRatio() const { return ratio.empty() ? 0 : *std::min_element(ratio.begin(), ratio.end()); }
  double maxRatio() const { return ratio.empty() ? 0 : *std::max_element(ratio.begin(), ratio.end()); }
  double medianWork() const { return median(work); }
  double maxWork() const { return work.empty() ? 0 : *std::max_element(work.begin(), work.end()); }
  double medianFloor() const { return median(floor); }
  // "1.23 (1.10-1.40, 7 pairs, load 0.31)" with ", not settled" when the spread stayed wide.
  std::string ratioText() const {
    char text[96];
    std::snprintf(text, sizeof(text), "%.2f (%.2f-%.2f, %zu pairs%s, ", medianRatio(), minRatio(), maxRatio(),
                  ratio.size(), settled ? "" : ", not settled");
    return text + loadText(loadFirst, loadLast) + ")";
  }
  // The goal of a ratio at most maxRatio, marked missed when the median is above it.
  std::string ratioGoal(double maxRatio) const {
    char goal[40];
    std::snprintf(goal, sizeof(goal), "ratio at most %.1f", maxRatio);
    return goalText(goal, medianRatio() <= maxRatio);
  }
};

// Whether the middle half of the ratios lies within rule.settledSpread of their median.
inline bool ratiosSettled(const std::vector<double> &ratios, const PairRule &rule) {
  const double mid = Pairs::median(ratios);
  if (mid <= 0)
    return false;
  return (Pairs::quantile(ratios, 0.75) - Pairs::quantile(ratios, 0.25)) / mid <= rule.settledSpread;
}

// Pairs of measurements a benchmark took in turn itself (work[i] beside floor[i]), the load
// average read before the first of them.
inline Pairs pairsOf(const std::vector<double> &work, const std::vector<double> &floor, double loadFirst,
                     const PairRule &rule = PairRule()) {
  Pairs p;
  p.work = work;
  p.floor = floor;
  for (size_t i = 0; i < work.size() && i < floor.size(); i++) p.ratio.push_back(floor[i] > 0 ? work[i] / floor[i] : 0);
  p.settled = static_cast<int>(p.ratio.size()) >= rule.minPairs && ratiosSettled(p.ratio, rule);
  p.loadFirst = loadFirst;
  p.loadLast = loadAverage();
  return p;
}

// Takes pairs in turn: work() then floor(), each returning the measured figure (seconds, or
// whatever both measure alike); rule.maxSeconds counts wall time.
inline Pairs measurePairs(const std::function<double()> &work, const std::function<double()> &floor,
                          const PairRule &rule = PairRule()) {
  Pairs p;
  p.loadFirst = loadAverage();
  const auto start = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  for (int i = 0; i < rule.maxPairs; i++) {
    if (i >= rule.minPairs && (p.settled || spent() >= rule.maxSeconds))
      break;
    const double w = work();
    const double f = floor();
    p.work.push_back(w);
    p.floor.push_back(f);
    p.ratio.push_back(f > 0 ? w / f : 0);
    p.settled = static_cast<int>(p.ratio.size()) >= rule.minPairs && ratiosSettled(p.ratio, rule);
  }
  p.loadLast = loadAverage();
  return p;
}

// Pairs of the seconds that work and floor take, each run once a pair.
inline Pairs measureSeconds(const std::function<void()> &work, const std::function<void()> &floor,
                            const PairRule &rule = PairRule()) {
  return measurePairs([&] { return secondsOf(work); }, [&] { return secondsOf(floor); }, rule);
}

// Pairs taken over a list of texts, for each the floor first and then the work on the text: the
// milliseconds of both, all texts measured (no rule ends them early).
inline Pairs measureTextsMs(std::initializer_list<const char *> texts, const std::function<void(const char *)> &work,
                            const std::function<void()> &floor) {
  const double loadFirst = loadAverage();
  std::vector<double> works, floors;
  for (const char *text : texts) {
    floors.push_back(msOf(floor));
    works.push_back(msOf([&] { work(text); }));
  }
  return pairsOf(works, floors, loadFirst);
}

}  // namespace bench
