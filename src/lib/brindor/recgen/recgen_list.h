#pragma once
// Intrusive doubly linked list behind the generated _List families. Each record embeds one
// link; a link sits in at most one list.
#include <cstdint>

struct RecGenList;

struct RecGenListLink {
  RecGenListLink *prev = nullptr;
  RecGenListLink *next = nullptr;
  RecGenList *list = nullptr;
  void *record = nullptr;
};

struct RecGenList {
  RecGenListLink *first = nullptr;
  RecGenListLink *last = nullptr;
  uint32_t count = 0;
};

typedef void (*RecGenFreeFn)(void *record);
// Compares two records for sorting; ctx carries the caller's function and parameter.
typedef int (*RecGenCompareFn)(const void *a, const void *b, void *ctx);
// Called for each record; a non-NULL result ends the walk.
typedef void *(*RecGenVisitFn)(void *record, void *ctx);

// Appends or prepends a link that is in no list (a linked one is an assertion failure).
void RecGenList_Append(RecGenList *list, RecGenListLink *link);
void RecGenList_Prepend(RecGenList *list, RecGenListLink *link);
// Takes the link out of its list; a link in no list is left alone.
void RecGenList_Unlink(RecGenListLink *link);
// Moves every link of src to the end of dst, in order.
void RecGenList_MoveAll(RecGenList *dst, RecGenList *src);
// Unlinks each record, then releases it with freeFn.
void RecGenList_FreeAll(RecGenList *list, RecGenFreeFn freeFn);
// Stable sort; cmp < 0 puts a before b.
void RecGenList_Sort(RecGenList *list, RecGenCompareFn cmp, void *ctx);
// Calls fn for each record in order; returns the first non-NULL result.
void *RecGenList_ForEach(const RecGenList *list, RecGenVisitFn fn, void *ctx);

inline void *RecGenList_FirstRecord(const RecGenList *list) {
  return list->first ? list->first->record : nullptr;
}
inline void *RecGenList_LastRecord(const RecGenList *list) {
  return list->last ? list->last->record : nullptr;
}
inline void *RecGenList_NextRecord(const RecGenListLink *link) {
  return link->next ? link->next->record : nullptr;
}
inline void *RecGenList_PreviousRecord(const RecGenListLink *link) {
  return link->prev ? link->prev->record : nullptr;
}
