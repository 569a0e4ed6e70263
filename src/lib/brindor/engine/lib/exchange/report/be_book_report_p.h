#pragma once
// Per-account sums of splits for reports that show only the sums: each split is added once
// to its account's sums (no row per split, no copy of a split), and the report's categories
// are filled from those sums afterwards, per account group where a report asks so.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <strovia/holders.h>

typedef struct BE_SPLIT BE_SPLIT;
typedef struct BR_REPORT_CFG BR_REPORT_CFG;
typedef struct BR_REPORT_DATA BR_REPORT_DATA;
typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_DATE VELK_DATE;

namespace be_book_detail {
class AccountIndex;
}

namespace be_book_report_detail {

// Every account group.
constexpr int kAllGroups = -1;

class AccountSums {
public:
  // rolledUp: for sums rolled up the account tree (splits without account or amount are left
  // out, as BE_Book_Report_SumSplitsIntoReportData does); else for sums per account (splits
  // without transaction date or amount are left out, as BE_Book_Report_AddSplitsToReportData
  // does).
  explicit AccountSums(bool rolledUp) : rolledUp_(rolledUp) {}

  // A split of a list read with its transaction, account path and account type.
  void addSplit(const BE_SPLIT *split);
  // A split given by its parts; label is the account's path (NULL when none) and must outlive
  // the sums.
  void add(uint32_t accountId, uint32_t accountType, const char *label, const VELK_DATE *date,
           const STV_VALUE *amount);

  // Adds the sums of the accounts of group (an account type group, or kAllGroups) to the
  // report's categories, negated when the configuration says so: per account (id and label
  // as the splits gave them), or rolled up to every parent of the account in accounts.
  void fill(BR_REPORT_DATA *reportData, const BR_REPORT_CFG *reportCfg, int group,
            be_book_detail::AccountIndex *accounts) const;
  // The sum of every amount of the accounts of group, as the splits gave them (a new value).
  stv::ValuePtr total(int group) const;

private:
  struct Account {
    uint32_t id;
    int group;
    const char *label;
    stv::ValuePtr nonNegative;  // sum of the amounts >= 0, NULL when there was none
    stv::ValuePtr negative;     // sum of the amounts < 0, NULL when there was none
  };
  bool rolledUp_;
  std::vector<Account> accounts_;  // in the order the splits first named them
  std::unordered_map<uint32_t, size_t> byId_;
};

}  // namespace be_book_report_detail
