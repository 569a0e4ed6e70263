// Selections of splits across transactions (by date range, commodity, account, account path
// pattern or selected accounts), each split carrying its transaction, commodity, account
// path and account type.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/text.h>
#include <velkano/holders.h>

#include "engine/lib/book/be_account.h"
#include "engine/lib/book/be_account_index_p.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"
#include "engine/lib/book/be_commodity.h"
#include "engine/lib/book/be_split.h"
#include "engine/lib/book/be_transaction.h"
#include "recgen_forms.h"

using namespace be_book_detail;

namespace {

// Returned by a query walk's step to end the walk early, without failing.
constexpr int kStopWalk = 1;

int walkObjects(BE_BOOK *book, int tableType, int queryFlags, const char *query,
                int (*fn)(STV_OBJECT *, void *), void *user) {
  return forEachQueryObject(book, tableType, queryFlags, query, [&](STV_OBJECT *object) { return fn(object, user); });
}

struct TransactionSink {
  BE_TRANSACTION_LIST *list;
  BE_TRANSACTION_IDMAP *map;  // NULL: the list only
};

int addTransaction(STV_OBJECT *object, void *user) {
  TransactionSink *sink = static_cast<TransactionSink *>(user);
  BE_TRANSACTION *t = NULL;
  int rv = BE_Transaction_fromObject(object, &t);
  if (rv < 0)
    return rv;
  BE_Transaction_SetDbId(t, STV_Object_GetObjectId(object));
  BE_Transaction_List_Add(t, sink->list);
  if (sink->map)
    BE_Transaction_IdMap_Insert(sink->map, BE_Transaction_GetId(t), t);
  return 0;
}

// The transactions of a selection by id, for the splits read after them; the records stay
// owned by their list. A sorted table of the records costs one small block, where a map
// costs a node per transaction.
class TransactionsById {
 public:
  explicit TransactionsById(const BE_TRANSACTION_LIST *transactions) {
    byId_.reserve(BE_Transaction_List_GetCount(transactions));
    bool sorted = true;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions); t; t = BE_Transaction_List_Next(t)) {
      sorted = sorted && (byId_.empty() || BE_Transaction_GetId(byId_.back()) <= BE_Transaction_GetId(t));
      byId_.push_back(t);
    }
    if (!sorted)
      std::stable_sort(byId_.begin(), byId_.end(), [](const BE_TRANSACTION *a, const BE_TRANSACTION *b) {
        return BE_Transaction_GetId(a) < BE_Transaction_GetId(b);
      });
  }
  // Of transactions sharing an id, the one read last (as a map filled in reading order keeps).
  BE_TRANSACTION *find(uint32_t id) const {
    auto it = std::upper_bound(byId_.begin(), byId_.end(), id,
                               [](uint32_t key, const BE_TRANSACTION *t) { return key < BE_Transaction_GetId(t); });
    return it != byId_.begin() && BE_Transaction_GetId(*(it - 1)) == id ? *(it - 1) : NULL;
  }
  bool empty() const { return byId_.empty(); }
  uint32_t firstId() const { return BE_Transaction_GetId(byId_.front()); }
  uint32_t lastId() const { return BE_Transaction_GetId(byId_.back()); }

 private:
  std::vector<BE_TRANSACTION *> byId_;
};

}  // namespace

int BE_Book_ReadTransactionsToListAndMap(BE_BOOK *book, int queryFlags, const char *query,
                                         BE_TRANSACTION_LIST *list, BE_TRANSACTION_IDMAP *map) {
  TransactionSink sink = {list, map};
  int rv = walkObjects(book, BE_BOOK_TABLE_TYPE_TRANSACTION, queryFlags, query, addTransaction,
                       &sink);
  if (rv < 0)
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the transactions of the query (%d)", rv);
  return rv;
}

