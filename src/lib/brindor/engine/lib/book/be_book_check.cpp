// Checks of a book beyond those of its database: stored account balances against the
// splits they sum, references between records, transaction sums and id counters.
#include "engine/lib/book/be_book_check.h"
#include "engine/lib/book/be_book_check_structure.h"

#include <strings.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/integer_set.h>

#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"
#include "engine/lib/book/be_book_tabletypes_p.h"
#include "recgen_forms.h"

namespace {

using be_book_detail::columnIndexOf;
using Key = std::pair<uint32_t, uint32_t>;  // account id, commodity id

// Reads a whole table into list; an empty table, or one the book does not have open (an
// older book opened read-only), leaves it empty.
template <typename Ptr, typename L>
int readInto(BE_BOOK *book, int tableType, int (*read)(BE_BOOK *, int, L *), Ptr &list) {
  if (BE_Book_GetTableId(book, tableType) == 0) return 0;
  int rv = read(book, tableType, list.get());
  return rv == VELK_ERROR_NOT_FOUND ? 0 : rv;
}

void addTo(std::map<Key, stv::ValuePtr> &sums, const Key &key, const STV_VALUE *amount) {
  stv::ValuePtr &sum = sums[key];
  if (!sum) sum.reset(STV_Value_new());
  if (amount) STV_Value_AddValue(sum.get(), amount);
}

// A failed read of the records the checks compare, said in the report → rv.
int readFailed(int rv, VELK_BUFFER *report) {
  if (rv < 0)
    VELK_Buffer_AppendArgs(report,
                           "  ERROR: the accounts, transactions, their balances or splits cannot be read (%d)\n", rv);
  return rv;
}

std::string valueText(const STV_VALUE *value) {
  velk::BufferPtr text(VELK_Buffer_new(nullptr, 64, 0, 1));
  STV_Value_toHumanReadableString(value, text.get(), 2);
  return VELK_Buffer_GetStart(text.get());
}

// The stored fields of a split the checks read: their column indexes, in this order.
enum { kSplitId, kSplitTransaction, kSplitAccount, kSplitCommodity, kSplitAmount };
const std::vector<int> &splitFields() {
  static const std::vector<int> fields = [] {
    std::vector<int> indexes;
    for (const char *name : {"id", "transactionId", "accountId", "commodityId", "amount"})
      indexes.push_back(columnIndexOf(BE_Split_CreateColumnList(), name));
    return indexes;
  }();
  return fields;
}

// One split as the walks over the stored splits hand it on: no record is made of it, so
// that a check keeps no more in memory for a book of millions of splits than for a small one.
struct CheckedSplit {
  uint32_t id = 0, transactionId = 0, accountId = 0, commodityId = 0;
  const STV_VALUE *amount = nullptr;  // NULL when the split has none
};

// An id field as the record reads it (its low 32 bits; unset reads as 0).
uint32_t idField(const STV_OBJECT *object, int index) {
  int64_t value = 0;
  if (index < 0 || STV_Object_GetFieldInt64(object, index, &value) < 0) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(value));
}

// The amount of a stored split into value → whether it has one; VELK_ERROR_BAD_DATA for a
// text that is no value, as the record reader refuses it.
int amountField(const STV_OBJECT *object, int index, STV_VALUE *value) {
  const char *text = nullptr;
  if (STV_Object_GetFieldString(object, index, &text) < 0 || text == nullptr) return 0;
  return STV_Value_SetFromString(value, text) < 0 ? VELK_ERROR_BAD_DATA : 1;
}

// The split a stored object holds into s, its amount read into amount → 0, or
// VELK_ERROR_BAD_DATA for an amount that is no value.
int checkedSplit(const STV_OBJECT *object, STV_VALUE *amount, CheckedSplit &s) {
  const std::vector<int> &f = splitFields();
  s = CheckedSplit{idField(object, f[kSplitId]), idField(object, f[kSplitTransaction]),
                   idField(object, f[kSplitAccount]), idField(object, f[kSplitCommodity])};
  const int has = amountField(object, f[kSplitAmount], amount);
  if (has < 0) return has;
  s.amount = has ? amount : nullptr;
  return 0;
}

