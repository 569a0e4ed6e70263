// Checks of a book beyond those of its database: stored account balances against the
// splits they sum, references between records, transaction sums and id counters.
#include "engine/lib/book/be_book_check.h"

#include <strings.h>

#include <map>
#include <set>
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
#include "engine/lib/book/be_book_tabletypes_p.h"
#include "recgen_forms.h"

namespace {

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

std::string valueText(const STV_VALUE *value) {
  velk::BufferPtr text(VELK_Buffer_new(nullptr, 64, 0, 1));
  STV_Value_toHumanReadableString(value, text.get(), 2);
  return VELK_Buffer_GetStart(text.get());
}

// The records the checks compare, each table read whole once.
struct BookRecords {
  be::SplitListPtr splits{BE_Split_List_new()};
  be::AccountBalanceListPtr balances{BE_AccountBalance_List_new()};
  be::AccountListPtr accounts{BE_Account_List_new()};
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
  be::TransactionListPtr transactions{BE_Transaction_List_new()};
};

int readRecords(BE_BOOK *book, BookRecords &r, VELK_BUFFER *report) {
  int rv = readInto(book, BE_BOOK_TABLE_TYPE_SPLIT, BE_Book_ReadSplitList, r.splits);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, BE_Book_ReadAccountBalanceList, r.balances);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_ACCOUNT, BE_Book_ReadAccountList, r.accounts);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Book_ReadCommodityList, r.commodities);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_TRANSACTION, BE_Book_ReadTransactionList, r.transactions);
  if (rv < 0)
    VELK_Buffer_AppendArgs(report, "  ERROR: the accounts, transactions, their balances or splits cannot be read (%d)\n",
                           rv);
  return rv;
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
bool countsInBalance(const std::map<uint32_t, uint32_t> &primary, const BE_SPLIT *s) {
  const auto account = primary.find(BE_Split_GetAccountId(s));
  return account == primary.end() || account->second == BE_Split_GetCommodityId(s);
}

std::string commodityText(const BookRecords &r, uint32_t commodityId) {
  const BE_COMMODITY *commodity = BE_Commodity_List_GetById(r.commodities.get(), commodityId);
  const char *code = commodity ? BE_Commodity_GetCode(commodity) : nullptr;
  return code && *code ? code : "(commodity " + std::to_string(commodityId) + ")";
}

}  // namespace