int BE_Book_ReadSplitListSubObjects(BE_BOOK *book, BE_SPLIT_LIST *splits) {
  be::AccountTreePtr tree(BE_Account_Tree_new());
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  be::TransactionListPtr transactions(BE_Transaction_List_new());
  be::TransactionIdMapPtr byId(BE_Transaction_IdMap_new(0));
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  if (rv >= 0)
    rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  if (rv >= 0)
    rv = BE_Book_ReadTransactionsToListAndMap(book, 0, NULL, transactions.get(), byId.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the transactions (%d)", rv);
    return rv;
  }
  AccountIndex accounts(tree.get());
  for (BE_SPLIT *s = BE_Split_List_First(splits); s; s = BE_Split_List_Next(s)) {
    uint32_t transactionId = BE_Split_GetTransactionId(s);
    if (BE_TRANSACTION *t = transactionId ? BE_Transaction_IdMap_Find(byId.get(), transactionId) : NULL) {
      BE_Transaction_Attach(t);
      BE_Split_SetTmpTransaction(s, t);
    }
    uint32_t commodityId = BE_Split_GetCommodityId(s);
    if (BE_COMMODITY *c = commodityId ? BE_Commodity_List_GetById(commodities.get(), commodityId) : NULL) {
      BE_Commodity_Attach(c);
      BE_Split_SetTmpCommodity(s, c);
    }
    uint32_t accountId = BE_Split_GetAccountId(s);
    if (BE_ACCOUNT *a = accountId ? accounts.find(accountId) : NULL)
      BE_Split_SetTmpAccountPath(s, accounts.path(a).c_str());
  }
  return 0;
}

namespace {

// Fills in what a selected split carries besides its stored fields.
void annotateSplit(BE_SPLIT *s, BE_TRANSACTION *t, AccountIndex &accounts, const BE_COMMODITY_LIST *commodities) {
  BE_Transaction_Attach(t);
  BE_Split_SetTmpTransaction(s, t);
  uint32_t accountId = BE_Split_GetAccountId(s);
  if (BE_ACCOUNT *a = accountId ? accounts.find(accountId) : NULL) {
    BE_Split_SetTmpAccountPath(s, accounts.path(a).c_str());
    int type = BE_Account_GetType(a);
    BE_Split_SetTmpAccountType(s, static_cast<uint32_t>(type));
    if (BE_AccountType_NeedReverseSign(type))
      BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_REVERSESIGN);
  }
  uint32_t commodityId = BE_Split_GetCommodityId(s);
  if (BE_COMMODITY *c = commodityId ? BE_Commodity_List_GetById(commodities, commodityId) : NULL) {
    BE_Commodity_Attach(c);
    BE_Split_SetTmpCommodity(s, c);
  }
}

// What the splits of a selection are annotated with: the book's accounts and commodities,
// read when the first split is kept (a selection that finds none reads neither).
struct SplitContext {
  be::AccountTreePtr tree;
  be::CommodityListPtr commodities;
  std::optional<AccountIndex> accounts;
  uint32_t commodityFilter = 0;
  bool knownCommodity = true;

  int read(BE_BOOK *book, const char *commodityCode) {
    tree.reset(BE_Account_Tree_new());
    commodities.reset(BE_Commodity_List_new());
    int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
    if (rv >= 0)
      rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
    if (rv < 0)
      return rv;
    accounts.emplace(tree.get());
    knownCommodity = selectedCommodity(commodities.get(), commodityCode, &commodityFilter);
    return 0;
  }
  bool ready() const { return accounts.has_value(); }
};

// The splits of the date range and commodity whose account wanted accepts (NULL: every
// split); the others are dropped before they become records.
int readSplitsByDateAndCommodity(BE_BOOK *book, const VELK_DATE *firstDate, const VELK_DATE *lastDate,
                                 const char *commodityCode, const AccountFilterFn &wanted, BE_SPLIT_LIST *splits) {
  const std::string query = dateRangeQuery(firstDate, lastDate);
  be::TransactionListPtr transactions(BE_Transaction_List_new());
  TransactionSink sink = {transactions.get(), NULL};
  int rv = walkObjects(book, BE_BOOK_TABLE_TYPE_TRANSACTION, 0, query.empty() ? NULL : query.c_str(),
                       addTransaction, &sink);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the transactions of the query (%d)", rv);
    return rv;
  }
  const TransactionsById byId(transactions.get());

  // The splits of a date range are looked up by the id range of its transactions, not by a
  // walk over every split; a book grows in date order, so that range is narrow. Splits of
  // other transactions inside the range, and of other commodities, are dropped before they
  // become records.
  const std::string splitQuery = query.empty()   ? std::string()
                                 : byId.empty() ? transactionIdRangeQuery(1, 0)
                                                : transactionIdRangeQuery(byId.firstId(), byId.lastId());
  static const int sTransactionId = columnIndexOf(BE_Split_CreateColumnList(), "transactionId");
  static const int sCommodityId = columnIndexOf(BE_Split_CreateColumnList(), "commodityId");
  static const int sAccountId = columnIndexOf(BE_Split_CreateColumnList(), "accountId");
  SplitContext context;
  be::SplitListPtr kept(BE_Split_List_new());
  rv = forEachQueryObject(book, BE_BOOK_TABLE_TYPE_SPLIT, 0, splitQuery.empty() ? NULL : splitQuery.c_str(),
                          [&](STV_OBJECT *object) {
    uint32_t transactionId = 0, commodityId = 0;
    int r = RecGen_ObjReadInt(object, sTransactionId, &transactionId);
    if (r >= 0)
      r = RecGen_ObjReadInt(object, sCommodityId, &commodityId);
    if (r < 0)
      return r;
    BE_TRANSACTION *t = byId.find(transactionId);
    if (t == NULL)
      return 0;
    if (!context.ready() && (r = context.read(book, commodityCode)) < 0)
      return r;
    if (!context.knownCommodity)
      return kStopWalk;
    if (context.commodityFilter != 0 && commodityId != context.commodityFilter)
      return 0;
    if (wanted) {
      uint32_t accountId = 0;
      if ((r = RecGen_ObjReadInt(object, sAccountId, &accountId)) < 0)
        return r;
      if (!wanted(accountId, accountId ? context.accounts->find(accountId) : NULL))
        return 0;
    }
    BE_SPLIT *raw = NULL;
    r = BE_Split_fromObject(object, &raw);
    if (r < 0)
      return r;
    BE_Split_SetDbId(raw, STV_Object_GetObjectId(object));
    annotateSplit(raw, t, *context.accounts, context.commodities.get());
    BE_Split_List_Add(raw, kept.get());
    return 0;
  });
  if (rv == kStopWalk)
    return 0;
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to walk the splits (%d)", rv);
    return rv;
  }
  // Handed over whole: a failed read leaves the caller's list as it was.
  while (BE_SPLIT *s = BE_Split_List_First(kept.get())) {
    BE_Split_List_Del(s);
    BE_Split_List_Add(s, splits);
  }
  return 0;
}

}  // namespace