// Calls fn(facts) for every stored split in id order, until it returns non-zero → 0, that
// value, or the read's code.
template <typename Fn>
int forEachSplit(BE_BOOK *book, Fn fn) {
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT) == 0) return 0;
  stv::ValuePtr amount(STV_Value_new());
  return be_book_detail::forEachQueryFields(book, BE_BOOK_TABLE_TYPE_SPLIT, nullptr, splitFields(),
                                            [&](STV_OBJECT *object) -> int {
                                              CheckedSplit s;
                                              const int rv = checkedSplit(object, amount.get(), s);
                                              return rv < 0 ? rv : fn(s);
                                            });
}

// The index of a stored transaction's id field.
int transactionIdField() {
  static const int idIndex = columnIndexOf(BE_Transaction_CreateColumnList(), "id");
  return idIndex;
}

// The ids of the stored transactions, read from the id field alone: a bit or a few bytes a
// transaction.
int readTransactionIds(BE_BOOK *book, velk::IntegerSet &ids) {
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_TRANSACTION) == 0) return 0;
  const int idIndex = transactionIdField();
  return be_book_detail::forEachQueryFields(book, BE_BOOK_TABLE_TYPE_TRANSACTION, nullptr, {idIndex},
                                            [&ids, idIndex](STV_OBJECT *object) {
                                              ids.insert(idField(object, idIndex));
                                              return 0;
                                            });
}

// The records the checks compare: the small tables read whole once, the transactions as their
// ids; the splits are walked, never held.
struct BookRecords {
  be::AccountBalanceListPtr balances{BE_AccountBalance_List_new()};
  be::AccountListPtr accounts{BE_Account_List_new()};
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  velk::IntegerSet transactionIds;
};

// The balances, accounts and commodities → 0 or the read's code.
int readSmallTables(BE_BOOK *book, BookRecords &r) {
  int rv = readInto(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, BE_Book_ReadAccountBalanceList, r.balances);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_ACCOUNT, BE_Book_ReadAccountList, r.accounts);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Book_ReadCommodityList, r.commodities);
  return rv;
}

int readRecords(BE_BOOK *book, BookRecords &r, VELK_BUFFER *report) {
  int rv = readSmallTables(book, r);
  if (rv >= 0) rv = readTransactionIds(book, r.transactionIds);
  return readFailed(rv, report);
}

// The primary commodity of every account, by account id.
std::map<uint32_t, uint32_t> primaryCommodities(const BookRecords &r) {
  std::map<uint32_t, uint32_t> primary;
  for (const BE_ACCOUNT *a = BE_Account_List_First(r.accounts.get()); a; a = BE_Account_List_Next(a))
    primary[BE_Account_GetId(a)] = BE_Account_GetPrimaryCommodityId(a);
  return primary;
}

// Whether the split counts in its account's balance: only splits in the account's primary
// commodity do. A split in another commodity is a booking of its own currency (shown in the
// journal and the reports of that currency) and no fault; a split whose account is missing is
// compared as it stands (the reference check names it).
bool countsInBalance(const std::map<uint32_t, uint32_t> &primary, const CheckedSplit &s) {
  const auto account = primary.find(s.accountId);
  return account == primary.end() || account->second == s.commodityId;
}

std::string commodityText(const BookRecords &r, uint32_t commodityId) {
  const BE_COMMODITY *commodity = BE_Commodity_List_GetById(r.commodities.get(), commodityId);
  const char *code = commodity ? BE_Commodity_GetCode(commodity) : nullptr;
  return code && *code ? code : "(commodity " + std::to_string(commodityId) + ")";
}

}  // namespace

