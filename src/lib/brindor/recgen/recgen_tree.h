#pragma once
// Intrusive tree behind the generated _Tree and _Tree2 families. A _Tree has a head that
// holds the top-level records; a _Tree2 is made of the records alone (tree stays NULL).
#include <cstdint>

#include "recgen_list.h"

struct RecGenTree;

struct RecGenTreeLink {
  RecGenTreeLink *parent = nullptr;
  RecGenTreeLink *prev = nullptr;
  RecGenTreeLink *next = nullptr;
  RecGenTreeLink *firstChild = nullptr;
  RecGenTreeLink *lastChild = nullptr;
  RecGenTree *tree = nullptr;
  void *record = nullptr;
};

struct RecGenTree {
  RecGenTreeLink *first = nullptr;
  RecGenTreeLink *last = nullptr;
  uint32_t count = 0;  // records in the whole tree
};

// Puts a detached link (with its subtree) at the end or the front of the top level.
void RecGenTree_AddTop(RecGenTree *tree, RecGenTreeLink *link, bool atFront);
// Puts a detached link (with its subtree) as last or first child of parent.
void RecGenTree_AddChild(RecGenTreeLink *parent, RecGenTreeLink *link, bool atFront);
// Detaches a link with its subtree from its parent or tree; a detached link is left alone.
void RecGenTree_Unlink(RecGenTreeLink *link);
// The link after this one in depth-first order (each record before its children), NULL
// after the last of the tree.
RecGenTreeLink *RecGenTree_Below(const RecGenTreeLink *link);
// Detaches and releases every child subtree of link, children first.
void RecGenTree_FreeChildren(RecGenTreeLink *link, RecGenFreeFn freeFn);
// Detaches and releases every record of the tree, children first.
void RecGenTree_FreeAll(RecGenTree *tree, RecGenFreeFn freeFn);

inline void *RecGenTree_RecordOf(const RecGenTreeLink *link) {
  return link ? link->record : nullptr;
}
