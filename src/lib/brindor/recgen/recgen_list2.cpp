/*
 * Holds record pointers in nodes allocated per entry, so one record can be in several lists, or
 * several times in one. Removing an entry deletes its node and not the record. An iterator is a
 * bare node pointer: after its node goes by any way but RecGenList2_Erase, it must be set again
 * before use.
 */
#include "recgen_list2.h"

#include <velkano/error.h>

#include "recgen_chain.h"

void RecGenList2_Clear(RecGenList2 *list) {
  RecGenList2Node *n = list->first;
  while (n) {
    RecGenList2Node *next = n->next;
    delete n;
    n = next;
  }
  list->first = list->last = nullptr;
  list->count = 0;
}

void RecGenList2_PushBack(RecGenList2 *list, void *record) {
  RecGenList2Node *n = new RecGenList2Node();
  n->record = record;
  recgen_chain::linkBack(list->first, list->last, n);
  list->count++;
}

void RecGenList2_PushFront(RecGenList2 *list, void *record) {
  RecGenList2Node *n = new RecGenList2Node();
  n->record = record;
  recgen_chain::linkFront(list->first, list->last, n);
  list->count++;
}

static void unlinkNode(RecGenList2 *list, RecGenList2Node *n) {
  recgen_chain::unlink(list->first, list->last, n);
  list->count--;
  delete n;
}

int RecGenList2_Remove(RecGenList2 *list, const void *record) {
  for (RecGenList2Node *n = list->first; n; n = n->next) {
    if (n->record == record) {
      // The node is deleted here, so the loop must end before it reads n->next; later duplicates
      // of the record stay.
      unlinkNode(list, n);
      return 0;
    }
  }
  return VELK_ERROR_NOT_FOUND;
}

int RecGenList2_Contains(const RecGenList2 *list, const void *record) {
  for (RecGenList2Node *n = list->first; n; n = n->next)
    if (n->record == record)
      return 1;
  return 0;
}

bool RecGenList2_Begin(RecGenList2 *list, RecGenList2Iterator *it) {
  it->list = list;
  it->node = list->first;
  return it->node != nullptr;
}

bool RecGenList2_End(RecGenList2 *list, RecGenList2Iterator *it) {
  it->list = list;
  it->node = list->last;
  return it->node != nullptr;
}

void RecGenList2_Erase(RecGenList2 *list, RecGenList2Iterator *it) {
  if (it->node == nullptr)
    return;
  // Read before the node is deleted. With A, B, C and the iterator on B, it ends on C, so a
  // further Next would skip C; erasing the last node leaves it on null.
  RecGenList2Node *next = it->node->next;
  unlinkNode(list, it->node);
  it->node = next;
}

void *RecGenList2_ForEach(const RecGenList2 *list, RecGenVisitFn fn, void *ctx) {
  for (RecGenList2Node *n = list->first; n;) {
    // Saved because fn may remove the current node; the following one must survive the call.
    RecGenList2Node *next = n->next;
    if (void *r = fn(n->record, ctx))
      return r;
    n = next;
  }
  return nullptr;
}

void *RecGenList2Iterator_Data(const RecGenList2Iterator *it) {
  return it->node ? it->node->record : nullptr;
}

// Once past the end the iterator stays on null, and Previous cannot bring it back.
void *RecGenList2Iterator_Next(RecGenList2Iterator *it) {
  if (it->node)
    it->node = it->node->next;
  return RecGenList2Iterator_Data(it);
}

void *RecGenList2Iterator_Previous(RecGenList2Iterator *it) {
  if (it->node)
    it->node = it->node->prev;
  return RecGenList2Iterator_Data(it);
}
