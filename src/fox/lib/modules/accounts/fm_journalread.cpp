#include <modules/accounts/fm_journalread.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>

namespace {

// "$column==a||$column==b..." over ids[first, last): numbers only, no outside text.
std::string idsQuery(const char *column, const std::vector<uint32_t> &ids, size_t first, size_t last) {
  std::string query;
  char term[48];
  for (size_t i = first; i < last; i++) {
    std::snprintf(term, sizeof(term), "%s$%s==%u", i == first ? "" : "||", column, ids[i]);
    query += term;
  }
  return query;
}

// An empty selection is no failure.
int readResult(int rv) { return rv == VELK_ERROR_NOT_FOUND ? 0 : rv; }

}  // namespace

int fmReadAccountJournal(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries) {
  int ownCount = 0;
  int &count = queries ? *queries : ownCount;
  char query[64];
  std::snprintf(query, sizeof(query), "$accountId==%u", accountId);
  be::SplitListPtr own(BE_Split_List_new());
  count++;
  int rv = readResult(BE_Book_QuerySplitList(book, BE_BOOK_TABLE_TYPE_SPLIT, 0, query, own.get()));
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
    return rv;
  }
  std::vector<uint32_t> ids;
  ids.reserve(BE_Split_List_GetCount(own.get()));
  for (const BE_SPLIT *s = BE_Split_List_First(own.get()); s; s = BE_Split_List_Next(s))
    if (BE_Split_GetTransactionId(s) != 0) ids.push_back(BE_Split_GetTransactionId(s));
  own.reset();
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  for (size_t first = 0; first < ids.size(); first += kFM_JournalBatch) {
    const size_t last = std::min(ids.size(), first + kFM_JournalBatch);
    be::TransactionListPtr batch(BE_Transaction_List_new());
    be::TransactionIdMapPtr byId(BE_Transaction_IdMap_new((uint32_t)(last - first)));
    count++;
    rv = readResult(BE_Book_ReadTransactionsToListAndMap(book, 0, idsQuery("id", ids, first, last).c_str(), batch.get(),
                                                         byId.get()));
    be::SplitListPtr splits(BE_Split_List_new());
    if (rv >= 0) {
      count++;
      rv = readResult(BE_Book_QuerySplitList(book, BE_BOOK_TABLE_TYPE_SPLIT, 0,
                                             idsQuery("transactionId", ids, first, last).c_str(), splits.get()));
    }
    if (rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
      return rv;
    }
    while (BE_SPLIT *s = BE_Split_List_First(splits.get())) {
      BE_Split_List_Del(s);
      if (BE_TRANSACTION *t = BE_Transaction_IdMap_Find(byId.get(), BE_Split_GetTransactionId(s)))
        BE_Transaction_AddSplit(t, s);
      else
        BE_Split_free(s);
    }
    while (BE_TRANSACTION *t = BE_Transaction_List_First(batch.get())) {
      BE_Transaction_List_Del(t);
      const BE_SPLIT_LIST *tSplits = BE_Transaction_GetSplitList(t);
      if (tSplits && BE_Split_List_GetCount(tSplits) > 2)
        BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MULTISPLIT);
      BE_Transaction_List_Add(t, out);
    }
  }
  return 0;
}
