#pragma once
// Steps shared by the graph-report builders: the data set, the date span, the series of one
// line over time, axis ranges and ticks, and the picture.
#include <graphs/br_graph_dataset.h>
#include <report2/br_report2.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_graph.h>
#include <velkano/holders.h>

#include "br_report2_periods_p.h"

namespace br_report2_detail {

// The profile's date span; a null end is open.
struct Span {
  velk::DatePtr first;
  velk::DatePtr last;
};
Span timeSpanOf(const BR_REPORT2_SETTINGS *settings);

// The profile's currency code, "EUR" when it names none.
const char *currencyOf(const BR_REPORT2_SETTINGS *settings);

// A data set with the profile's titles, Y label and Y precision, the given X data type and
// X label, and doubles on Y.
br::GraphDataSetPtr newDataSet(const BR_REPORT2_SETTINGS *settings, int dataTypeX, const char *labelX);

// True for a line the builders draw.
bool isEnabled(const BR_REPORT2_SETTINGS_GRAPH *line);

// Calls fn(line) for each enabled line of the profile, in list order, until it returns a
// negative code → 0 or that code.
template <typename Fn>
int forEachEnabledLine(const BR_REPORT2_SETTINGS *settings, Fn fn) {
  const BR_REPORT2_SETTINGS_GRAPH_LIST *lines = BR_Report2_Settings_GetGraphList(settings);
  for (BR_REPORT2_SETTINGS_GRAPH *line = lines ? BR_Report2_SettingsGraph_List_First(lines) : nullptr; line;
       line = BR_Report2_SettingsGraph_List_Next(line)) {
    if (!isEnabled(line)) continue;
    int rv = fn(line);
    if (rv < 0) return rv;
  }
  return 0;
}

// A picture of series over time: dates on X in the profile's date units, one series per
// line added, each on the next level.
class TimeSeriesPicture {
public:
  explicit TimeSeriesPicture(const BR_REPORT2_SETTINGS *settings);
  // The profile's date span.
  const Span &span() const { return span_; }
  // Empty sums for one line, by the profile's date units.
  PeriodSums newSums() const { return PeriodSums(dateUnits_); }
  // Adds the line's sums as one series on the next level, a point per day, month or year.
  void add(const PeriodSums &sums, const BR_REPORT2_SETTINGS_GRAPH *line);
  // Sets the time axes over the span and draws the picture (see drawPicture);
  // VELK_ERROR_NO_DATA and no file when no line has a point in the span.
  int draw(const char *pngFileName);

private:
  const BR_REPORT2_SETTINGS *settings_;
  br::GraphDataSetPtr ds_;
  int dateUnits_;
  Span span_;
  int level_ = 1;
};

// Ranges of a bar graph: X from the bars with one position to spare on each side; Y from 0
// (or the lowest bar) to the highest bar (or 0) with headroom beyond the bars, so every bar
// lies inside.
void setBarRanges(BR_GRAPH_DATASET *ds);

// Adds the Y ticks of the data set's Y range.
void addYTicks(BR_GRAPH_DATASET *ds);

// Draws the data set with the profile's look and size into a PNG file → 0, VELK_ERROR_INVALID
// without a look, or the graph code's negative code. No file is written on failure.
int drawPicture(const BR_REPORT2_SETTINGS *settings, BR_GRAPH_DATASET *ds, const char *pngFileName);

}  // namespace br_report2_detail