namespace {

// The balances' side of the check: the splits summed per account and commodity as a walk over
// them hands them on, then compared with the stored balances.
class BalanceSums {
public:
  explicit BalanceSums(const BookRecords &r) : r_(r), primary_(primaryCommodities(r)) {}
  void take(const CheckedSplit &s) {
    if (s.accountId != 0 && countsInBalance(primary_, s)) addTo(fromSplits_, {s.accountId, s.commodityId}, s.amount);
  }
  // One line per difference, then the summary → the differences.
  int report(VELK_BUFFER *report) const {
    std::map<Key, stv::ValuePtr> stored;
    for (const BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(r_.balances.get()); b;
         b = BE_AccountBalance_List_Next(b))
      addTo(stored, {BE_AccountBalance_GetAccountId(b), BE_AccountBalance_GetCommodityId(b)},
            BE_AccountBalance_GetValue(b));
    // Every key of either side; a missing side counts as 0.
    std::map<Key, std::pair<const STV_VALUE *, const STV_VALUE *>> compared;
    for (const auto &[key, sum] : fromSplits_) compared[key].second = sum.get();
    for (const auto &[key, sum] : stored) compared[key].first = sum.get();
    stv::ValuePtr zero(STV_Value_new());
    int differences = 0;
    for (const auto &[key, sides] : compared) {
      const STV_VALUE *balance = sides.first ? sides.first : zero.get();
      const STV_VALUE *sum = sides.second ? sides.second : zero.get();
      if (STV_Value_Compare(balance, sum) == 0) continue;
      differences++;
      const BE_ACCOUNT *account = BE_Account_List_GetById(r_.accounts.get(), key.first);
      const char *name = account ? BE_Account_GetName(account) : nullptr;
      const std::string unit = commodityText(r_, key.second);
      VELK_Buffer_AppendArgs(report, "  ERROR: account %u \"%s\": stored balance %s %s, its splits sum to %s %s\n",
                             key.first, name ? name : "", valueText(balance).c_str(), unit.c_str(),
                             valueText(sum).c_str(), unit.c_str());
    }
    if (differences)
      VELK_Buffer_AppendArgs(report, "Account balances: %d differ from their splits\n", differences);
    else
      VELK_Buffer_AppendString(report, "Account balances: ok\n");
    return differences;
  }

private:
  const BookRecords &r_;
  const std::map<uint32_t, uint32_t> primary_;
  std::map<Key, stv::ValuePtr> fromSplits_;
};

}  // namespace

const RecGen_IntColumn *BE_Book_IntColumn(int tableType, const char *name) {
  const BE_BOOK_TABLEINFO *info = BE_Book_TableInfo(tableType);
  if (info == nullptr || info->intColumns == nullptr || name == nullptr) return nullptr;
  for (const RecGen_IntColumn *c = info->intColumns(); c->name; c++)
    if (strcasecmp(c->name, name) == 0) return c;
  return nullptr;
}

namespace {

// One integer column of a table as the walk over its objects counts it.
struct RangeCheck {
  std::string name;
  const RecGen_IntColumn *column;
  int64_t outside = 0;
  uint32_t firstObject = 0;
};

struct TableRanges {
  std::vector<int> indexes;
  std::vector<RangeCheck> columns;
};

int countOutside(STV_OBJECT *object, void *userData) {
  TableRanges &table = *static_cast<TableRanges *>(userData);
  for (size_t i = 0; i < table.indexes.size(); i++) {
    int64_t value = 0;
    // A field that is no integer at all is the database check's fault.
    if (!STV_Object_IsFieldSet(object, table.indexes[i]) ||
        STV_Object_GetFieldInt64(object, table.indexes[i], &value) < 0 ||
        RecGen_IntColumnHolds(table.columns[i].column, value))
      continue;
    if (table.columns[i].outside++ == 0) table.columns[i].firstObject = STV_Object_GetObjectId(object);
  }
  return 0;
}

}  // namespace

