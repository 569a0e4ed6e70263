#pragma once
// The sums of one line of a time graph per period (a day, a month or a year), filled in one
// pass over its values: each value goes straight into its period's sums by the sum rule of the
// report's buckets, without a bucket per day, a kept value or a search of a list. The graph
// builders draw from it what filing into a report, folding it and turning its buckets into
// points would give.
#include <climits>
#include <cstdint>
#include <map>

#include <graphs/br_graph_dataset.h>
#include <report2/br_report2_periods.h>
#include <velkano/date.h>

namespace br_report2_detail {

class PeriodSums {
public:
  // Periods of BR_Report2_DateUnits: days, years, or months for any other value.
  explicit PeriodSums(int dateUnits);
  // Copies hold the same sums; the day met last is not carried over.
  PeriodSums(const PeriodSums &other) : unit_(other.unit_), byX_(other.byX_) {}
  PeriodSums &operator=(const PeriodSums &other) {
    unit_ = other.unit_;
    byX_ = other.byX_;
    lastJulian_ = INT_MIN;
    last_ = nullptr;
    return *this;
  }

  // Adds the value to the sums of the period of date: the total, and the negative sums for a
  // value below zero, else the positive ones.
  void add(const VELK_DATE *date, double value);

  // Adds a subgraph (label, level, graph type, data mode, colour, line width, dash type) and
  // one point per period that received a value, X the period's julian day (days), the julian
  // day of the first of the month (months) or the year, Y the sum the graph-line flags choose;
  // then sorts every point of the data set by X and applies the line's accumulation and data
  // mode, as BR_Report2_Add*Data2DataSet do.
  void addTo(BR_GRAPH_DATASET *ds, uint32_t flags, const char *label, int level, int graphType, int dataMode,
             uint32_t colour, int lineWidth, int dashType) const;

private:
  enum class Unit { Day, Month, Year };
  struct Sums {
    double total = 0;
    double negative = 0;
    double positive = 0;
  };
  Sums &sumsOf(const VELK_DATE *date);

  Unit unit_;
  std::map<int, Sums> byX_;  // by the X of the period, earliest first
  // The sums of the last day met: values mostly come day after day.
  int lastJulian_ = INT_MIN;
  Sums *last_ = nullptr;
};

}  // namespace br_report2_detail

// The handle the flat interface gives out for a line's sums.
struct BR_REPORT2_PERIODSUMS : br_report2_detail::PeriodSums {
  using PeriodSums::PeriodSums;
};
