#pragma once
// The bookings of one graph line of an account or category profile, as a report whose
// category tree mirrors the book's accounts.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <report2/br_report2_settings_graph.h>
#include <velkano/error.h>
#include <velkano/stringlist.h>

#include "br_report2_periods_p.h"
#include "br_report2_render_p.h"
#include "report2/be_book_report2_p.h"

namespace br_report2_detail {

class AccountLines {
public:
  AccountLines(BE_BOOK *book, const Span &span, const char *currency) : book_(book), span_(span), currency_(currency) {}

  // Reads the book's account tree → 0 or the read's negative code.
  int readTree();
  // A new report in *out whose category tree mirrors the accounts, with the bookings of the
  // line's named accounts and every account below them in the span and currency added to
  // their categories' sums alone (no bucket, no value kept) → 0; VELK_ERROR_NO_DATA when the
  // line names accounts that have no booking (the report is not made then); or a negative
  // code of the book. A line without names gives a report without values.
  int fill(const BR_REPORT2_SETTINGS_GRAPH *line, br::Report2Ptr *out);
  // Adds the same bookings straight to the empty sums of their periods → 0,
  // VELK_ERROR_NO_DATA or a negative code of the book as fill; a line without names adds
  // nothing. Lines that name the same accounts one after the other (a profile's sums, average
  // and floating average) share one read of the book.
  int sumByPeriod(const BR_REPORT2_SETTINGS_GRAPH *line, PeriodSums *sums);

private:
  // Marks the accounts at the named paths and every account below them selected, and no other.
  void select(const VELK_STRINGLIST2 *names);
  // Hands fn the bookings of the selected accounts in the span and currency → 0,
  // VELK_ERROR_NO_DATA when they have no split there, or the book's negative code.
  int readSelected(const std::function<void(const be_book_detail::ReportBooking &)> &fn);

  BE_BOOK *book_;
  const Span &span_;
  const char *currency_;
  be::AccountTreePtr accounts_;
  // The sums sumByPeriod read last, the names they were read for and the read's result.
  std::vector<std::string> readNames_;
  std::optional<PeriodSums> readSums_;
  int readResult_ = 0;
};

// What a walk over account lines does with a line whose accounts have no bookings.
enum class EmptyLine { Skip, Fail };

// Reads the account tree and calls fn(accounts, line) for each enabled line of the profile,
// which reads the line's bookings through accounts and uses them → 0, or the first negative
// code of the read of the tree or of fn. A line without bookings (fn → VELK_ERROR_NO_DATA) is
// passed over (EmptyLine::Skip) or ends the walk with that code (EmptyLine::Fail). A profile
// without lines reads nothing.
template <typename Fn>
int forEachAccountLine(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const Span &span, EmptyLine empty, Fn fn) {
  if (!BR_Report2_Settings_GetGraphList(settings)) return 0;
  AccountLines accounts(book, span, currencyOf(settings));
  int rv = accounts.readTree();
  if (rv < 0) return rv;
  return forEachEnabledLine(settings, [&](const BR_REPORT2_SETTINGS_GRAPH *line) {
    int lineRv = fn(accounts, line);
    if (lineRv == VELK_ERROR_NO_DATA && empty == EmptyLine::Skip) return 0;
    return lineRv;
  });
}

}  // namespace br_report2_detail
