// ZV_TRANSACTION: reference counting, copying and the field accessors made from the table.
#include "transaction_internal.h"

#include <zentavo/transaction_source.h>

// Manages the lifetime of transactions shared between a list and other holders, and gives access
// to their fields. Attach adds a reference and free drops one; the object is deleted only when the
// last reference goes and no list holds it. A list gives up its transaction through
// destroyTransaction, which unlinks before it frees. Copying and the accessors expand the same
// field tables, so a field added to a table gets both.
ZV_TRANSACTION *ZV_Transaction_new(void) {
  return new ZV_TRANSACTION;
}

void ZV_Transaction_Attach(ZV_TRANSACTION *t) {
  if (t != nullptr)
    t->refCount++;
}

void zv::destroyTransaction(ZV_TRANSACTION *t) {
  // The list's reference goes; others (e.g. held by GUI items) keep the transaction alive.
  t->list = nullptr;
  // Must come before the free, which deletes nothing while list is set. With a count of 2, this
  // leaves 1 and the other holder's free deletes.
  t->prev = t->next = nullptr;
  ZV_Transaction_free(t);
}

void ZV_Transaction_free(ZV_TRANSACTION *t) {
  if (t == nullptr)
    return;
  if (t->refCount > 1) {
    t->refCount--;
    return;
  }
  // The last reference of a listed transaction belongs to its list, which frees it.
  if (t->list != nullptr)
    return;
  delete t;
}

ZV_TRANSACTION *ZV_Transaction_dup(const ZV_TRANSACTION *t) {
  if (t == nullptr)
    return nullptr;
  // List and neighbours are not copied: the caller owns the copy, even when t is listed.
  auto copy = new ZV_TRANSACTION;
#define ZV_COPY_PLAIN(Name, key) copy->key = t->key;
#define ZV_COPY_DATE(Name, key) copy->key = zv::dupDate(t->key.get());
#define ZV_COPY_VALUE(Name, key) copy->key = zv::dupValue(t->key.get());
  ZV_TRANSACTION_TEXT_FIELDS(ZV_COPY_PLAIN)
  ZV_TRANSACTION_INT_FIELDS(ZV_COPY_PLAIN)
  ZV_TRANSACTION_UINT32_FIELDS(ZV_COPY_PLAIN)
  ZV_TRANSACTION_DATE_FIELDS(ZV_COPY_DATE)
  ZV_TRANSACTION_VALUE_FIELDS(ZV_COPY_VALUE)
#undef ZV_COPY_PLAIN
#undef ZV_COPY_DATE
#undef ZV_COPY_VALUE
  copy->sourceLine = t->sourceLine;
  return copy;
}

ZV_DEFINE_FIELD_ACCESSORS(ZV_Transaction, ZV_TRANSACTION, SourceLine, int, sourceLine)

#define ZV_DEFINE_TEXT_FIELD(Name, key) ZV_DEFINE_TEXT_ACCESSORS(ZV_Transaction, ZV_TRANSACTION, Name, key)
#define ZV_DEFINE_INT_FIELD(Name, key) \
  ZV_DEFINE_FIELD_ACCESSORS(ZV_Transaction, ZV_TRANSACTION, Name, int, key)
#define ZV_DEFINE_UINT32_FIELD(Name, key) \
  ZV_DEFINE_FIELD_ACCESSORS(ZV_Transaction, ZV_TRANSACTION, Name, uint32_t, key)
#define ZV_DEFINE_DATE_FIELD(Name, key) \
  ZV_DEFINE_COPY_ACCESSORS(ZV_Transaction, ZV_TRANSACTION, Name, VELK_DATE, key, zv::dupDate)
#define ZV_DEFINE_VALUE_FIELD(Name, key) \
  ZV_DEFINE_COPY_ACCESSORS(ZV_Transaction, ZV_TRANSACTION, Name, ZV_VALUE, key, zv::dupValue)
ZV_TRANSACTION_TEXT_FIELDS(ZV_DEFINE_TEXT_FIELD)
ZV_TRANSACTION_INT_FIELDS(ZV_DEFINE_INT_FIELD)
ZV_TRANSACTION_UINT32_FIELDS(ZV_DEFINE_UINT32_FIELD)
ZV_TRANSACTION_DATE_FIELDS(ZV_DEFINE_DATE_FIELD)
ZV_TRANSACTION_VALUE_FIELDS(ZV_DEFINE_VALUE_FIELD)

void ZV_Transaction_AddCategory(ZV_TRANSACTION *t, const char *category) {
  if (t == nullptr || category == nullptr || *category == '\0')
    return;
  // The newline only separates entries: "A" then "B" gives "A\nB". Duplicates are kept.
  if (!t->category.empty())
    t->category += "\n";
  t->category += category;
}
