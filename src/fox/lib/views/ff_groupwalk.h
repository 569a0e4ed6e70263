#pragma once
// Visits every group of a group tree depth first (each group before its children), leaving
// out the group with id excludeId and its subtree (0 leaves out nothing).
#include <cstdint>
#include <source_location>

#include <fx.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>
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

// The item an object (or a group) of group gid goes under: the root (NULL) for 0, else the group
// item of gid; without one the root too, with missingGroupLine logged at level under the
// engine's domain from the caller's source position.
template <class Tree>
FXFoldingItem *ffGroupParent(const Tree *tree, uint32_t gid, int level, const char *missingGroupLine,
                             std::source_location where = std::source_location::current()) {
  if (gid == 0) return nullptr;
  FXFoldingItem *parent = tree->findGroupItemById(static_cast<int>(gid));
  if (!parent && missingGroupLine)
    VELK_Logger_Logf(FF_ENGINE_LOG_DOMAIN, level, "%s:%5d: %s", where.file_name(), static_cast<int>(where.line()),
                     missingGroupLine);
  return parent;
}
