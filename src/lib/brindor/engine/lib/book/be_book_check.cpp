// Checks of a book beyond those of its database: stored account balances against the
// splits they sum.
#include "engine/lib/book/be_book_check.h"

#include <strings.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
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

}  // namespace

int BE_Book_CheckBalances(BE_BOOK *book, VELK_BUFFER *report) {
  BE_BOOK_ASSERT(book);
  be::SplitListPtr splits(BE_Split_List_new());
  be::AccountBalanceListPtr balances(BE_AccountBalance_List_new());
  be::AccountListPtr accounts(BE_Account_List_new());
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  int rv = readInto(book, BE_BOOK_TABLE_TYPE_SPLIT, BE_Book_ReadSplitList, splits);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, BE_Book_ReadAccountBalanceList, balances);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_ACCOUNT, BE_Book_ReadAccountList, accounts);
  if (rv >= 0) rv = readInto(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Book_ReadCommodityList, commodities);
  if (rv < 0) {
    VELK_Buffer_AppendArgs(report, "  ERROR: the accounts, their balances or splits cannot be read (%d)\n", rv);
    return rv;
  }

  std::map<Key, stv::ValuePtr> fromSplits, stored;
  for (const BE_SPLIT *s = BE_Split_List_First(splits.get()); s; s = BE_Split_List_Next(s))
    if (BE_Split_GetAccountId(s) != 0)
      addTo(fromSplits, {BE_Split_GetAccountId(s), BE_Split_GetCommodityId(s)}, BE_Split_GetAmount(s));
  for (const BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(balances.get()); b; b = BE_AccountBalance_List_Next(b))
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
    const BE_ACCOUNT *account = BE_Account_List_GetById(accounts.get(), key.first);
    const BE_COMMODITY *commodity = BE_Commodity_List_GetById(commodities.get(), key.second);
    const char *name = account ? BE_Account_GetName(account) : nullptr;
    const char *code = commodity ? BE_Commodity_GetCode(commodity) : nullptr;
    const std::string unit = code ? code : "(commodity " + std::to_string(key.second) + ")";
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
                             "  ERROR: table \"%s\": %lld objects hold a number in column \"%s\" that its 32-bit "
                             "member cannot hold (first: object %u)\n",
                             BE_Book_GetTableName(book, *type), static_cast<long long>(c.outside), c.name.c_str(),
                             c.firstObject);
    }
  }
  if (faults) VELK_Buffer_AppendArgs(report, "Integer columns: %d hold numbers out of range\n", faults);
  return faults;
}
