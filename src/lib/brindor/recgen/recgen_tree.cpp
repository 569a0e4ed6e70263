#include "recgen_tree.h"

#include <velkano/init.h>

#include "recgen_chain.h"

static bool isDetached(const RecGenTreeLink *link) {
  return link->parent == nullptr && link->tree == nullptr && link->prev == nullptr &&
         link->next == nullptr;
}

// The link after link in depth-first order within the subtree of root; NULL after its last.
static RecGenTreeLink *nextInSubtree(const RecGenTreeLink *link, const RecGenTreeLink *root) {
  if (link->firstChild)
    return link->firstChild;
  for (const RecGenTreeLink *l = link; l != root; l = l->parent)
    if (l->next)
      return l->next;
  return nullptr;
}

// Sets the tree of a subtree and returns its number of records. The walk needs no
// recursion, so the depth of a subtree never exhausts the call stack.
static uint32_t setTree(RecGenTreeLink *link, RecGenTree *tree) {
  uint32_t n = 0;
  for (RecGenTreeLink *l = link; l; l = nextInSubtree(l, link)) {
    l->tree = tree;
    n++;
  }
  return n;
}

static void insertSibling(RecGenTreeLink *&first, RecGenTreeLink *&last, RecGenTreeLink *link, bool atFront) {
  if (atFront)
    recgen_chain::linkFront(first, last, link);
  else
    recgen_chain::linkBack(first, last, link);
}

void RecGenTree_AddTop(RecGenTree *tree, RecGenTreeLink *link, bool atFront) {
  VELK_ASSERT(isDetached(link));
  insertSibling(tree->first, tree->last, link, atFront);
  tree->count += setTree(link, tree);
}

void RecGenTree_AddChild(RecGenTreeLink *parent, RecGenTreeLink *link, bool atFront) {
  VELK_ASSERT(isDetached(link));
  VELK_ASSERT(parent != link);
  link->parent = parent;
  insertSibling(parent->firstChild, parent->lastChild, link, atFront);
  uint32_t n = setTree(link, parent->tree);
  if (parent->tree)
    parent->tree->count += n;
}

void RecGenTree_Unlink(RecGenTreeLink *link) {
  RecGenTreeLink **first = nullptr, **last = nullptr;
  if (link->parent) {
    first = &link->parent->firstChild;
    last = &link->parent->lastChild;
  } else if (link->tree) {
    first = &link->tree->first;
    last = &link->tree->last;
  } else {
    return;
  }
  recgen_chain::unlink(*first, *last, link);
  RecGenTree *tree = link->tree;
  uint32_t n = setTree(link, nullptr);
  if (tree)
    tree->count -= n;
  link->parent = nullptr;
}

RecGenTreeLink *RecGenTree_Below(const RecGenTreeLink *link) {
  if (link->firstChild)
    return link->firstChild;
  for (const RecGenTreeLink *l = link; l; l = l->parent)
    if (l->next)
      return l->next;
  return nullptr;
}

// Frees a subtree children first, each record unlinked before its reference is dropped (a
// record with another reference survives detached). Iterative: from the deepest first
// child up, so the depth of the subtree never exhausts the call stack.
static void freeSubtree(RecGenTreeLink *root, RecGenFreeFn freeFn) {
  RecGenTreeLink *link = root;
  for (;;) {
    while (link->firstChild)
      link = link->firstChild;
    RecGenTreeLink *parent = link->parent;
    const bool done = link == root;
    RecGenTree_Unlink(link);
    freeFn(link->record);
    if (done)
      return;
    link = parent;
  }
}

void RecGenTree_FreeChildren(RecGenTreeLink *link, RecGenFreeFn freeFn) {
  while (RecGenTreeLink *c = link->firstChild)
    freeSubtree(c, freeFn);
}

void RecGenTree_FreeAll(RecGenTree *tree, RecGenFreeFn freeFn) {
  while (RecGenTreeLink *l = tree->first)
    freeSubtree(l, freeFn);
}
