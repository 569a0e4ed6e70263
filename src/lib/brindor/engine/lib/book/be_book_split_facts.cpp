// Splits read for reports as the few fields they need, straight from the stored objects.
#include "engine/lib/book/be_book_split_facts_p.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <velkano/error.h>

#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/mapped_allocator.h>
#include <velkano/text.h>

#include "engine/lib/book/be_book_fieldreads.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_commodity.h"
#include "engine/lib/book/be_split.h"
#include "engine/lib/book/be_transaction.h"
#include "recgen_forms.h"

namespace be_book_detail {

std::string dateRangeQuery(const VELK_DATE *firstDate, const VELK_DATE *lastDate) {
  auto bound = [](const char *op, const VELK_DATE *d) {
    return std::string("$date") + op + "\"" + VELK_Date_GetString(d) + "\"";
  };
  if (firstDate && lastDate)
    return "(" + bound(">=", firstDate) + ") && (" + bound("<=", lastDate) + ")";
  if (firstDate)
    return bound(">=", firstDate);
  if (lastDate)
    return bound("<=", lastDate);
  return std::string();
}

bool selectedCommodity(const BE_COMMODITY_LIST *commodities, const char *commodityCode, uint32_t *filter) {
  *filter = 0;
  if (commodityCode == nullptr || *commodityCode == 0)
    return true;
  BE_COMMODITY *c = BE_Commodity_List_GetByCode(commodities, commodityCode);
  if (c == nullptr) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No commodity with code \"%s\", no splits selected", commodityCode);
    return false;
  }
  *filter = BE_Commodity_GetId(c);
  return true;
}

int columnIndexOf(STV_COLUMN_LIST *columns, const char *name) {
  stv::ColumnListPtr owned(columns);
  int i = 0;
  for (STV_COLUMN *c = STV_Column_List_First(columns); c; c = STV_Column_List_Next(c), i++)
    if (std::string(STV_Column_GetName(c)) == name)
      return i;
  return -1;
}

int DayCache::add(const char *text, uint32_t *day) {
  *day = kNoDay;
  if (text == nullptr || *text == 0)
    return 0;
  auto it = index_.find(text);
  if (it == index_.end()) {
    velk::DatePtr date(VELK_Date_fromString(text));
    if (!date)
      return VELK_ERROR_BAD_DATA;
    it = index_.emplace(text, count()).first;
    dates_.push_back(std::move(date));
  }
  *day = it->second;
  return 0;
}

bool AccountPathMatcher::operator()(uint32_t accountId, const BE_ACCOUNT *account) {
  if (account == nullptr)
    return false;
  auto [it, added] = byId_.emplace(accountId, false);
  if (added) {
    bool matches = VELK_Text_ComparePattern(accountPathOf(account).c_str(), pattern_.c_str(), 0) != -1;
    if (!matches && withDescendants_)
      if (const BE_ACCOUNT *parent = BE_Account_Tree_GetParent(account))
        matches = (*this)(BE_Account_GetId(parent), parent);
    byId_[accountId] = matches;
    return matches;
  }
  return it->second;
}

std::string transactionIdRangeQuery(uint32_t firstId, uint32_t lastId) {
  if (firstId > lastId)
    return "$transactionId==0";
  return "($transactionId>=" + std::to_string(firstId) + ") && ($transactionId<=" + std::to_string(lastId) + ")";
}

}  // namespace be_book_detail

using namespace be_book_detail;

namespace {

const char *queryText(const std::string &query) { return query.empty() ? nullptr : query.c_str(); }

// The read transactions by id, each with its date and (when asked) memo, in parallel tables
// of 32-bit words: dates are made once per distinct day and the memos share one text, so a
// large book costs few allocations and 8 bytes per transaction (12 with memos).
class TransactionTable {
 public:
  static constexpr size_t kNone = SIZE_MAX;
  static constexpr uint32_t kNoMemo = UINT32_MAX;