int BE_Book_CheckIntegerRanges(BE_BOOK *book, VELK_BUFFER *report) {
  BE_BOOK_ASSERT(book);
  STV_DB *db = BE_Book_GetDataBase(book);
  int faults = 0;
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++) {
    const uint32_t tableId = BE_Book_GetTableId(book, *type);
    if (tableId == 0) continue;
    stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
    TableRanges table;
    int index = 0;
    for (const STV_COLUMN *c = columns ? STV_Column_List_First(columns.get()) : nullptr; c;
         c = STV_Column_List_Next(c), index++) {
      const RecGen_IntColumn *known =
          STV_Column_GetType(c) == STV_DataType_Int ? BE_Book_IntColumn(*type, STV_Column_GetName(c)) : nullptr;
      if (known) {
        table.indexes.push_back(index);
        table.columns.push_back(RangeCheck{STV_Column_GetName(c), known});
      }
    }
    if (table.indexes.empty()) continue;
    int rv = STV_DB_QueryReadFields(db, tableId, nullptr, table.indexes.data(),
                                    static_cast<uint32_t>(table.indexes.size()), countOutside, &table);
    if (rv < 0) {
      VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\" cannot be read (%d)\n", BE_Book_GetTableName(book, *type),
                             rv);
      return rv;
    }
    for (const RangeCheck &c : table.columns) {
      if (c.outside == 0) continue;
      faults++;
      VELK_Buffer_AppendArgs(report,
                             "  ERROR: table \"%s\": %lld %s a number in column \"%s\" that its 32-bit "
                             "member cannot hold (first: object %u)\n",
                             BE_Book_GetTableName(book, *type), static_cast<long long>(c.outside),
                             c.outside == 1 ? "object holds" : "objects hold", c.name.c_str(), c.firstObject);
    }
  }
  if (faults) VELK_Buffer_AppendArgs(report, "Integer columns: %d hold numbers out of range\n", faults);
  return faults;
}

