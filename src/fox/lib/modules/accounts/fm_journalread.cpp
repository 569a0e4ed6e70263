#include <modules/accounts/fm_journalread.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <strovia/object.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>
#include <modules/fm_fieldread.h>

namespace {

// "$column==a||$column==b..." over ids[first, last): numbers only, no outside text.
std::string idsQuery(const char *column, const std::vector<uint32_t> &ids, size_t first, size_t last) {
  std::string query;
  query.reserve((last - first) * (std::strlen(column) + 14));
  char term[48];
  for (size_t i = first; i < last; i++) {
    std::snprintf(term, sizeof(term), "%s$%s==%u", i == first ? "" : "||", column, ids[i]);
    query += term;
  }
  return query;
}

// Every stored field of transactions and of splits, and the index of the split's transaction id.
const std::vector<int> &transactionFields() {
  static const std::vector<int> fields = fmStoredFields(BE_Transaction_CreateColumnList());
  return fields;
}

const std::vector<int> &splitFields() {
  static const std::vector<int> fields = fmStoredFields(BE_Split_CreateColumnList());
  return fields;
}

// Reads as fmReadQueryFields, counting the read.
template <typename Fn>
int countedRead(BE_BOOK *book, int tableType, const std::string &query, const std::vector<int> &fields, int &count,
                Fn fn) {
  count++;
  return fmReadQueryFields(book, tableType, query.c_str(), fields, fn);
}

// The transactions of one batch by their id, for the splits read after them; the records
// stay owned by their list. Sorted table: no node per transaction.
class BatchById {
public:
  void add(BE_TRANSACTION *t) {
    sorted_ = sorted_ && (byId_.empty() || byId_.back().first <= BE_Transaction_GetId(t));
    byId_.emplace_back(BE_Transaction_GetId(t), t);
  }
  void finish() {
    if (!sorted_) std::stable_sort(byId_.begin(), byId_.end(), [](auto &a, auto &b) { return a.first < b.first; });
  }
  // Of transactions sharing an id, the one read last (as a map filled in reading order keeps).
  BE_TRANSACTION *find(uint32_t id) const {
    auto it = std::upper_bound(byId_.begin(), byId_.end(), id, [](uint32_t key, auto &e) { return key < e.first; });
    return it != byId_.begin() && (it - 1)->first == id ? (it - 1)->second : nullptr;
  }

private:
  std::vector<std::pair<uint32_t, BE_TRANSACTION *>> byId_;
  bool sorted_ = true;
};

// Appends to out the transactions ids[first, last) name, each with all its splits.
int readBatch(BE_BOOK *book, const std::vector<uint32_t> &ids, size_t first, size_t last, BE_TRANSACTION_LIST *out,
              int &count) {
  be::TransactionListPtr batch(BE_Transaction_List_new());
  BatchById byId;
  int rv = countedRead(book, BE_BOOK_TABLE_TYPE_TRANSACTION, idsQuery("id", ids, first, last), transactionFields(),
                       count, [&](STV_OBJECT *object) {
                         BE_TRANSACTION *t = nullptr;
                         const int r = BE_Transaction_fromObject(object, &t);
                         if (r < 0) return r;
                         BE_Transaction_SetDbId(t, STV_Object_GetObjectId(object));
                         BE_Transaction_List_Add(t, batch.get());
                         byId.add(t);
                         return 0;
                       });
  if (rv < 0) return rv;
  byId.finish();
  rv = countedRead(book, BE_BOOK_TABLE_TYPE_SPLIT, idsQuery("transactionId", ids, first, last), splitFields(), count,
                   [&](STV_OBJECT *object) {
                     BE_SPLIT *s = nullptr;
                     const int r = BE_Split_fromObject(object, &s);
                     if (r < 0) return r;
                     BE_Split_SetDbId(s, STV_Object_GetObjectId(object));
                     if (BE_TRANSACTION *t = byId.find(BE_Split_GetTransactionId(s)))
                       BE_Transaction_AddSplit(t, s);
                     else
                       BE_Split_free(s);
                     return 0;
                   });
  if (rv < 0) return rv;
  while (BE_TRANSACTION *t = BE_Transaction_List_First(batch.get())) {
    BE_Transaction_List_Del(t);
    const BE_SPLIT_LIST *tSplits = BE_Transaction_GetSplitList(t);
    if (tSplits && BE_Split_List_GetCount(tSplits) > 2)
      BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MULTISPLIT);
    BE_Transaction_List_Add(t, out);
  }
  return 0;
}

}  // namespace

int fmReadAccountJournal(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries) {
  int ownCount = 0;
  int &count = queries ? *queries : ownCount;
  if (!book) return VELK_ERROR_INVALID;
  // The transaction ids of the account's splits: one field of each split, no record built.
  char query[64];
  std::snprintf(query, sizeof(query), "$accountId==%u", accountId);
  std::vector<uint32_t> ids;
  static const int idField = fmStoredFieldIndex(BE_Split_CreateColumnList(), "transactionId");
  int rv = countedRead(book, BE_BOOK_TABLE_TYPE_SPLIT, query, {idField}, count, [&](STV_OBJECT *object) {
    int64_t id = 0;
    const int r = STV_Object_GetFieldInt64(object, idField, &id);
    if (r < 0) return r;
    if (id != 0) ids.push_back(static_cast<uint32_t>(id));
    return 0;
  });
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
    return rv;
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  for (size_t first = 0; first < ids.size(); first += kFM_JournalBatch) {
    rv = readBatch(book, ids, first, std::min(ids.size(), first + kFM_JournalBatch), out, count);
    if (rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
      return rv;
    }
  }
  return 0;
}