  // Reads one transaction object as the record reader would → 0 or its code.
  int add(STV_OBJECT *object, int idIndex, int dateIndex, int memoIndex) {
    uint32_t id = 0;
    int rv = RecGen_ObjReadInt(object, idIndex, &id);
    if (rv < 0)
      return rv;
    uint32_t day = DayCache::kNoDay;
    const char *text = nullptr;
    if (STV_Object_GetFieldString(object, dateIndex, &text) >= 0 && (rv = days_.add(text, &day)) < 0)
      return rv;
    if (memoIndex >= 0) {
      const char *memo = nullptr;
      STV_Object_GetFieldString(object, memoIndex, &memo);
      uint32_t offset = kNoMemo;
      if (memo != nullptr) {
        offset = static_cast<uint32_t>(memos_.size());
        memos_.append(memo).push_back('\0');
      }
      memoOffsets_.push_back(offset);
    }
    sorted_ = sorted_ && (ids_.empty() || ids_.back() < id);
    ids_.push_back(id);
    dayIndexes_.push_back(day);
    return 0;
  }
  // Appends the entries of a table read after this one (a later part of the same read).
  void append(const TransactionTable &later) {
    std::vector<uint32_t> days(later.days_.count());
    for (uint32_t d = 0; d < days.size(); d++) days_.add(VELK_Date_GetString(later.days_.date(d)), &days[d]);
    for (size_t i = 0; i < later.ids_.size(); i++) {
      sorted_ = sorted_ && (ids_.empty() || ids_.back() < later.ids_[i]);
      ids_.push_back(later.ids_[i]);
      dayIndexes_.push_back(later.dayIndexes_[i] == DayCache::kNoDay ? DayCache::kNoDay : days[later.dayIndexes_[i]]);
    }
    const auto shift = static_cast<uint32_t>(memos_.size());
    for (uint32_t offset : later.memoOffsets_) memoOffsets_.push_back(offset == kNoMemo ? kNoMemo : offset + shift);
    memos_ += later.memos_;
    sorted_ = sorted_ && later.sorted_;
  }
  // Call once after the last add.
  void finish() {
    if (sorted_)
      return;
    std::vector<size_t> order(ids_.size());
    for (size_t i = 0; i < order.size(); i++)
      order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return ids_[a] < ids_[b]; });
    ids_ = permuted(ids_, order);
    dayIndexes_ = permuted(dayIndexes_, order);
    if (!memoOffsets_.empty())
      memoOffsets_ = permuted(memoOffsets_, order);
  }
  // The first entry of the id (as the record reader's search finds it), or kNone.
  size_t find(uint32_t id) const {
    // Ids mostly follow each other without gaps: the entry is then where the id says.
    if (sorted_ && !ids_.empty() && id >= ids_.front() && id - ids_.front() < ids_.size()) {
      const size_t guess = id - ids_.front();
      if (ids_[guess] == id && (guess == 0 || ids_[guess - 1] != id)) return guess;
    }
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    return it != ids_.end() && *it == id ? static_cast<size_t>(it - ids_.begin()) : kNone;
  }
  const VELK_DATE *dateOf(size_t entry) const { return days_.date(dayIndexes_[entry]); }
  const char *memoOf(size_t entry) const {
    if (memoOffsets_.empty() || memoOffsets_[entry] == kNoMemo)
      return nullptr;
    return memos_.c_str() + memoOffsets_[entry];
  }
  bool empty() const { return ids_.empty(); }
  uint32_t firstId() const { return ids_.front(); }
  uint32_t lastId() const { return ids_.back(); }

 private:
  template <typename Words>
  static Words permuted(const Words &v, const std::vector<size_t> &order) {
    Words out;
    out.reserve(v.size());
    for (size_t i : order)
      out.push_back(v[i]);
    return out;
  }
  // Filled by the threads of a read in parts and freed by the caller: mapped, so that what
  // a large read took goes back to the system with the table.
  using Words = std::vector<uint32_t, velk::MappedAllocator<uint32_t>>;
  Words ids_;
  Words dayIndexes_;
  Words memoOffsets_;  // empty without memos
  bool sorted_ = true;
  DayCache days_;
  std::string memos_;
};

