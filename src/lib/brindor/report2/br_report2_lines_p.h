#pragma once
// The bookings of one graph line of an account or category profile, as a report whose
// category tree mirrors the book's accounts.
#include <engine/lib/book/be_account.h>
#include <report2/br_report2_settings_graph.h>
#include <velkano/error.h>

#include "br_report2_render_p.h"

namespace br_report2_detail {

class AccountLines {
 public:
  AccountLines(BE_BOOK *book, const Span &span, const char *currency)
      : book_(book), span_(span), currency_(currency) {}

  // Reads the book's account tree → 0 or the read's negative code.
  int readTree();
  // A new report in *out whose category tree mirrors the accounts, holding the bookings of
  // the line's named accounts and every account below them in the span and currency → 0;
  // VELK_ERROR_NO_DATA when the line names accounts that have no booking (the report is
  // not made then); or a negative code of the book. A line without names gives a report
  // without values. Filing::SumsOnly adds each value to its category's sums alone, for
  // reports that show nothing else.
  enum class Filing { Buckets, SumsOnly };
  int fill(const BR_REPORT2_SETTINGS_GRAPH *line, br::Report2Ptr *out, Filing filing = Filing::Buckets);

 private:
  BE_BOOK *book_;
  const Span &span_;
  const char *currency_;
  be::AccountTreePtr accounts_;
};

// What a walk over account lines does with a line whose accounts have no bookings.
enum class EmptyLine { Skip, Fail };

// Reads the account tree and hands each enabled line of the profile with its filled report to
// fn(line, report) → 0, or the first negative code of the read, of a fill or of fn. A line
// without bookings is passed over (EmptyLine::Skip) or ends the walk with its
// VELK_ERROR_NO_DATA (EmptyLine::Fail). A profile without lines reads nothing.
template <typename Fn>
int forEachAccountLine(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const Span &span,
                       AccountLines::Filing filing, EmptyLine empty, Fn fn) {
  if (!BR_Report2_Settings_GetGraphList(settings))
    return 0;
  AccountLines accounts(book, span, currencyOf(settings));
  int rv = accounts.readTree();
  if (rv < 0)
    return rv;
  return forEachEnabledLine(settings, [&](const BR_REPORT2_SETTINGS_GRAPH *line) {
    br::Report2Ptr report;
    int lineRv = accounts.fill(line, &report, filing);
    if (lineRv == VELK_ERROR_NO_DATA && empty == EmptyLine::Skip)
      return 0;
    if (lineRv < 0)
      return lineRv;
    return fn(line, report.get());
  });
}

}  // namespace br_report2_detail