int BE_Book_CheckBalances(BE_BOOK *book, VELK_BUFFER *report) {
  BE_BOOK_ASSERT(book);
  BookRecords r;
  if (int rv = readRecords(book, r, report); rv < 0) return rv;
  BE_SPLIT_LIST *splits = r.splits.get();
  BE_ACCOUNTBALANCE_LIST *balances = r.balances.get();
  BE_ACCOUNT_LIST *accounts = r.accounts.get();

  const std::map<uint32_t, uint32_t> primary = primaryCommodities(r);
  std::map<Key, stv::ValuePtr> fromSplits, stored;
  for (const BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s))
    if (BE_Split_GetAccountId(s) != 0 && countsInBalance(primary, s))
      addTo(fromSplits, {BE_Split_GetAccountId(s), BE_Split_GetCommodityId(s)}, BE_Split_GetAmount(s));
  for (const BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(balances); b; b = BE_AccountBalance_List_Next(b))
    addTo(stored, {BE_AccountBalance_GetAccountId(b), BE_AccountBalance_GetCommodityId(b)},
          BE_AccountBalance_GetValue(b));

  // Every key of either side; a missing side counts as 0.
  std::map<Key, std::pair<const STV_VALUE *, const STV_VALUE *>> compared;
  for (const auto &[key, sum] : fromSplits) compared[key].second = sum.get();
  for (const auto &[key, sum] : stored) compared[key].first = sum.get();
  stv::ValuePtr zero(STV_Value_new());
  int differences = 0;
  for (const auto &[key, sides] : compared) {
    const STV_VALUE *balance = sides.first ? sides.first : zero.get();
    const STV_VALUE *sum = sides.second ? sides.second : zero.get();
    if (STV_Value_Compare(balance, sum) == 0) continue;
    differences++;
    const BE_ACCOUNT *account = BE_Account_List_GetById(accounts, key.first);
    const char *name = account ? BE_Account_GetName(account) : nullptr;
    const std::string unit = commodityText(r, key.second);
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
std::set<uint32_t> idsOf(const T *list, First first, Next next, GetId getId) {
  std::set<uint32_t> ids;
  for (auto *x = first(list); x; x = next(x)) ids.insert(getId(x));
  return ids;
}

// A reference to a record that is not there; 0 refers to nothing.
bool dangling(const std::set<uint32_t> &ids, uint32_t id) { return id != 0 && ids.count(id) == 0; }

int checkSplitReferences(const BookRecords &r, VELK_BUFFER *report) {
  const auto transactions = idsOf(r.transactions.get(), BE_Transaction_List_First, BE_Transaction_List_Next,
                                  BE_Transaction_GetId);
  const auto accounts = idsOf(r.accounts.get(), BE_Account_List_First, BE_Account_List_Next, BE_Account_GetId);
  const auto commodities =
      idsOf(r.commodities.get(), BE_Commodity_List_First, BE_Commodity_List_Next, BE_Commodity_GetId);
  FaultLines lines(report, "references to missing records");
  for (const BE_SPLIT *s = BE_Split_List_First(r.splits.get()); s; s = BE_Split_List_Next(s)) {
    const uint32_t id = BE_Split_GetId(s);
    if (dangling(transactions, BE_Split_GetTransactionId(s)))
      lines.add("split", id, "its transaction " + std::to_string(BE_Split_GetTransactionId(s)) + " does not exist");
    if (dangling(accounts, BE_Split_GetAccountId(s)))
      lines.add("split", id, "its account " + std::to_string(BE_Split_GetAccountId(s)) + " does not exist");
    if (dangling(commodities, BE_Split_GetCommodityId(s)))
      lines.add("split", id, "its commodity " + std::to_string(BE_Split_GetCommodityId(s)) + " does not exist");
  }
  for (const BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(r.balances.get()); b;
       b = BE_AccountBalance_List_Next(b))
    if (dangling(accounts, BE_AccountBalance_GetAccountId(b)))
      lines.add("accountbalance", BE_AccountBalance_GetId(b),
                "its account " + std::to_string(BE_AccountBalance_GetAccountId(b)) + " does not exist");
  for (const BE_ACCOUNT *a = BE_Account_List_First(r.accounts.get()); a; a = BE_Account_List_Next(a)) {
    if (dangling(accounts, BE_Account_GetParentId(a)))
      lines.add("account", BE_Account_GetId(a),
                "its parent account " + std::to_string(BE_Account_GetParentId(a)) + " does not exist");
    if (dangling(commodities, BE_Account_GetPrimaryCommodityId(a)))
      lines.add("account", BE_Account_GetId(a),
                "its currency (commodity " + std::to_string(BE_Account_GetPrimaryCommodityId(a)) +
                    ") does not exist");
  }
  return lines.count();
}

// Every transaction's splits sum to zero in each commodity (a split of no transaction, id 0,
// belongs to none).
int checkTransactionSums(const BookRecords &r, VELK_BUFFER *report) {
  const auto transactions = idsOf(r.transactions.get(), BE_Transaction_List_First, BE_Transaction_List_Next,
                                  BE_Transaction_GetId);
  std::map<Key, stv::ValuePtr> sums;  // transaction id, commodity id
  for (const BE_SPLIT *s = BE_Split_List_First(r.splits.get()); s; s = BE_Split_List_Next(s))
    if (BE_Split_GetTransactionId(s) != 0 && transactions.count(BE_Split_GetTransactionId(s)))
      addTo(sums, {BE_Split_GetTransactionId(s), BE_Split_GetCommodityId(s)}, BE_Split_GetAmount(s));
  FaultLines lines(report, "unbalanced transactions");
  for (const auto &[key, sum] : sums)
    if (!STV_Value_IsZero(sum.get()))
      lines.add("transaction", key.first,
                "its splits in " + commodityText(r, key.second) + " sum to " + valueText(sum.get()) + ", not 0");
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

int BE_Book_CheckReferences(BE_BOOK *book, VELK_BUFFER *report) {
  BE_BOOK_ASSERT(book);
  BookRecords r;
  if (int rv = readRecords(book, r, report); rv < 0) return rv;
  int faults = checkSplitReferences(r, report);
  faults += checkTransactionSums(r, report);
  const int counters = checkIdCounters(book, report);
  if (counters < 0) return counters;
  faults += counters;
  if (faults)
    VELK_Buffer_AppendArgs(report, "References and sums: %d faults\n", faults);
  else
    VELK_Buffer_AppendString(report, "References and sums: ok\n");
  return faults;
}

int BE_Book_CheckRecords(BE_BOOK *book, VELK_BUFFER *report) {
  int faults = 0;
  for (auto check : {BE_Book_CheckIntegerRanges, BE_Book_CheckBalances, BE_Book_CheckReferences}) {
    const int found = check(book, report);
    if (found < 0) return found;
    faults += found;
  }
  return faults;
}
