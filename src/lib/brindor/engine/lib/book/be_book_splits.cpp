// Selections of splits across transactions (by date range, commodity, account, account path
// pattern or selected accounts), each split carrying its transaction, commodity, account
// path and account type.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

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

using namespace be_book_detail;

namespace {

int walkObjects(BE_BOOK *book, int tableType, int queryFlags, const char *query,
                int (*fn)(STV_OBJECT *, void *), void *user) {
  return forEachQueryObject(book, tableType, queryFlags, query, [&](STV_OBJECT *object) { return fn(object, user); });
}

struct TransactionSink {
  BE_TRANSACTION_LIST *list;
  BE_TRANSACTION_IDMAP *map;
};

int addTransaction(STV_OBJECT *object, void *user) {
  TransactionSink *sink = static_cast<TransactionSink *>(user);
  BE_TRANSACTION *t = NULL;
  int rv = BE_Transaction_fromObject(object, &t);
  if (rv < 0)
    return rv;
  BE_Transaction_SetDbId(t, STV_Object_GetObjectId(object));
  BE_Transaction_List_Add(t, sink->list);
  BE_Transaction_IdMap_Insert(sink->map, BE_Transaction_GetId(t), t);
  return 0;
}

struct SplitSink {
  BE_TRANSACTION_IDMAP *transactions;
  BE_SPLIT_LIST *kept;
};

// Keeps a split whose transaction is among the read ones, with that transaction attached.
int keepSplitOfTransaction(STV_OBJECT *object, void *user) {
  SplitSink *sink = static_cast<SplitSink *>(user);
  BE_SPLIT *raw = NULL;
  int rv = BE_Split_fromObject(object, &raw);
  if (rv < 0)
    return rv;
  be::SplitPtr split(raw);
  BE_Split_SetDbId(raw, STV_Object_GetObjectId(object));
  BE_TRANSACTION *t = BE_Transaction_IdMap_Find(sink->transactions, BE_Split_GetTransactionId(raw));
  if (t == NULL)
    return 0;
  BE_Transaction_Attach(t);
  BE_Split_SetTmpTransaction(raw, t);
  BE_Split_List_Add(split.release(), sink->kept);
  return 0;
}

// The splits of a date range are looked up by the id range of its transactions, not by a
// walk over every split; a book grows in date order, so that range is narrow. Splits of other
// transactions inside the range are dropped by the caller.
std::string transactionIdRangeQuery(const BE_TRANSACTION_LIST *transactions) {
  uint32_t first = UINT32_MAX;
  uint32_t last = 0;
  for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions); t; t = BE_Transaction_List_Next(t)) {
    first = std::min(first, BE_Transaction_GetId(t));
    last = std::max(last, BE_Transaction_GetId(t));
  }
  return be_book_detail::transactionIdRangeQuery(first, last);
}

// The filtered step shared by the selections on top of the date selection: moves the
// splits that pass from a private list to the caller's and frees the others.
template <typename Pass>
int selectSplits(BE_BOOK *book, const VELK_DATE *firstDate, const VELK_DATE *lastDate,
                 const char *commodityCode, BE_SPLIT_LIST *splits, Pass passes) {
  be::SplitListPtr all(BE_Split_List_new());
  int rv = BE_Book_ReadSplitListByDateAndCommodity(book, firstDate, lastDate, commodityCode,
                                                   all.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  while (BE_SPLIT *s = BE_Split_List_First(all.get())) {
    BE_Split_List_Del(s);
    if (passes(s))
      BE_Split_List_Add(s, splits);
    else
      BE_Split_free(s);
  }
  return 0;
}

}  // namespace

