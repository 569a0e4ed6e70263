// Moving book data into graph reports.
#include "report2/be_book_report2.h"

#include "engine/lib/book/be_account.h"
#include "engine/lib/book/be_account_fns.h"
#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"
#include "engine/lib/book/be_book_tabletypes.h"
#include "engine/lib/book/be_split.h"
#include "engine/lib/book/be_transaction.h"
#include "report2/be_book_report2_p.h"
#include "report2/br_report2.h"
#include "report2/br_report2_category.h"
#include "report2/br_report2_category_fns.h"
#include "report2/br_report2_datapair.h"
#include "report2/br_report2_periods_p.h"

#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include <functional>
#include <unordered_map>
#include <vector>

namespace {

BR_REPORT2_CATEGORY *categoryOf(const BE_ACCOUNT *a) {
  BR_REPORT2_CATEGORY *c = BR_Report2_Category_new();
  BR_Report2_Category_SetId(c, BE_Account_GetId(a));
  BR_Report2_Category_SetName(c, BE_Account_GetName(a));
  return c;
}

// Mirrors the children of account below parent, depth first.
void addChildren(const BE_ACCOUNT *account, BR_REPORT2_CATEGORY *parent) {
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirstChild(account); a; a = BE_Account_Tree_GetNext(a)) {
    BR_REPORT2_CATEGORY *c = categoryOf(a);
    BR_Report2_Category_Tree_AddChild(parent, c);
    addChildren(a, c);
  }
}

// The value a split's booking adds: the amount, negated for reverse-sign accounts.
double bookedValue(const STV_VALUE *amount, bool reverseSign) {
  const double v = STV_Value_GetValueAsDouble(amount);
  return reverseSign ? -v : v;
}

// Files one booking: category its account, its date and value, label the split's memo or
// else the transaction's. A booking the report refuses is dropped.
void addBooking(BR_REPORT2 *report, const be_book_detail::ReportBooking &b) {
  const char *memo = b.memo;
  if (memo == nullptr || *memo == 0) memo = b.transactionMemo;
  br::Report2DataPairPtr value(BR_Report2_DataPair_new());
  BR_Report2_DataPair_SetCategoryId(value.get(), b.accountId);
  BR_Report2_DataPair_SetDate(value.get(), b.date);
  BR_Report2_DataPair_SetValue(value.get(), b.value);
  BR_Report2_DataPair_SetLabel(value.get(), memo);
  if (BR_Report2_AddDataPair(report, value.get()) == 0) value.release();
}

// The book's account tree → 0 with it in *accounts, or the read's code (logged).
int readAccounts(BE_BOOK *book, be::AccountTreePtr *accounts) {
  accounts->reset(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts->get());
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the account tree for the report (%d)", rv);
  return rv < 0 ? rv : 0;
}

// Whether an account's amounts are booked with reversed sign, asked of its type once per
// account: a type without a valid group is logged once, not once per booking.
class ReverseSigns {
 public:
  bool operator()(uint32_t accountId, const BE_ACCOUNT *account) {
    if (account == nullptr) return false;
    auto [it, added] = byId_.emplace(accountId, false);
    if (added) it->second = BE_AccountType_NeedReverseSign(BE_Account_GetType(account)) != 0;
    return it->second;
  }

 private:
  std::unordered_map<uint32_t, bool> byId_;
};

// Calls fn for the booking of each split of the period and commodity whose account wanted
// takes (NULL: every split), in the order the book stores them; a split without date or
// amount is counted in *taken (when given) but not handed to fn. The transaction's memo is read
// only withMemos. → 0 or the reader's code.
int forEachBooking(BE_BOOK *book, const be_book_detail::AccountIndex &accounts, const VELK_DATE *fromDate,
                   const VELK_DATE *toDate, const char *commodityCode, bool withMemos,
                   const be_book_detail::AccountFilterFn &wanted,
                   const std::function<void(const be_book_detail::ReportBooking &)> &fn, size_t *taken = nullptr) {
  using be_book_detail::SplitFacts;
  ReverseSigns reverseSigns;
  return be_book_detail::forEachSplitFacts(
      book, fromDate, toDate, commodityCode, withMemos, accounts,
      [&](const SplitFacts &s) {
        if (taken != nullptr) ++*taken;
        if (s.date == nullptr || s.amount == nullptr) return;
        fn(be_book_detail::ReportBooking{s.accountId, s.date,
                                         bookedValue(s.amount, reverseSigns(s.accountId, s.account)),
                                         withMemos ? s.memo : nullptr, s.transactionMemo});
      },
      wanted);
}

}  // namespace

int BR_Book_Report2_AccountTree2CategoryTree(BE_BOOK *book, BR_REPORT2_CATEGORY_TREE *categoryTree) {
  VELK_ASSERT(book);
  VELK_ASSERT(categoryTree);
  be::AccountTreePtr accounts;
  int rv = readAccounts(book, &accounts);
  if (rv < 0) return rv;
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(accounts.get()); a; a = BE_Account_Tree_GetNext(a)) {
    BR_REPORT2_CATEGORY *c = categoryOf(a);
    BR_Report2_Category_Tree_Add(categoryTree, c);
    addChildren(a, c);
  }
  return 0;
}

