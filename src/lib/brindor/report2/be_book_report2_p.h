#pragma once
// Graph reports filled straight from the book, without a split list.
#include <cstddef>
#include <cstdint>
#include <functional>

typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BE_BOOK BE_BOOK;
typedef struct BR_REPORT2 BR_REPORT2;
typedef struct VELK_DATE VELK_DATE;

namespace be_book_detail {

// What one split books into a graph report: its account, its transaction's date, its amount
// as a double (negated for accounts whose amounts have a reversed sign), and its memo and its
// transaction's (NULL when unset or not asked for). The pointers hold during the call only.
struct ReportBooking {
  uint32_t accountId;
  const VELK_DATE *date;
  double value;
  const char *memo;
  const char *transactionMemo;
};

// Calls fn for the booking of each split of the period and commodity whose account is marked
// selected in accounts (the book's account tree, with BE_ACCOUNT_RTFLAGS_SELECTED set where
// wanted): the splits BE_Book_ReadSplitListForSelectedAccounts selects, in the order the book
// stores them; the splits of other accounts are passed over unread. *selected is the number of
// those splits; one without date or amount counts there but is not handed to fn. Memos are not
// read. → 0 or the reader's code.
int forEachSelectedBooking(BE_BOOK *book, const BE_ACCOUNT_TREE *accounts, const VELK_DATE *fromDate,
                           const VELK_DATE *toDate, const char *commodityCode,
                           const std::function<void(const ReportBooking &)> &fn, size_t *selected);

// Adds the booking to the sums of its account's category alone (BR_Report2_Category_AddToSums),
// for reports that show only those: no bucket and no value is made. A booking whose category
// the report lacks is dropped.
void addBookingToSums(BR_REPORT2 *report, const ReportBooking &booking);

}  // namespace be_book_detail
