#pragma once
// The doubly linked chain under the lists and under the siblings of a tree: elements with prev
// and next between the ends first and last. Counts and owners are the callers' own.
namespace recgen_chain {

// Puts n, linked nowhere, at the back of the chain.
template <typename Node>
void linkBack(Node *&first, Node *&last, Node *n) {
  n->prev = last;
  n->next = nullptr;
  if (last)
    last->next = n;
  else
    first = n;
  last = n;
}

// Puts n, linked nowhere, at the front of the chain.
template <typename Node>
void linkFront(Node *&first, Node *&last, Node *n) {
  n->prev = nullptr;
  n->next = first;
  if (first)
    first->prev = n;
  else
    last = n;
  first = n;
}

// Takes n out of the chain and clears its prev and next.
template <typename Node>
void unlink(Node *&first, Node *&last, Node *n) {
  if (n->prev)
    n->prev->next = n->next;
  else
    first = n->next;
  if (n->next)
    n->next->prev = n->prev;
  else
    last = n->prev;
  n->prev = n->next = nullptr;
}

}  // namespace recgen_chain