namespace {

// At most this many lines per kind of fault; the count says how many there are.
constexpr int kLinesPerKind = 20;

// Counts the faults of one kind and writes the first of them, each naming its table and
// record id.
class FaultLines {
public:
  FaultLines(VELK_BUFFER *report, const char *kind) : report_(report), kind_(kind) {}
  ~FaultLines() {
    if (count_ > kLinesPerKind) VELK_Buffer_AppendArgs(report_, "  ... %d more %s\n", count_ - kLinesPerKind, kind_);
  }
  FaultLines(const FaultLines &) = delete;
  FaultLines &operator=(const FaultLines &) = delete;
  void add(const char *table, uint32_t id, const std::string &text) {
    if (count_++ < kLinesPerKind)
      VELK_Buffer_AppendArgs(report_, "  ERROR: table \"%s\", id %u: %s\n", table, id, text.c_str());
  }
  int count() const { return count_; }

private:
  VELK_BUFFER *report_;
  const char *kind_;
  int count_ = 0;
};

template <typename T, typename First, typename Next, typename GetId>
std::vector<uint32_t> idsOf(const T *list, First first, Next next, GetId getId) {
  std::vector<uint32_t> ids;
  for (auto *x = first(list); x; x = next(x)) ids.push_back(getId(x));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// A reference to a record that is not there; 0 refers to nothing.
bool dangling(const std::vector<uint32_t> &ids, uint32_t id) {
  return id != 0 && !std::binary_search(ids.begin(), ids.end(), id);
}
bool dangling(const velk::IntegerSet &ids, uint32_t id) { return id != 0 && !ids.contains(id); }

// The references' side of the check over the splits as a walk hands them on, and over the
// balances and accounts read whole; each fault a line of lines.
class SplitReferences {
public:
  SplitReferences(const BookRecords &r, FaultLines &lines)
      : r_(r),
        lines_(lines),
        accounts_(idsOf(r.accounts.get(), BE_Account_List_First, BE_Account_List_Next, BE_Account_GetId)),
        commodities_(idsOf(r.commodities.get(), BE_Commodity_List_First, BE_Commodity_List_Next, BE_Commodity_GetId)) {}
  void take(const CheckedSplit &s) {
    if (dangling(r_.transactionIds, s.transactionId))
      lines_.add("split", s.id, "its transaction " + std::to_string(s.transactionId) + " does not exist");
    if (dangling(accounts_, s.accountId))
      lines_.add("split", s.id, "its account " + std::to_string(s.accountId) + " does not exist");
    if (dangling(commodities_, s.commodityId))
      lines_.add("split", s.id, "its commodity " + std::to_string(s.commodityId) + " does not exist");
  }
  // The balances' and accounts' references, after the splits'.
  void finish() {
    for (const BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(r_.balances.get()); b;
         b = BE_AccountBalance_List_Next(b))
      if (dangling(accounts_, BE_AccountBalance_GetAccountId(b)))
        lines_.add("accountbalance", BE_AccountBalance_GetId(b),
                   "its account " + std::to_string(BE_AccountBalance_GetAccountId(b)) + " does not exist");
    for (const BE_ACCOUNT *a = BE_Account_List_First(r_.accounts.get()); a; a = BE_Account_List_Next(a)) {
      if (dangling(accounts_, BE_Account_GetParentId(a)))
        lines_.add("account", BE_Account_GetId(a),
                   "its parent account " + std::to_string(BE_Account_GetParentId(a)) + " does not exist");
      if (dangling(commodities_, BE_Account_GetPrimaryCommodityId(a)))
        lines_.add(
            "account", BE_Account_GetId(a),
            "its currency (commodity " + std::to_string(BE_Account_GetPrimaryCommodityId(a)) + ") does not exist");
    }
  }

private:
  const BookRecords &r_;
  FaultLines &lines_;
  const std::vector<uint32_t> accounts_, commodities_;
};

// The sums of one transaction's splits per commodity, as the linked read hands them over:
// a transaction with all its splits in a row, transactions in id order.
struct TransactionSums {
  TransactionSums(const BookRecords &r, FaultLines &lines, int transactionField)
      : r(r), lines(lines), transactionField(transactionField) {}

  const BookRecords &r;
  FaultLines &lines;
  int transactionField;
  int commodityField = splitFields()[kSplitCommodity];
  int amountField = splitFields()[kSplitAmount];
  uint32_t transactionId = 0;
  std::map<Key, stv::ValuePtr> sums;  // transaction id, commodity id
  stv::ValuePtr amount{STV_Value_new()};

  void flush() {
    for (const auto &[key, sum] : sums)
      if (!STV_Value_IsZero(sum.get()))
        lines.add("transaction", key.first,
                  "its splits in " + commodityText(r, key.second) + " sum to " + valueText(sum.get()) + ", not 0");
    sums.clear();
  }
  static int take(STV_OBJECT *transaction, STV_OBJECT *split, void *user) {
    auto *t = static_cast<TransactionSums *>(user);
    const uint32_t id = idField(transaction, t->transactionField);
    if (id != t->transactionId) {
      t->flush();
      t->transactionId = id;
    }
    if (split == nullptr) return 0;
    const int has = ::amountField(split, t->amountField, t->amount.get());
    if (has < 0) return has;
    addTo(t->sums, {id, idField(split, t->commodityField)}, has ? t->amount.get() : nullptr);
    return 0;
  }
};

// Every transaction's splits sum to zero in each commodity (a split of no transaction, id 0,
// or of a missing one belongs to none). One read walks the transactions, each with its splits.
int checkTransactionSums(BE_BOOK *book, const BookRecords &r, VELK_BUFFER *report) {
  FaultLines lines(report, "unbalanced transactions");
  const uint32_t transactionTable = BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_TRANSACTION);
  const uint32_t splitTable = BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT);
  if (transactionTable == 0 || splitTable == 0) return 0;
  const std::vector<int> &f = splitFields();
  const int transactionId = transactionIdField();
  const std::vector<int> transactionFields{transactionId};
  const std::vector<int> splitFieldList{f[kSplitCommodity], f[kSplitAmount]};
  const STV_DB_LINKED_SIDE transactions{transactionTable, transactionId, transactionFields.data(), 1};
  const STV_DB_LINKED_SIDE splits{splitTable, f[kSplitTransaction], splitFieldList.data(), 2};
  TransactionSums sums(r, lines, transactionId);
  const int rv = STV_DB_QueryReadLinked(BE_Book_GetDataBase(book), transactionTable, nullptr, transactionId,
                                        &transactions, &splits, TransactionSums::take, &sums);
  if (rv < 0) return readFailed(rv, report);
  sums.flush();
  return lines.count();
}

