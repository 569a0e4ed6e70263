// The sums of one line of a time graph per period.
#include "br_report2_periods_p.h"

#include <graphs/br_graph_dataset_fns.h>
#include <report2/br_report2_periods.h>
#include <report2/br_report2_settings.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "br_report2_points_p.h"

namespace br_report2_detail {

PeriodSums::PeriodSums(int dateUnits)
    : unit_(dateUnits == BR_Report2_DateUnits_Days    ? Unit::Day
            : dateUnits == BR_Report2_DateUnits_Years ? Unit::Year
                                                      : Unit::Month) {}

PeriodSums::Sums &PeriodSums::sumsOf(const VELK_DATE *date) {
  const int julian = VELK_Date_GetJulian(date);
  // Further values of the same day skip the map lookup.
  if (last_ != nullptr && julian == lastJulian_) return *last_;
  int x = julian;
  // Moves back to the first of the month: julian day 2460385 on day 15 gives 2460385 - 15 + 1 =
  // 2460371, the same key for every day of that month.
  if (unit_ == Unit::Month)
    x = julian - VELK_Date_GetDay(date) + 1;
  else if (unit_ == Unit::Year)
    x = VELK_Date_GetYear(date);
  lastJulian_ = julian;
  // A new period starts with zero sums. Keeping the pointer works because a std::map does not move
  // its elements on insertion; a container that does would leave last_ dangling.
  last_ = &byX_[x];
  return *last_;
}

void PeriodSums::add(const VELK_DATE *date, double value) {
  VELK_ASSERT(date);
  // The period comes into being here whatever the value, so one that received nothing but zeros
  // still gets a point.
  Sums &s = sumsOf(date);
  s.total += value;
  if (value < 0)
    s.negative += value;
  else
    s.positive += value;
}

void PeriodSums::addTo(BR_GRAPH_DATASET *ds, uint32_t flags, const char *label, int level, int graphType, int dataMode,
                       uint32_t colour, int lineWidth, int dashType) const {
  VELK_ASSERT(ds);
  // Done outside the loop, so a line without any period still gets its subgraph.
  BR_Graph_DataSet_AddSubGraph(ds, label, level, graphType, dataMode, colour, lineWidth, dashType);
  for (const auto &[x, s] : byX_) {
    if (unit_ == Unit::Day)
      VELK_LOG_DEBUG(nullptr, "Adding value (total=%f, pos=%f, neg=%f)", s.total, s.positive, s.negative);
    // The flags act on the drawn value alone and the stored sums stay as they are, so the same
    // sums can be drawn again with other flags.
    addPoint(ds, level, x, chosenSum(s.total, s.negative, s.positive, flags), nullptr);
  }
  // Comes after the last point, as accumulation has to run over the complete, sorted line.
  finishTimeLine(ds, flags, level, dataMode);
}

}  // namespace br_report2_detail

BR_REPORT2_PERIODSUMS *BR_Report2_PeriodSums_new(int dateUnits) { return new BR_REPORT2_PERIODSUMS(dateUnits); }

void BR_Report2_PeriodSums_free(BR_REPORT2_PERIODSUMS *sums) { delete sums; }

void BR_Report2_PeriodSums_AddToDataSet(const BR_REPORT2_PERIODSUMS *sums, BR_GRAPH_DATASET *dataSet, uint32_t flags,
                                        const char *label, int level, int graphType, int dataMode, uint32_t colour,
                                        int lineWidth, int dashType) {
  // Checks the handle alone; addTo checks the data set.
  VELK_ASSERT(sums);
  sums->addTo(dataSet, flags, label, level, graphType, dataMode, colour, lineWidth, dashType);
}
