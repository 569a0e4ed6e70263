#pragma once
// The splits of a date range and commodity read as the few fields reports need, straight
// from the stored objects: no record is built per split or per transaction. It selects the
// same splits, in the same order, as BE_Book_ReadSplitListByDateAndCommodity.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <velkano/holders.h>

#include "engine/lib/book/be_account_index_p.h"
#include "engine/lib/book/be_book_p.h"

typedef struct BE_COMMODITY_LIST BE_COMMODITY_LIST;
typedef struct STV_COLUMN_LIST STV_COLUMN_LIST;
typedef struct STV_VALUE STV_VALUE;
typedef struct VELK_DATE VELK_DATE;

namespace be_book_detail {

// Calls fn(object) for each object of the query (NULL: every object) until one returns non-zero:
// negative for a failure, positive to stop early. → 0, what fn returned to end the walk, or
// the query's own negative code (none found is no failure).
template <typename Fn>
int forEachQueryObject(BE_BOOK *book, int tableType, int queryFlags, const char *query, Fn fn) {
  struct Walk {
    Fn &fn;
    int ended = 0;
  } walk{fn};
  auto step = [](BE_BOOK *, int, STV_OBJECT *object, void *user) -> void * {
    Walk *w = static_cast<Walk *>(user);
    const int rv = w->fn(object);
    if (rv == 0)
      return nullptr;
    if (rv < 0)
      VELK_LOG_INFO(BE_LOGDOMAIN, "Error reading object %u (%d)", STV_Object_GetObjectId(object), rv);
    w->ended = rv;
    return w;
  };
  const int rv = BE_Book_ForEveryQueryObject(book, tableType, queryFlags, query, step, &walk, nullptr);
  if (walk.ended != 0)
    return walk.ended;
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to walk the objects of the query (%d)", rv);
    return rv;
  }
  return 0;
}

// Calls fn(object) for each object of the query (NULL: every object), in id order, with only
// the fields at fieldIndexes read, until one returns non-zero (as forEachQueryObject). The
// object is reused for the next one: fn keeps nothing of it.
template <typename Fn>
int forEachQueryFields(BE_BOOK *book, int tableType, const char *query, const std::vector<int> &fieldIndexes, Fn fn) {
  auto step = [](STV_OBJECT *object, void *user) -> int { return (*static_cast<Fn *>(user))(object); };
  return readQueryFields(book, tableType, query, fieldIndexes.data(), static_cast<uint32_t>(fieldIndexes.size()),
                         step, &fn);
}

// Query texts of the split selections: transactions dated from firstDate to lastDate (either
// may be NULL; empty for no bound), and the splits of the transactions firstId to lastId
// (a query that matches none when firstId > lastId).
std::string dateRangeQuery(const VELK_DATE *firstDate, const VELK_DATE *lastDate);
std::string transactionIdRangeQuery(uint32_t firstId, uint32_t lastId);

// The commodity id a code selects into *filter: 0 for every commodity (NULL or empty code;
// the lookup would otherwise pick the first commodity without a code). False when the list
// has no commodity of that code: amounts of different currencies are never mixed, so such a
// code selects nothing.
bool selectedCommodity(const BE_COMMODITY_LIST *commodities, const char *commodityCode, uint32_t *filter);

// Index of the named column in a record type's stored columns (a list the call takes and
// frees), -1 when it has none.
int columnIndexOf(STV_COLUMN_LIST *columns, const char *name);

// Days read from stored texts, each made once: many records share few days. A day is its
// index; its date lives as long as the cache.
class DayCache {
 public:
  static constexpr uint32_t kNoDay = UINT32_MAX;
  // The day a stored text names into *day (kNoDay for a NULL or empty text) → 0, or
  // VELK_ERROR_BAD_DATA for a text that is no day, as the record reader.
  int add(const char *text, uint32_t *day);
  const VELK_DATE *date(uint32_t day) const { return day == kNoDay ? nullptr : dates_[day].get(); }
  uint32_t count() const { return static_cast<uint32_t>(dates_.size()); }

