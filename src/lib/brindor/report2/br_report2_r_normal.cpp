// The account graph report: bookings of the named accounts over time, one series per line.
#include <report2/br_report2.h>

#include "br_report2_lines_p.h"
#include "br_report2_render_p.h"

using namespace br_report2_detail;

int BR_Report2_CreateReport(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const char *pngFileName) {
  TimeSeriesPicture picture(settings);
  // A line without bookings uses no level.
  int rv = forEachAccountLine(book, settings, picture.span(), EmptyLine::Skip,
                              [&](AccountLines &accounts, const BR_REPORT2_SETTINGS_GRAPH *line) {
                                PeriodSums sums = picture.newSums();
                                int lineRv = accounts.sumByPeriod(line, &sums);
                                if (lineRv < 0) return lineRv;
                                picture.add(sums, line);
                                return 0;
                              });
  if (rv < 0) return rv;
  return picture.draw(pngFileName);
}