// Where the fields the split readers take lie in the stored transactions and splits.
struct TransactionColumns {
  int id, date, memo;
};
TransactionColumns transactionColumns() {
  static const TransactionColumns columns{columnIndexOf(BE_Transaction_CreateColumnList(), "id"),
                                          columnIndexOf(BE_Transaction_CreateColumnList(), "date"),
                                          columnIndexOf(BE_Transaction_CreateColumnList(), "memo")};
  return columns;
}
struct SplitColumns {
  int transactionId, accountId, commodityId, amount, memo;
};
SplitColumns splitColumns() {
  static const SplitColumns columns{columnIndexOf(BE_Split_CreateColumnList(), "transactionId"),
                                    columnIndexOf(BE_Split_CreateColumnList(), "accountId"),
                                    columnIndexOf(BE_Split_CreateColumnList(), "commodityId"),
                                    columnIndexOf(BE_Split_CreateColumnList(), "amount"),
                                    columnIndexOf(BE_Split_CreateColumnList(), "memo")};
  return columns;
}

// The splits of the transactions a date query read: every split without a bound, none when
// the bound read no transaction.
std::string splitQueryOf(const std::string &dateQuery, const TransactionTable &transactions) {
  if (dateQuery.empty()) return std::string();
  return transactions.empty() ? transactionIdRangeQuery(1, 0)
                              : transactionIdRangeQuery(transactions.firstId(), transactions.lastId());
}

// The commodity a code selects, read from the book (see selectedCommodity).
int commodityFilterOf(BE_BOOK *book, const char *commodityCode, uint32_t *filter, bool *known) {
  *filter = 0;
  *known = true;
  if (commodityCode == nullptr || *commodityCode == 0)
    return 0;
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  const int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  if (rv < 0)
    return rv;
  *known = selectedCommodity(commodities.get(), commodityCode, filter);
  return 0;
}

int readSplitFacts(BE_BOOK *book, const VELK_DATE *firstDate, const VELK_DATE *lastDate, const char *commodityCode,
                   bool withTransactionMemos, const AccountIndex &accounts, const SplitFactsFn &each,
                   const AccountFilterFn &wanted) {
  uint32_t commodityFilter = 0;
  bool knownCommodity = true;
  int rv = commodityFilterOf(book, commodityCode, &commodityFilter, &knownCommodity);
  if (rv < 0 || !knownCommodity)
    return rv;

  // Transactions: their id, date and (when asked) memo only, read as the record reader reads them.
  const auto [tId, tDate, tMemo] = transactionColumns();
  const std::string query = dateRangeQuery(firstDate, lastDate);
  TransactionTable transactions;
  std::vector<int> transactionFields{tId, tDate};
  if (withTransactionMemos)
    transactionFields.push_back(tMemo);
  rv = forEachQueryFields(book, BE_BOOK_TABLE_TYPE_TRANSACTION, queryText(query), transactionFields,
                          [&](STV_OBJECT *object) {
                            return transactions.add(object, tId, tDate, withTransactionMemos ? tMemo : -1);
                          });
  if (rv < 0)
    return rv;
  transactions.finish();

  // Splits: of the read transactions only; the amount is read into one reused value.
  const auto [sTransactionId, sAccountId, sCommodityId, sAmount, sMemo] = splitColumns();
  const std::string splitQuery = splitQueryOf(query, transactions);
  stv::ValuePtr amount;
  const std::vector<int> splitFields{sTransactionId, sAccountId, sCommodityId, sAmount, sMemo};
  return forEachQueryFields(book, BE_BOOK_TABLE_TYPE_SPLIT, queryText(splitQuery), splitFields, [&](STV_OBJECT *object) {
    uint32_t transactionId = 0, accountId = 0, commodityId = 0;
    int r = RecGen_ObjReadInt(object, sTransactionId, &transactionId);
    if (r >= 0)
      r = RecGen_ObjReadInt(object, sAccountId, &accountId);
    if (r >= 0)
      r = RecGen_ObjReadInt(object, sCommodityId, &commodityId);
    if (r < 0)
      return r;
    if (commodityFilter != 0 && commodityId != commodityFilter)
      return 0;
    BE_ACCOUNT *account = accountId ? accounts.find(accountId) : nullptr;
    if (wanted && !wanted(accountId, account))
      return 0;
    const size_t t = transactions.find(transactionId);
    if (t == TransactionTable::kNone)
      return 0;
    if (!amount)
      amount.reset(STV_Value_new());
    STV_VALUE *value = amount.release();
    r = RecGen_ObjReadValue(object, sAmount, &value);
    amount.reset(value);
    if (r < 0)
      return r;
    const char *memo = nullptr;
    STV_Object_GetFieldString(object, sMemo, &memo);
    each(SplitFacts{accountId, account, amount.get(), transactions.dateOf(t), memo, transactions.memoOf(t)});
    return 0;
  });
}

