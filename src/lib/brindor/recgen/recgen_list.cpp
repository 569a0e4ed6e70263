/*
 * Chains records through the link embedded in each, so a record needs no separate node. The link's
 * list pointer marks membership: inserting requires it to be null and sets it, unlinking clears
 * it, and the count moves with it. Moving and freeing are built from those steps, which is why a
 * link leaves one list before entering another.
 */
#include "recgen_list.h"

#include <algorithm>
#include <vector>

#include <velkano/init.h>

#include "recgen_chain.h"

void RecGenList_Append(RecGenList *list, RecGenListLink *link) {
  VELK_ASSERT(link->list == nullptr);
  link->list = list;
  recgen_chain::linkBack(list->first, list->last, link);
  list->count++;
}

void RecGenList_Prepend(RecGenList *list, RecGenListLink *link) {
  VELK_ASSERT(link->list == nullptr);
  link->list = list;
  recgen_chain::linkFront(list->first, list->last, link);
  list->count++;
}

void RecGenList_Unlink(RecGenListLink *link) {
  RecGenList *list = link->list;
  if (list == nullptr)
    return;
  recgen_chain::unlink(list->first, list->last, link);
  list->count--;
  link->list = nullptr;
}

void RecGenList_MoveAll(RecGenList *dst, RecGenList *src) {
  // Unlinking advances src->first, so taking the head until none is left keeps the order.
  while (RecGenListLink *link = src->first) {
    RecGenList_Unlink(link);
    RecGenList_Append(dst, link);
  }
}

void RecGenList_FreeAll(RecGenList *list, RecGenFreeFn freeFn) {
  // Unlink first: a record with further references survives the free and must not point
  // into a list that is going away.
  while (RecGenListLink *link = list->first) {
    RecGenList_Unlink(link);
    freeFn(link->record);
  }
}

void RecGenList_Sort(RecGenList *list, RecGenCompareFn cmp, void *ctx) {
  std::vector<RecGenListLink *> links;
  links.reserve(list->count);
  for (RecGenListLink *l = list->first; l; l = l->next)
    links.push_back(l);
  std::stable_sort(links.begin(), links.end(), [&](RecGenListLink *a, RecGenListLink *b) {
    return cmp(a->record, b->record, ctx) < 0;
  });
  list->first = list->last = nullptr;
  list->count = 0;
  for (RecGenListLink *l : links) {
    // Append asserts a null list pointer, and these links still carry the one from before the
    // sort.
    l->list = nullptr;
    RecGenList_Append(list, l);
  }
}

void *RecGenList_ForEach(const RecGenList *list, RecGenVisitFn fn, void *ctx) {
  for (RecGenListLink *l = list->first; l;) {
    RecGenListLink *next = l->next;  // fn may unlink the current record
    if (void *r = fn(l->record, ctx))
      return r;
    l = next;
  }
  return nullptr;
}