void BR_Book_Report2_SplitList2Report(BE_BOOK *book, BR_REPORT2 *report, const BE_SPLIT_LIST *splits) {
  VELK_ASSERT(report);
  VELK_ASSERT(splits);
  for (BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s)) {
    const BE_TRANSACTION *t = BE_Split_GetTmpTransaction(s);
    const VELK_DATE *date = t ? BE_Transaction_GetDate(t) : nullptr;
    const STV_VALUE *amount = BE_Split_GetAmount(s);
    if (date == nullptr || amount == nullptr) continue;
    addBooking(report, be_book_detail::ReportBooking{
                           BE_Split_GetAccountId(s), date,
                           bookedValue(amount, BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_REVERSESIGN),
                           BE_Split_GetMemo(s), BE_Transaction_GetMemo(t)});
  }
}

namespace be_book_detail {

int forEachSelectedBooking(BE_BOOK *book, const BE_ACCOUNT_TREE *accounts, const VELK_DATE *fromDate,
                           const VELK_DATE *toDate, const char *commodityCode,
                           const std::function<void(const ReportBooking &)> &fn, size_t *selected) {
  VELK_ASSERT(accounts);
  *selected = 0;
  AccountIndex index(accounts);
  auto isSelected = [](const BE_ACCOUNT *account) {
    return account != nullptr && (BE_Account_GetRuntimeFlags(account) & BE_ACCOUNT_RTFLAGS_SELECTED);
  };
  // The selected accounts by id, as the index finds them; only their splits are read.
  std::vector<uint32_t> ids;
  for (const BE_ACCOUNT *a = BE_Account_Tree_GetFirst(accounts); a; a = BE_Account_Tree_GetBelow(a))
    if (isSelected(index.find(BE_Account_GetId(a)))) ids.push_back(BE_Account_GetId(a));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  ReverseSigns reverseSigns;
  const int rv = forEachSplitOfAccounts(
      book, ids, fromDate, toDate, commodityCode, false, index, [&](const AccountSplitFacts &s) {
        ++*selected;
        if (s.date == nullptr || s.amount == nullptr) return;
        const bool reverseSign = reverseSigns(s.accountId, s.account);
        fn(ReportBooking{s.accountId, s.date, reverseSign ? -*s.amount : *s.amount, s.memo, s.transactionMemo});
      });
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the bookings of the selected accounts (%d)", rv);
  return rv;
}

void addBookingToSums(BR_REPORT2 *report, const ReportBooking &booking) {
  VELK_ASSERT(report);
  BR_REPORT2_CATEGORY *c = BR_Report2_Category_Tree_GetById(BR_Report2_GetCategoryTree(report), booking.accountId);
  if (c == nullptr) {
    VELK_LOG_INFO(nullptr, "Ignoring datapair for non-existing category");
    return;
  }
  BR_Report2_Category_AddToSums(c, booking.value);
}

}  // namespace be_book_detail

int BE_Book_Report2_ReadMatchingSplits(BE_BOOK *book, BR_REPORT2 *report, const VELK_DATE *fromDate,
                                       const VELK_DATE *toDate, const char *accountPathPattern,
                                       const char *commodityCode) {
  using namespace be_book_detail;
  VELK_ASSERT(report);
  be::AccountTreePtr accounts;
  int rv = readAccounts(book, &accounts);
  if (rv < 0) return rv;
  AccountIndex index(accounts.get());
  AccountPathMatcher matcher(accountPathPattern ? accountPathPattern : "");
  AccountFilterFn wanted;
  if (accountPathPattern != nullptr)
    wanted = [&matcher](uint32_t accountId, const BE_ACCOUNT *account) { return matcher(accountId, account); };
  rv = forEachBooking(book, index, fromDate, toDate, commodityCode, true, wanted,
                      [report](const ReportBooking &b) { addBooking(report, b); });
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to add the splits to the report (%d)", rv);
  return rv;
}

int BE_Book_Report2_SumMatchingSplits(BE_BOOK *book, BR_REPORT2_PERIODSUMS *const *sums,
                                      const char *const *accountPathPatterns, size_t count, const VELK_DATE *fromDate,
                                      const VELK_DATE *toDate, const char *commodityCode) {
  using namespace be_book_detail;
  // No line asks for anything: nothing to read (the arrays may then be NULL).
  if (count == 0) return 0;
  VELK_ASSERT(sums);
  VELK_ASSERT(accountPathPatterns);
  for (size_t i = 0; i < count; i++) VELK_ASSERT(sums[i]);
  be::AccountTreePtr accounts;
  int rv = readAccounts(book, &accounts);
  if (rv < 0) return rv;
  AccountIndex index(accounts.get());
  std::vector<AccountPathMatcher> matchers;
  for (size_t i = 0; i < count; i++) matchers.emplace_back(accountPathPatterns[i] ? accountPathPatterns[i] : "", true);
  // Per account, decided once: the sums of the lines that take it. A split of an account the
  // book lacks belongs to no line.
  std::unordered_map<uint32_t, std::vector<BR_REPORT2_PERIODSUMS *>> linesOfAccount;
  auto wanted = [&](uint32_t accountId, const BE_ACCOUNT *account) {
    auto [it, added] = linesOfAccount.try_emplace(accountId);
    if (added && account != nullptr)
      for (size_t i = 0; i < count; i++)
        if (accountPathPatterns[i] == nullptr || matchers[i](accountId, account)) it->second.push_back(sums[i]);
    return !it->second.empty();
  };
  // One read of the splits serves every line; a split no line takes is dropped unread.
  rv = forEachBooking(book, index, fromDate, toDate, commodityCode, false, wanted, [&](const ReportBooking &b) {
    auto it = linesOfAccount.find(b.accountId);
    if (it == linesOfAccount.end()) return;
    for (BR_REPORT2_PERIODSUMS *line : it->second) line->add(b.date, b.value);
  });
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to add the splits to the lines' sums (%d)", rv);
  return rv;
}
