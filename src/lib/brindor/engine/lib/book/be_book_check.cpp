// Checks of a book beyond those of its database: stored account balances against the
// splits they sum, references between records, transaction sums and id counters.
#include "engine/lib/book/be_book_check.h"
#include "engine/lib/book/be_book_check_structure.h"

#include <strings.h>

#include <algorithm>
#include <map>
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
    VELK_Buffer_AppendArgs(report, "  ERROR: the accounts, transactions, their balances or splits cannot be read (%d)\n",
                           rv);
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

// Calls fn(facts) for every stored split in id order, until it returns non-zero → 0, that
// value, or the read's code.
template <typename Fn>
int forEachSplit(BE_BOOK *book, Fn fn) {
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT) == 0) return 0;
  const std::vector<int> &f = splitFields();
  stv::ValuePtr amount(STV_Value_new());
  return be_book_detail::forEachQueryFields(book, BE_BOOK_TABLE_TYPE_SPLIT, nullptr, f, [&](STV_OBJECT *object) -> int {
    CheckedSplit s{idField(object, f[kSplitId]), idField(object, f[kSplitTransaction]),
                   idField(object, f[kSplitAccount]), idField(object, f[kSplitCommodity])};
    const int has = amountField(object, f[kSplitAmount], amount.get());
    if (has < 0) return has;
    s.amount = has ? amount.get() : nullptr;
    return fn(s);
  });
}

// The ids of the stored transactions, sorted: 4 bytes a transaction, read from the id field
// alone.
int readTransactionIds(BE_BOOK *book, std::vector<uint32_t> &ids) {
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_TRANSACTION) == 0) return 0;
  static const int idIndex = columnIndexOf(BE_Transaction_CreateColumnList(), "id");
  const int rv = be_book_detail::forEachQueryFields(book, BE_BOOK_TABLE_TYPE_TRANSACTION, nullptr, {idIndex},
                                                    [&ids](STV_OBJECT *object) {
                                                      ids.push_back(idField(object, idIndex));
                                                      return 0;
                                                    });
  std::sort(ids.begin(), ids.end());
  return rv;
}

// The records the checks compare: the small tables read whole once, the transactions as their
// ids; the splits are walked, never held.
struct BookRecords {
  be::AccountBalanceListPtr balances{BE_AccountBalance_List_new()};
  be::AccountListPtr accounts{BE_Account_List_new()};
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  std::vector<uint32_t> transactionIds;
};

int readRecords(BE_BOOK *book, BookRecords &r, VELK_BUFFER *report) {
  int rv = readInto(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, BE_Book_ReadAccountBalanceList, r.balances);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_ACCOUNT, BE_Book_ReadAccountList, r.accounts);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Book_ReadCommodityList, r.commodities);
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
    if (count_ > kLinesPerKind)
      VELK_Buffer_AppendArgs(report_, "  ... %d more %s\n", count_ - kLinesPerKind, kind_);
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
        lines_.add("account", BE_Account_GetId(a),
                   "its currency (commodity " + std::to_string(BE_Account_GetPrimaryCommodityId(a)) +
                       ") does not exist");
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
  const int transactionId = columnIndexOf(BE_Transaction_CreateColumnList(), "id");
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

// The balances (withBalances) and the references and sums (withReferences) from one read of
// the records and one walk over the splits; the report as each check alone writes it, the
// balances' part first → the faults of both, or a negative code.
int checkBalancesAndReferences(BE_BOOK *book, VELK_BUFFER *report, bool withBalances, bool withReferences) {
  BE_BOOK_ASSERT(book);
  BookRecords r;
  if (int rv = readRecords(book, r, report); rv < 0) return rv;
  BalanceSums balances(r);
  velk::BufferPtr references(VELK_Buffer_new(nullptr, 256, 0, 1));
  int faults = 0;
  {
    FaultLines lines(references.get(), "references to missing records");
    SplitReferences splitReferences(r, lines);
    const int rv = forEachSplit(book, [&](const CheckedSplit &s) {
      if (withBalances) balances.take(s);
      if (withReferences) splitReferences.take(s);
      return 0;
    });
    if (rv < 0) return readFailed(rv, report);
    splitReferences.finish();
    faults = lines.count();
  }
  const int differences = withBalances ? balances.report(report) : 0;
  if (!withReferences) return differences;
  if (VELK_Buffer_GetUsedBytes(references.get()) > 0)
    VELK_Buffer_AppendString(report, VELK_Buffer_GetStart(references.get()));
  const int sums = checkTransactionSums(book, r, report);
  if (sums < 0) return sums;
  faults += sums;
  const int counters = checkIdCounters(book, report);
  if (counters < 0) return counters;
  faults += counters;
  if (faults)
    VELK_Buffer_AppendArgs(report, "References and sums: %d faults\n", faults);
  else
    VELK_Buffer_AppendString(report, "References and sums: ok\n");
  return differences + faults;
}

}  // namespace

int BE_Book_CheckBalances(BE_BOOK *book, VELK_BUFFER *report) {
  return checkBalancesAndReferences(book, report, true, false);
}

int BE_Book_CheckReferences(BE_BOOK *book, VELK_BUFFER *report) {
  return checkBalancesAndReferences(book, report, false, true);
}

namespace {

// The checks of the book's records after those of its integer ranges, in the report's order;
// the ids' part by checkIds.
template <typename CheckIds>
int checkRecordsBeyondRanges(BE_BOOK *book, VELK_BUFFER *report, CheckIds checkIds) {
  int faults = checkIds(report);
  if (faults < 0) return faults;
  // Balances and references share their read of the records and their walk over the splits.
  auto balancesAndReferences = [](BE_BOOK *b, VELK_BUFFER *r) { return checkBalancesAndReferences(b, r, true, true); };
  for (int (*check)(BE_BOOK *, VELK_BUFFER *) :
       {+balancesAndReferences, BE_Book_CheckSmallestUnits, BE_Book_CheckStructure}) {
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
  const int others =
      checkRecordsBeyondRanges(book, report, [book](VELK_BUFFER *r) { return BE_Book_CheckIds(book, r); });
  return others < 0 ? others : ranges + others;
}

int BE_Book_CheckRecordsOfDump(BE_BOOK *book, BE_BOOK_ID_CHECKS *idsChecked, VELK_BUFFER *report) {
  return checkRecordsBeyondRanges(book, report,
                                  [idsChecked](VELK_BUFFER *r) { return BE_Book_IdChecks_Report(idsChecked, r); });
}