 private:
  std::unordered_map<std::string, uint32_t> index_;
  std::vector<velk::DatePtr> dates_;
};

// What a report reads of one split. The pointers are valid during the call only.
struct SplitFacts {
  uint32_t accountId;
  BE_ACCOUNT *account;             // the split's account in the caller's tree, or NULL
  const STV_VALUE *amount;         // NULL when the split has none
  const VELK_DATE *date;           // its transaction's date, NULL when that has none
  const char *memo;                // the split's memo, NULL when unset
  const char *transactionMemo;     // its transaction's memo (NULL when unset or not asked for)
};

using SplitFactsFn = std::function<void(const SplitFacts &)>;
// Whether the splits of an account (id, and the account in the caller's tree or NULL) are
// wanted; the others are dropped before their amount or memo is read.
using AccountFilterFn = std::function<bool(uint32_t accountId, const BE_ACCOUNT *account)>;

// Whether an account's path matches a pattern (as VELK_Text_ComparePattern matches), decided
// once per account; a split without a known account matches no pattern. With descendants,
// an account below a matching one matches too: a pattern names accounts with what lies below
// them.
class AccountPathMatcher {
 public:
   explicit AccountPathMatcher(const char *pattern, bool withDescendants = false)
       : pattern_(pattern), withDescendants_(withDescendants) {}
   bool operator()(uint32_t accountId, const BE_ACCOUNT *account);

 private:
  std::string pattern_;
  bool withDescendants_;
  std::unordered_map<uint32_t, bool> byId_;
};

// Calls each for every split of a transaction dated firstDate to lastDate (NULL: open) in the
// commodity of commodityCode (NULL or empty: every commodity; a code the book does not know
// selects nothing), in the order the book stores them, whose account wanted accepts (NULL:
// every account). accounts is the book's account tree.
// → 0, or the negative code of a failed read.
int forEachSplitFacts(BE_BOOK *book, const VELK_DATE *firstDate, const VELK_DATE *lastDate,
                      const char *commodityCode, bool withTransactionMemos, const AccountIndex &accounts,
                      const SplitFactsFn &each, const AccountFilterFn &wanted = nullptr);

// What a report reads of one split of its accounts: the amount already a number.
struct AccountSplitFacts {
  uint32_t accountId;
  BE_ACCOUNT *account;          // the split's account in the caller's tree, or NULL
  const double *amount;         // NULL when the split has none
  const VELK_DATE *date;        // its transaction's date, NULL when that has none
  const char *memo;             // the split's memo (NULL when unset or not asked for)
  const char *transactionMemo;  // its transaction's memo (NULL when unset or not asked for)
};
using AccountSplitFactsFn = std::function<void(const AccountSplitFacts &)>;

// Calls each for every split on one of the accounts (accountIds) of a transaction dated
// firstDate to lastDate (NULL: open) in the commodity of commodityCode (as forEachSplitFacts),
// in the order the book stores them, with the memos when withMemos is set. The transactions
// and splits are read as forEachSplitFacts reads them, but in parts on several threads
// (STV_DB_QueryReadFieldsInParts), which drop the splits of other accounts and turn each
// amount into its number (STV_Value_GetValueAsDouble); each runs on the calling thread once
// the reads ended. A large book's share of an account is large: reading every split in id
// order costs less than finding the account's splits through their index and their
// transactions one by one. → 0, or the negative code of a failed read.
int forEachSplitOfAccounts(BE_BOOK *book, const std::vector<uint32_t> &accountIds, const VELK_DATE *firstDate,
                           const VELK_DATE *lastDate, const char *commodityCode, bool withMemos,
                           const AccountIndex &accounts, const AccountSplitFactsFn &each);

}  // namespace be_book_detail
