// Owning transaction lists (intrusive) and pointer lists with iterators.
#include "transaction_internal.h"

#include <velkano/error.h>

#include <vector>

// Keeps transactions in two kinds of list. The owning list threads its links through the
// transactions themselves, so a transaction can be in one such list at a time; adding takes over
// the caller's reference without raising the count, and removing hands it back. The pointer list
// only borrows: it neither counts nor frees its entries, which must outlive their use through it,
// and it is walked with a separately allocated iterator.
ZV_TRANSACTION_LIST *ZV_Transaction_List_new(void) {
  return new ZV_TRANSACTION_LIST;
}

// The list is emptied before the first transaction is destroyed, so it never points at one that is
// already gone.
void ZV_Transaction_List_Clear(ZV_TRANSACTION_LIST *list) {
  if (list == nullptr)
    return;
  ZV_TRANSACTION *t = list->first;
  list->first = list->last = nullptr;
  list->count = 0;
  while (t != nullptr) {
    // Read first, because destroying t may free it together with its links.
    ZV_TRANSACTION *next = t->next;
    zv::destroyTransaction(t);
    t = next;
  }
}

void ZV_Transaction_List_free(ZV_TRANSACTION_LIST *list) {
  ZV_Transaction_List_Clear(list);
  delete list;
}

// Appends at the end. A transaction that is still in a list, even this one, is refused, since its
// only pair of links is in use.
int ZV_Transaction_List_Add(ZV_TRANSACTION_LIST *list, ZV_TRANSACTION *t) {
  if (list == nullptr || t == nullptr || t->list != nullptr)
    return VELK_ERROR_INVALID;
  t->list = list;
  t->prev = list->last;
  t->next = nullptr;
  if (list->last != nullptr)
    list->last->next = t;
  else
    list->first = t;
  list->last = t;
  list->count++;
  return 0;
}

// Unlinks without destroying. A missing neighbour means that the list's own end pointer moves
// instead: taking A out of A-B-C sets first to B and B's prev to null.
int ZV_Transaction_List_Del(ZV_TRANSACTION *t) {
  if (t == nullptr || t->list == nullptr)
    return VELK_ERROR_INVALID;
  ZV_TRANSACTION_LIST *list = t->list;
  (t->prev ? t->prev->next : list->first) = t->next;
  (t->next ? t->next->prev : list->last) = t->prev;
  list->count--;
  t->list = nullptr;
  // With the links cleared the transaction can be added again, but a loop that removes as it walks
  // must fetch the successor before this call.
  t->prev = t->next = nullptr;
  return 0;
}

ZV_TRANSACTION *ZV_Transaction_List_First(const ZV_TRANSACTION_LIST *list) {
  return list ? list->first : nullptr;
}

ZV_TRANSACTION *ZV_Transaction_List_Next(const ZV_TRANSACTION *t) {
  return t ? t->next : nullptr;
}

uint32_t ZV_Transaction_List_GetCount(const ZV_TRANSACTION_LIST *list) {
  return list ? list->count : 0;
}

namespace {
// The search includes t itself, so the search for the next match has to start at the successor or
// it would return the same transaction again.
ZV_TRANSACTION *firstOfType(ZV_TRANSACTION *t, int type, int subType) {
  while (t != nullptr && (t->type != type || t->subType != subType))
    t = t->next;
  return t;
}
}  // namespace

ZV_TRANSACTION *ZV_Transaction_List_FindFirstByType(const ZV_TRANSACTION_LIST *list, int type,
                                                    int subType) {
  return list ? firstOfType(list->first, type, subType) : nullptr;
}

ZV_TRANSACTION *ZV_Transaction_List_FindNextByType(const ZV_TRANSACTION *t, int type, int subType) {
  return t ? firstOfType(t->next, type, subType) : nullptr;
}

struct ZV_TRANSACTION_LIST2 {
  std::vector<ZV_TRANSACTION *> entries;
};

// The position is an index, so it stays valid when a push moves the vector's storage; the list
// itself must outlive the iterator.
struct ZV_TRANSACTION_LIST2_ITERATOR {
  const ZV_TRANSACTION_LIST2 *list;
  size_t index;
};

ZV_TRANSACTION_LIST2 *ZV_Transaction_List2_new(void) {
  return new ZV_TRANSACTION_LIST2;
}

void ZV_Transaction_List2_free(ZV_TRANSACTION_LIST2 *list) {
  delete list;
}

void ZV_Transaction_List2_PushBack(ZV_TRANSACTION_LIST2 *list, ZV_TRANSACTION *t) {
  if (list != nullptr && t != nullptr)
    list->entries.push_back(t);
}

uint32_t ZV_Transaction_List2_GetSize(const ZV_TRANSACTION_LIST2 *list) {
  return list ? uint32_t(list->entries.size()) : 0;
}

// An empty list gives no iterator at all. Any other result belongs to the caller, who releases it
// with the iterator's free function.
ZV_TRANSACTION_LIST2_ITERATOR *ZV_Transaction_List2_First(const ZV_TRANSACTION_LIST2 *list) {
  if (list == nullptr || list->entries.empty())
    return nullptr;
  return new ZV_TRANSACTION_LIST2_ITERATOR{list, 0};
}

ZV_TRANSACTION *ZV_Transaction_List2Iterator_Data(const ZV_TRANSACTION_LIST2_ITERATOR *it) {
  if (it == nullptr || it->index >= it->list->entries.size())
    return nullptr;
  return it->list->entries[it->index];
}

// Advances first, then reads. With two entries the first call returns the second entry, the next
// one moves the index to 2 and returns null, and further calls leave it there.
ZV_TRANSACTION *ZV_Transaction_List2Iterator_Next(ZV_TRANSACTION_LIST2_ITERATOR *it) {
  if (it == nullptr || it->index >= it->list->entries.size())
    return nullptr;
  it->index++;
  return ZV_Transaction_List2Iterator_Data(it);
}

void ZV_Transaction_List2Iterator_free(ZV_TRANSACTION_LIST2_ITERATOR *it) {
  delete it;
}
