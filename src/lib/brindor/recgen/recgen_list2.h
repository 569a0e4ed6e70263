#pragma once
// List of record pointers behind the generated _List2 families; owns nothing.
#include <cstdint>

#include "recgen_list.h"

struct RecGenList2Node {
  RecGenList2Node *prev = nullptr;
  RecGenList2Node *next = nullptr;
  void *record = nullptr;
};

struct RecGenList2 {
  RecGenList2Node *first = nullptr;
  RecGenList2Node *last = nullptr;
  uint32_t count = 0;
};

struct RecGenList2Iterator {
  RecGenList2 *list = nullptr;
  RecGenList2Node *node = nullptr;
};

void RecGenList2_Clear(RecGenList2 *list);
void RecGenList2_PushBack(RecGenList2 *list, void *record);
void RecGenList2_PushFront(RecGenList2 *list, void *record);
// Removes the first node holding record: 0, or VELK_ERROR_NOT_FOUND when absent.
int RecGenList2_Remove(RecGenList2 *list, const void *record);
int RecGenList2_Contains(const RecGenList2 *list, const void *record);
// Puts the iterator on the first or last node; false for an empty list.
bool RecGenList2_Begin(RecGenList2 *list, RecGenList2Iterator *it);
bool RecGenList2_End(RecGenList2 *list, RecGenList2Iterator *it);
// Removes the node the iterator stands on; the iterator moves on to the next node.
void RecGenList2_Erase(RecGenList2 *list, RecGenList2Iterator *it);
void *RecGenList2_ForEach(const RecGenList2 *list, RecGenVisitFn fn, void *ctx);

void *RecGenList2Iterator_Data(const RecGenList2Iterator *it);
// Moves on and returns the record there, NULL past the end.
void *RecGenList2Iterator_Next(RecGenList2Iterator *it);
void *RecGenList2Iterator_Previous(RecGenList2Iterator *it);