// Every id counter stands at least at the highest id of its table: the next id handed out
// must be new.
int checkIdCounters(BE_BOOK *book, VELK_BUFFER *report) {
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_IDCOUNTER) == 0) return 0;
  FaultLines lines(report, "id counters behind their tables");
  for (const int *type = BE_Book_GetTableIdList(book); *type != BE_BOOK_TABLE_TYPE_END; type++) {
    if (*type == BE_BOOK_TABLE_TYPE_IDCOUNTER || BE_Book_GetTableId(book, *type) == 0) continue;
    uint32_t highest = 0, last = 0;
    int rv = BE_Book_GetHighestId(book, *type, &highest);
    if (rv >= 0) rv = BE_Book_GetLastId(book, *type, &last);
    if (rv < 0) {
      VELK_Buffer_AppendArgs(report, "  ERROR: the ids of table \"%s\" cannot be read (%d)\n",
                             BE_Book_GetTableName(book, *type), rv);
      return rv;
    }
    if (highest > last)
      lines.add("idcounter", static_cast<uint32_t>(*type),
                "the counter of table \"" + std::string(BE_Book_GetTableName(book, *type)) + "\" stands at " +
                    std::to_string(last) + ", below its highest id " + std::to_string(highest) +
                    " (the next id would collide)");
  }
  return lines.count();
}

}  // namespace

