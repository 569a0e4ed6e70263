#pragma once
// Visits every group of a group tree depth first (each group before its children), leaving
// out the group with id excludeId and its subtree (0 leaves out nothing).
#include <cstdint>

#include <engine/lib/book/be_group.h>

template <class Visit>
void ffForEachGroup(const BE_GROUP_TREE *tree, int excludeId, Visit visit) {
  for (BE_GROUP *g = BE_Group_Tree_GetFirst(tree); g;) {
    if (excludeId != 0 && BE_Group_GetId(g) == static_cast<uint32_t>(excludeId)) {
      // The next group after the left-out subtree: the next sibling of g or of its nearest
      // ancestor that has one.
      BE_GROUP *n = g;
      while (n && !BE_Group_Tree_GetNext(n)) n = BE_Group_Tree_GetParent(n);
      g = n ? BE_Group_Tree_GetNext(n) : nullptr;
      continue;
    }
    visit(g);
    g = BE_Group_Tree_GetBelow(g);
  }
}