namespace {

// One read snapshot for the transactions and then their splits: a split whose transaction
// another process adds meanwhile is not lost between the two queries.
// A book that cannot be read fails in the reading, with the code it always had.
int readSplitsInSnapshot(BE_BOOK *book, const VELK_DATE *firstDate, const VELK_DATE *lastDate,
                         const char *commodityCode, const AccountFilterFn &wanted, BE_SPLIT_LIST *splits) {
  STV_DB *db = BE_Book_GetDataBase(book);
  const bool held = db != NULL && STV_DB_BeginRead(db) == 0;
  int rv = readSplitsByDateAndCommodity(book, firstDate, lastDate, commodityCode, wanted, splits);
  if (held)
    STV_DB_EndRead(db);
  return rv;
}

}  // namespace

int BE_Book_ReadSplitListByDateAndCommodity(BE_BOOK *book, const VELK_DATE *firstDate,
                                            const VELK_DATE *lastDate, const char *commodityCode,
                                            BE_SPLIT_LIST *splits) {
  return readSplitsInSnapshot(book, firstDate, lastDate, commodityCode, nullptr, splits);
}

int BE_Book_ReadSplitListByDateAndAccountId(BE_BOOK *book, const VELK_DATE *firstDate,
                                            const VELK_DATE *lastDate, uint32_t accountId,
                                            const char *commodityCode, BE_SPLIT_LIST *splits) {
  AccountFilterFn wanted;
  if (accountId != 0)
    wanted = [accountId](uint32_t id, const BE_ACCOUNT *) { return id == accountId; };
  return readSplitsInSnapshot(book, firstDate, lastDate, commodityCode, wanted, splits);
}

int BE_Book_ReadSplitListByDateAndAccount(BE_BOOK *book, const VELK_DATE *firstDate,
                                          const VELK_DATE *lastDate, const char *accountPattern,
                                          const char *commodityCode, BE_SPLIT_LIST *splits) {
  AccountFilterFn wanted;
  if (accountPattern != NULL)
    wanted = AccountPathMatcher(accountPattern);
  return readSplitsInSnapshot(book, firstDate, lastDate, commodityCode, wanted, splits);
}

int BE_Book_ReadSplitListForSelectedAccounts(BE_BOOK *book, const BE_ACCOUNT_TREE *tree,
                                             const VELK_DATE *firstDate,
                                             const VELK_DATE *lastDate, const char *commodityCode,
                                             BE_SPLIT_LIST *splits) {
  AccountIndex selection(tree);
  return readSplitsInSnapshot(book, firstDate, lastDate, commodityCode, [&](uint32_t accountId, const BE_ACCOUNT *) {
    const BE_ACCOUNT *a = accountId ? selection.find(accountId) : NULL;
    return a != NULL && (BE_Account_GetRuntimeFlags(a) & BE_ACCOUNT_RTFLAGS_SELECTED) != 0;
  }, splits);
}