namespace {

// The sums of every transaction's splits per commodity as a walk over the splits meets them, in
// any order: only the sums that are not 0 so far are kept, a few at a time for a book whose
// transactions keep their splits together; what is left after the last split is not balanced.
// A split of no transaction (id 0) or of a missing one belongs to none, as in the linked read.
class OpenSums {
public:
  explicit OpenSums(const BookRecords &r) : r_(r) {}
  void take(const CheckedSplit &s) {
    if (!s.amount || !r_.transactionIds.contains(s.transactionId)) return;
    const auto [at, added] = open_.try_emplace(Key{s.transactionId, s.commodityId});
    if (added) at->second.reset(STV_Value_new());
    STV_Value_AddValue(at->second.get(), s.amount);
    if (STV_Value_IsZero(at->second.get())) open_.erase(at);
  }
  // One line per transaction and commodity whose splits do not sum to 0, the transactions in
  // their stored order as checkTransactionSums names them → the count, or a negative code.
  int report(BE_BOOK *book, VELK_BUFFER *report) {
    FaultLines lines(report, "unbalanced transactions");
    if (open_.empty()) return 0;
    const int idIndex = transactionIdField();
    const int rv = be_book_detail::forEachQueryFields(
        book, BE_BOOK_TABLE_TYPE_TRANSACTION, nullptr, {idIndex}, [&](STV_OBJECT *object) {
          const uint32_t id = idField(object, idIndex);
          for (auto at = open_.lower_bound(Key{id, 0}); at != open_.end() && at->first.first == id;
               at = open_.erase(at))
            lines.add("transaction", id,
                      "its splits in " + commodityText(r_, at->first.second) + " sum to " +
                          valueText(at->second.get()) + ", not 0");
          return open_.empty() ? 1 : 0;  // none left to name: the read ends
        });
    return rv < 0 ? readFailed(rv, report) : lines.count();
  }

private:
  const BookRecords &r_;
  std::map<Key, stv::ValuePtr> open_;  // transaction id, commodity id
};

// The checks a walk over the splits feeds: the balances (withBalances) and the references
// (withReferences). The references' lines wait in a buffer of their own: the balances' part
// of the report comes first.
class SplitWalk {
public:
  SplitWalk(const BookRecords &r, bool withBalances, bool withReferences)
      : withBalances_(withBalances),
        withReferences_(withReferences),
        balances_(r),
        lines_(std::make_unique<FaultLines>(references_.get(), "references to missing records")),
        splitReferences_(r, *lines_) {}
  void take(const CheckedSplit &s) {
    if (withBalances_) balances_.take(s);
    if (withReferences_) splitReferences_.take(s);
  }
  // After the last split: the balances' part, then the references' lines into report → the
  // balances' differences; the references' faults into references.
  int report(VELK_BUFFER *report, int &references) {
    splitReferences_.finish();
    references = lines_->count();
    lines_.reset();  // says how many lines it left out
    const int differences = withBalances_ ? balances_.report(report) : 0;
    if (withReferences_ && VELK_Buffer_GetUsedBytes(references_.get()) > 0)
      VELK_Buffer_AppendString(report, VELK_Buffer_GetStart(references_.get()));
    return differences;
  }
  bool withReferences() const { return withReferences_; }

private:
  const bool withBalances_, withReferences_;
  BalanceSums balances_;
  velk::BufferPtr references_{VELK_Buffer_new(nullptr, 256, 0, 1)};
  std::unique_ptr<FaultLines> lines_;
  SplitReferences splitReferences_;
};

// What a walk over the splits found, then the transactions' sums (sums(report) → their faults,
// or a negative code) and the id counters, with the summary line; the report as each check
// alone writes it, the balances' part first → the faults of all, or a negative code.
template <typename Sums>
int reportWalk(BE_BOOK *book, SplitWalk &walk, VELK_BUFFER *report, Sums sums) {
  int faults = 0;
  const int differences = walk.report(report, faults);
  if (!walk.withReferences()) return differences;
  const int unbalanced = sums(report);
  if (unbalanced < 0) return unbalanced;
  faults += unbalanced;
  const int counters = checkIdCounters(book, report);
  if (counters < 0) return counters;
  faults += counters;
  if (faults)
    VELK_Buffer_AppendArgs(report, "References and sums: %d faults\n", faults);
  else
    VELK_Buffer_AppendString(report, "References and sums: ok\n");
  return differences + faults;
}

// The balances (withBalances) and the references and sums (withReferences) from one read of
// the records and one walk over the splits → the faults of both, or a negative code.
int checkBalancesAndReferences(BE_BOOK *book, VELK_BUFFER *report, bool withBalances, bool withReferences) {
  BE_BOOK_ASSERT(book);
  BookRecords r;
  if (int rv = readRecords(book, r, report); rv < 0) return rv;
  SplitWalk walk(r, withBalances, withReferences);
  const int rv = forEachSplit(book, [&walk](const CheckedSplit &s) {
    walk.take(s);
    return 0;
  });
  if (rv < 0) return readFailed(rv, report);
  return reportWalk(book, walk, report, [&](VELK_BUFFER *out) { return checkTransactionSums(book, r, out); });
}

}  // namespace

int BE_Book_CheckBalances(BE_BOOK *book, VELK_BUFFER *report) {
  return checkBalancesAndReferences(book, report, true, false);
}

int BE_Book_CheckReferences(BE_BOOK *book, VELK_BUFFER *report) {
  return checkBalancesAndReferences(book, report, false, true);
}

// The balances, references and sums fed by a read of the dump (be_book_check.h): the
// transactions' ids gathered as they pass, the small tables read as the splits begin, and
// every split walked as it passes.
struct BE_BOOK_RECORD_CHECKS {
  explicit BE_BOOK_RECORD_CHECKS(BE_BOOK *of) : book(of) {}
  BE_BOOK *book;
  int tableType = BE_BOOK_TABLE_TYPE_END;  // the table being read
  bool transactionsTaken = false;
  int failure = 0;  // the records or a split could not be read
  BookRecords records;
  std::unique_ptr<SplitWalk> walk;  // from the beginning of the splits
  std::unique_ptr<OpenSums> sums;
  stv::ValuePtr amount{STV_Value_new()};
};

