// The bookings of one graph line of an account or category profile.
#include "br_report2_lines_p.h"

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <report2/be_book_report2.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include "report2/be_book_report2_p.h"

namespace br_report2_detail {

int AccountLines::readTree() {
  // Has to run before select and readSelected, which both work on this tree. It is replaced before
  // the read, so after a failed read the old tree is gone.
  accounts_.reset(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book_, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts_.get());
  if (rv < 0) VELK_LOG_INFO(nullptr, "Unable to read the account tree for the report (%d)", rv);
  return rv;
}

void AccountLines::select(const VELK_STRINGLIST2 *names) {
  // The tree is shared by the profile's lines, so the previous line's selection has to go first,
  // or its accounts would be counted in this line too.
  BE_Account_Tree_SubRuntimeFlags(accounts_.get(), BE_ACCOUNT_RTFLAGS_SELECTED);
  for (unsigned i = 0; i < VELK_StringList2_GetCount(names); i++)
    BE_Account_Tree_SelectAccountAndChildrenByName(accounts_.get(), VELK_StringList2_GetStringAt(names, i), 1);
}

int AccountLines::readSelected(const std::function<void(const be_book_detail::ReportBooking &)> &fn) {
  size_t selected = 0;
  int rv = be_book_detail::forEachSelectedBooking(book_, accounts_.get(), span_.first.get(), span_.last.get(),
                                                  currency_, fn, &selected);
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Unable to add the selected splits to the report (%d)", rv);
    return rv;
  }
  // An empty selection is no failure of the book, so it gets its own code, which
  // forEachAccountLine can tell apart and pass over.
  if (selected == 0) {
    VELK_LOG_INFO(nullptr, "No data for graph, aborting");
    return VELK_ERROR_NO_DATA;
  }
  return 0;
}

int AccountLines::fill(const BR_REPORT2_SETTINGS_GRAPH *line, br::Report2Ptr *out) {
  // Held locally until the end, so *out stays untouched on every error return.
  br::Report2Ptr report(BR_Report2_new());
  int rv = BR_Book_Report2_AccountTree2CategoryTree(book_, BR_Report2_GetCategoryTree(report.get()));
  if (rv < 0) return rv;
  if (const VELK_STRINGLIST2 *names = BR_Report2_SettingsGraph_GetCategoryNameList(line)) {
    select(names);
    BR_REPORT2 *r = report.get();
    rv = readSelected([r](const be_book_detail::ReportBooking &b) { be_book_detail::addBookingToSums(r, b); });
    if (rv < 0) return rv;
  }
  *out = std::move(report);
  return 0;
}

int AccountLines::sumByPeriod(const BR_REPORT2_SETTINGS_GRAPH *line, PeriodSums *sums) {
  const VELK_STRINGLIST2 *names = BR_Report2_SettingsGraph_GetCategoryNameList(line);
  if (names == nullptr) return 0;
  std::vector<std::string> key;
  for (unsigned i = 0; i < VELK_StringList2_GetCount(names); i++) key.emplace_back(VELK_StringList2_GetStringAt(names, i));
  // Names are compared in order, so the same accounts listed differently are read again. readSums_
  // is tested too, because an empty name list would otherwise match the initial empty readNames_.
  // The assignment replaces *sums, period unit included, so lines sharing this object need the
  // same unit.
  if (readSums_ && key == readNames_) {
    *sums = *readSums_;
    return readResult_;
  }
  select(names);
  int rv = readSelected([sums](const be_book_detail::ReportBooking &b) { sums->add(b.date, b.value); });
  // A result without data is remembered like a success, sparing the next line a vain read. Other
  // errors return before the stored read is changed.
  if (rv < 0 && rv != VELK_ERROR_NO_DATA) return rv;
  readNames_ = std::move(key);
  readSums_ = *sums;
  readResult_ = rv;
  return rv;
}

}  // namespace br_report2_detail
