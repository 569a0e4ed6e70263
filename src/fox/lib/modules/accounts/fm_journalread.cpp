#include <modules/accounts/fm_journalread.h>

#include <cstdio>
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

// Every stored field of transactions and of splits, and the id fields that link them.
struct JournalFields {
  std::vector<int> transaction = fmStoredFields(BE_Transaction_CreateColumnList());
  std::vector<int> split = fmStoredFields(BE_Split_CreateColumnList());
  int transactionId = fmStoredFieldIndex(BE_Transaction_CreateColumnList(), "id");
  int splitTransactionId = fmStoredFieldIndex(BE_Split_CreateColumnList(), "transactionId");
};

const JournalFields &journalFields() {
  static const JournalFields fields;
  return fields;
}

int compareIds(const BE_TRANSACTION *a, const BE_TRANSACTION *b, int) {
  const uint32_t ia = BE_Transaction_GetId(a), ib = BE_Transaction_GetId(b);
  return ia < ib ? -1 : ia > ib ? 1 : 0;
}

}  // namespace

int fmReadAccountJournal(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries) {
  if (!book || !out) return VELK_ERROR_INVALID;
  if (queries) (*queries)++;
  char query[64];
  std::snprintf(query, sizeof(query), "$accountId==%u", accountId);
  const JournalFields &f = journalFields();
  be::TransactionListPtr read(BE_Transaction_List_new());
  BE_TRANSACTION *current = nullptr;
  uint32_t currentObject = 0;
  bool ascending = true;
  const int rv = fmReadLinkedFields(
      book, BE_BOOK_TABLE_TYPE_SPLIT, query, f.splitTransactionId,
      {BE_BOOK_TABLE_TYPE_TRANSACTION, f.transactionId, f.transaction},
      {BE_BOOK_TABLE_TYPE_SPLIT, f.splitTransactionId, f.split}, [&](STV_OBJECT *parent, STV_OBJECT *child) {
        if (STV_Object_GetObjectId(parent) != currentObject || !current) {
          BE_TRANSACTION *t = nullptr;
          const int r = BE_Transaction_fromObject(parent, &t);
          if (r < 0) return r;
          currentObject = STV_Object_GetObjectId(parent);
          BE_Transaction_SetDbId(t, currentObject);
          ascending = ascending && (!current || BE_Transaction_GetId(current) <= BE_Transaction_GetId(t));
          BE_Transaction_List_Add(t, read.get());
          current = t;
        }
        if (child) {
          BE_SPLIT *s = nullptr;
          const int r = BE_Split_fromObject(child, &s);
          if (r < 0) return r;
          BE_Split_SetDbId(s, STV_Object_GetObjectId(child));
          BE_Transaction_AddSplit(current, s);
        }
        return 0;
      });
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
    return rv;
  }
  for (BE_TRANSACTION *t = BE_Transaction_List_First(read.get()); t; t = BE_Transaction_List_Next(t)) {
    const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t);
    if (splits && BE_Split_List_GetCount(splits) > 2)
      BE_Transaction_AddRuntimeFlags(t, BE_TRANSACTION_RTFLAGS_MULTISPLIT);
  }
  // The account's splits come in their own id order, which is the transactions' in a book
  // written transaction by transaction.
  if (!ascending) {
    BE_Transaction_List_SetSortFn(read.get(), compareIds);
    BE_Transaction_List_Sort(read.get(), 0);
  }
  BE_Transaction_List_AddList(out, read.get());
  return 0;
}