int BE_Book_ReadTransactionsToListAndMap(BE_BOOK *book, int queryFlags, const char *query,
                                         BE_TRANSACTION_LIST *list, BE_TRANSACTION_IDMAP *map) {
  TransactionSink sink = {list, map};
  int rv = walkObjects(book, BE_BOOK_TABLE_TYPE_TRANSACTION, queryFlags, query, addTransaction,
                       &sink);
  if (rv < 0)
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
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
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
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

int readSplitsByDateAndCommodity(BE_BOOK *book, const VELK_DATE *firstDate, const VELK_DATE *lastDate,
                                 const char *commodityCode, BE_SPLIT_LIST *splits) {
  const std::string query = dateRangeQuery(firstDate, lastDate);
  be::TransactionListPtr transactions(BE_Transaction_List_new());
  be::TransactionIdMapPtr byId(BE_Transaction_IdMap_new(0));
  int rv = BE_Book_ReadTransactionsToListAndMap(book, 0, query.empty() ? NULL : query.c_str(),
                                                transactions.get(), byId.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  be::SplitListPtr kept(BE_Split_List_new());
  SplitSink sink = {byId.get(), kept.get()};
  const std::string splitQuery = query.empty() ? std::string() : transactionIdRangeQuery(transactions.get());
  rv = walkObjects(book, BE_BOOK_TABLE_TYPE_SPLIT, 0, splitQuery.empty() ? NULL : splitQuery.c_str(),
                   keepSplitOfTransaction, &sink);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  // The kept splits hold their own references on their transactions.
  byId.reset();
  transactions.reset();
  if (BE_Split_List_GetCount(kept.get()) == 0)
    return 0;

  be::AccountTreePtr tree(BE_Account_Tree_new());
  be::CommodityListPtr commodities(BE_Commodity_List_new());
  rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  if (rv >= 0)
    rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
    return rv;
  }
  // A NULL or empty code means every commodity; the lookup would otherwise pick the first
  // commodity without a code as filter. A code that names no commodity of the book selects
  // nothing: amounts of different currencies are never mixed.
  uint32_t commodityFilter = 0;
  if (commodityCode && *commodityCode) {
    BE_COMMODITY *c = BE_Commodity_List_GetByCode(commodities.get(), commodityCode);
    if (c == NULL) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "No commodity with code \"%s\", no splits selected", commodityCode);
      return 0;
    }
    commodityFilter = BE_Commodity_GetId(c);
  }

  AccountIndex accounts(tree.get());
  while (BE_SPLIT *s = BE_Split_List_First(kept.get())) {
    BE_Split_List_Del(s);
    uint32_t accountId = BE_Split_GetAccountId(s);
    if (BE_ACCOUNT *a = accountId ? accounts.find(accountId) : NULL) {
      BE_Split_SetTmpAccountPath(s, accounts.path(a).c_str());
      int type = BE_Account_GetType(a);
      BE_Split_SetTmpAccountType(s, static_cast<uint32_t>(type));
      if (BE_AccountType_NeedReverseSign(type))
        BE_Split_AddRuntimeFlags(s, BE_SPLIT_RTFLAGS_REVERSESIGN);
    }
    uint32_t commodityId = BE_Split_GetCommodityId(s);
    if (commodityFilter != 0 && commodityId != commodityFilter) {
      BE_Split_free(s);
      continue;
    }
    if (BE_COMMODITY *c = commodityId ? BE_Commodity_List_GetById(commodities.get(), commodityId) : NULL) {
      BE_Commodity_Attach(c);
      BE_Split_SetTmpCommodity(s, c);
    }
    BE_Split_List_Add(s, splits);
  }
  return 0;
}

}  // namespace

int BE_Book_ReadSplitListByDateAndCommodity(BE_BOOK *book, const VELK_DATE *firstDate,
                                            const VELK_DATE *lastDate, const char *commodityCode,
                                            BE_SPLIT_LIST *splits) {
  // One read snapshot for the transactions and then their splits: a split whose transaction
  // another process adds meanwhile is not lost between the two queries.
  // A book that cannot be read fails in the reading, with the code it always had.
  STV_DB *db = BE_Book_GetDataBase(book);
  const bool held = db != NULL && STV_DB_BeginRead(db) == 0;
  int rv = readSplitsByDateAndCommodity(book, firstDate, lastDate, commodityCode, splits);
  if (held)
    STV_DB_EndRead(db);
  return rv;
}

int BE_Book_ReadSplitListByDateAndAccountId(BE_BOOK *book, const VELK_DATE *firstDate,
                                            const VELK_DATE *lastDate, uint32_t accountId,
                                            const char *commodityCode, BE_SPLIT_LIST *splits) {
  return selectSplits(book, firstDate, lastDate, commodityCode, splits, [&](const BE_SPLIT *s) {
    return accountId == 0 || accountId == BE_Split_GetAccountId(s);
  });
}

int BE_Book_ReadSplitListByDateAndAccount(BE_BOOK *book, const VELK_DATE *firstDate,
                                          const VELK_DATE *lastDate, const char *accountPattern,
                                          const char *commodityCode, BE_SPLIT_LIST *splits) {
  return selectSplits(book, firstDate, lastDate, commodityCode, splits, [&](const BE_SPLIT *s) {
    if (accountPattern == NULL)
      return true;
    const char *path = BE_Split_GetTmpAccountPath(s);
    return path != NULL && VELK_Text_ComparePattern(path, accountPattern, 0) != -1;
  });
}

int BE_Book_ReadSplitListForSelectedAccounts(BE_BOOK *book, const BE_ACCOUNT_TREE *tree,
                                             const VELK_DATE *firstDate,
                                             const VELK_DATE *lastDate, const char *commodityCode,
                                             BE_SPLIT_LIST *splits) {
  AccountIndex selection(tree);
  return selectSplits(book, firstDate, lastDate, commodityCode, splits, [&](const BE_SPLIT *s) {
    uint32_t accountId = BE_Split_GetAccountId(s);
    const BE_ACCOUNT *a = accountId ? selection.find(accountId) : NULL;
    return a != NULL && (BE_Account_GetRuntimeFlags(a) & BE_ACCOUNT_RTFLAGS_SELECTED) != 0;
  });
}