// The fields of the objects a query selects, read in parts on several threads: each part's
// calls of take(part, object) run on one thread, in id order → 0, take's non-zero value or
// the read's code.
template <typename Take>
int readFieldsInParts(BE_BOOK *book, int tableType, const std::string &query, const std::vector<int> &fields,
                      Take take) {
  auto step = [](uint32_t part, STV_OBJECT *object, void *user) { return (*static_cast<Take *>(user))(part, object); };
  return STV_DB_QueryReadFieldsInParts(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, tableType), queryText(query),
                                       fields.data(), static_cast<uint32_t>(fields.size()), BE_BOOK_READ_PARTS,
                                       BE_BOOK_READ_MIN_SPLITS_PER_PART, step, &take);
}

// A split of the accounts as a part keeps it until the parts are handed on in order.
struct TakenSplit {
  static constexpr uint32_t kNoMemo = UINT32_MAX;
  uint32_t accountId;
  uint32_t transaction;  // its entry in the transaction table
  uint32_t memo;         // offset in the part's memos, or kNoMemo
  bool hasAmount;
  double amount;
};

// What one part of the splits' read took; parts read at once lie on cache lines of their own.
struct alignas(64) SplitPart {
  std::vector<TakenSplit, velk::MappedAllocator<TakenSplit>> splits;  // mapped, as TransactionTable's
  std::string memos;
  stv::ValuePtr value;
};

}  // namespace