BE_BOOK_RECORD_CHECKS *BE_Book_RecordChecks_new(BE_BOOK *book) { return new BE_BOOK_RECORD_CHECKS(book); }

void BE_Book_RecordChecks_free(BE_BOOK_RECORD_CHECKS *checks) { delete checks; }

void BE_Book_RecordChecks_BeginTable(BE_BOOK_RECORD_CHECKS *checks, int tableType) {
  checks->tableType = tableType;
  if (tableType == BE_BOOK_TABLE_TYPE_TRANSACTION) checks->transactionsTaken = true;
  if (tableType != BE_BOOK_TABLE_TYPE_SPLIT || checks->failure < 0) return;
  // The splits are walked as they pass only when every transaction passed before them.
  if (!checks->transactionsTaken && BE_Book_GetTableId(checks->book, BE_BOOK_TABLE_TYPE_TRANSACTION) != 0) return;
  checks->failure = readSmallTables(checks->book, checks->records);
  if (checks->failure < 0) return;
  checks->walk = std::make_unique<SplitWalk>(checks->records, true, true);
  checks->sums = std::make_unique<OpenSums>(checks->records);
}

void BE_Book_RecordChecks_Take(BE_BOOK_RECORD_CHECKS *checks, const STV_OBJECT *object) {
  if (checks->tableType == BE_BOOK_TABLE_TYPE_TRANSACTION) {
    checks->records.transactionIds.insert(idField(object, transactionIdField()));
    return;
  }
  if (checks->tableType != BE_BOOK_TABLE_TYPE_SPLIT || !checks->walk || checks->failure < 0) return;
  CheckedSplit s;
  checks->failure = checkedSplit(object, checks->amount.get(), s);
  if (checks->failure < 0) return;
  checks->walk->take(s);
  checks->sums->take(s);
}

namespace {

// The checks of the book's records after those of its integer ranges, in the report's order;
// the ids' part by checkIds, the balances', references' and sums' by balancesAndReferences.
template <typename CheckIds, typename CheckWalk>
int checkRecordsBeyondRanges(BE_BOOK *book, VELK_BUFFER *report, CheckIds checkIds, CheckWalk balancesAndReferences) {
  int faults = checkIds(report);
  if (faults < 0) return faults;
  const int walked = balancesAndReferences(report);
  if (walked < 0) return walked;
  faults += walked;
  for (int (*check)(BE_BOOK *, VELK_BUFFER *) : {BE_Book_CheckSmallestUnits, BE_Book_CheckStructure}) {
    const int found = check(book, report);
    if (found < 0) return found;
    faults += found;
  }
  return faults;
}

}  // namespace

int BE_Book_CheckRecords(BE_BOOK *book, VELK_BUFFER *report) {
  const int ranges = BE_Book_CheckIntegerRanges(book, report);
  if (ranges < 0) return ranges;
  const int others = checkRecordsBeyondRanges(
      book, report, [book](VELK_BUFFER *r) { return BE_Book_CheckIds(book, r); },
      [book](VELK_BUFFER *r) { return checkBalancesAndReferences(book, r, true, true); });
  return others < 0 ? others : ranges + others;
}

int BE_Book_CheckRecordsOfDump(BE_BOOK *book, BE_BOOK_ID_CHECKS *idsChecked, BE_BOOK_RECORD_CHECKS *recordsChecked,
                               VELK_BUFFER *report) {
  auto balancesAndReferences = [book, recordsChecked](VELK_BUFFER *r) {
    if (recordsChecked->failure < 0) return readFailed(recordsChecked->failure, r);
    // A book whose splits the dump's read did not walk is read here.
    if (!recordsChecked->walk) return checkBalancesAndReferences(book, r, true, true);
    return reportWalk(book, *recordsChecked->walk, r,
                      [&](VELK_BUFFER *out) { return recordsChecked->sums->report(book, out); });
  };
  return checkRecordsBeyondRanges(
      book, report, [idsChecked](VELK_BUFFER *r) { return BE_Book_IdChecks_Report(idsChecked, r); },
      balancesAndReferences);
}