namespace be_book_detail {

int forEachSplitFacts(BE_BOOK *book, const VELK_DATE *firstDate, const VELK_DATE *lastDate,
                      const char *commodityCode, bool withTransactionMemos, const AccountIndex &accounts,
                      const SplitFactsFn &each, const AccountFilterFn &wanted) {
  // One read snapshot for the transactions and then their splits, as the record reader holds.
  STV_DB *db = BE_Book_GetDataBase(book);
  const bool held = db != nullptr && STV_DB_BeginRead(db) == 0;
  const int rv = readSplitFacts(book, firstDate, lastDate, commodityCode, withTransactionMemos, accounts, each, wanted);
  if (held)
    STV_DB_EndRead(db);
  if (rv < 0)
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the split facts (%d)", rv);
  return rv;
}

int forEachSplitOfAccounts(BE_BOOK *book, const std::vector<uint32_t> &accountIds, const VELK_DATE *firstDate,
                           const VELK_DATE *lastDate, const char *commodityCode, bool withMemos,
                           const AccountIndex &accounts, const AccountSplitFactsFn &each) {
  if (accountIds.empty()) return 0;
  uint32_t commodityFilter = 0;
  bool knownCommodity = true;
  int rv = commodityFilterOf(book, commodityCode, &commodityFilter, &knownCommodity);
  if (rv < 0 || !knownCommodity) return rv;

  // Transactions of the span: id, date and (when asked) memo, each part into a table of its
  // own, then joined in the order of the parts.
  const auto [tId, tDate, tMemo] = transactionColumns();
  const std::string query = dateRangeQuery(firstDate, lastDate);
  std::vector<int> transactionFields{tId, tDate};
  if (withMemos) transactionFields.push_back(tMemo);
  std::vector<TransactionTable> transactionParts(BE_BOOK_READ_PARTS);
  rv = readFieldsInParts(book, BE_BOOK_TABLE_TYPE_TRANSACTION, query, transactionFields,
                         [&](uint32_t part, STV_OBJECT *object) {
                           return transactionParts[part].add(object, tId, tDate, withMemos ? tMemo : -1);
                         });
  if (rv < 0) return rv;
  TransactionTable transactions;
  for (const TransactionTable &part : transactionParts) transactions.append(part);
  transactionParts.clear();
  transactions.finish();

  // Splits of those transactions: the parts keep those of the accounts, the amount a number.
  const auto [sTransactionId, sAccountId, sCommodityId, sAmount, sMemo] = splitColumns();
  const std::string splitQuery = splitQueryOf(query, transactions);
  std::vector<int> splitFields{sTransactionId, sAccountId, sCommodityId, sAmount};
  if (withMemos) splitFields.push_back(sMemo);
  std::vector<uint32_t> ids(accountIds);
  std::sort(ids.begin(), ids.end());
  std::vector<SplitPart> splitParts(BE_BOOK_READ_PARTS);
  rv = readFieldsInParts(book, BE_BOOK_TABLE_TYPE_SPLIT, splitQuery, splitFields, [&](uint32_t p, STV_OBJECT *object) {
    SplitPart &part = splitParts[p];
    uint32_t transactionId = 0, accountId = 0, commodityId = 0;
    int r = RecGen_ObjReadInt(object, sTransactionId, &transactionId);
    if (r >= 0) r = RecGen_ObjReadInt(object, sAccountId, &accountId);
    if (r >= 0) r = RecGen_ObjReadInt(object, sCommodityId, &commodityId);
    if (r < 0) return r;
    if ((commodityFilter != 0 && commodityId != commodityFilter) ||
        !std::binary_search(ids.begin(), ids.end(), accountId))
      return 0;
    const size_t t = transactions.find(transactionId);
    if (t == TransactionTable::kNone) return 0;
    if (!part.value) part.value.reset(STV_Value_new());
    STV_VALUE *value = part.value.release();
    r = RecGen_ObjReadValue(object, sAmount, &value);
    part.value.reset(value);
    if (r < 0) return r;
    uint32_t memo = TakenSplit::kNoMemo;
    const char *text = nullptr;
    if (withMemos && STV_Object_GetFieldString(object, sMemo, &text) >= 0 && text != nullptr) {
      memo = static_cast<uint32_t>(part.memos.size());
      part.memos.append(text).push_back('\0');
    }
    part.splits.push_back(TakenSplit{accountId, static_cast<uint32_t>(t), memo, value != nullptr,
                                     value ? STV_Value_GetValueAsDouble(value) : 0.0});
    return 0;
  });
  if (rv < 0) return rv;
  for (const SplitPart &part : splitParts)
    for (const TakenSplit &s : part.splits)
      each(AccountSplitFacts{s.accountId, accounts.find(s.accountId), s.hasAmount ? &s.amount : nullptr,
                             transactions.dateOf(s.transaction),
                             s.memo == TakenSplit::kNoMemo ? nullptr : part.memos.c_str() + s.memo,
                             transactions.memoOf(s.transaction)});
  return 0;
}

}  // namespace be_book_detail
