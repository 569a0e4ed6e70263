#pragma once
// The doubly linked chain under the lists and under the siblings of a tree: elements with prev
// and next between the ends first and last. Counts and owners are the callers' own.
namespace recgen_chain {

// Puts n, linked nowhere, at one end of the chain. inward is the member by which an element
// at that end points into the chain (prev at the back), outward the one pointing past it.
template <typename Node>
void linkAtEnd(Node *&end, Node *&otherEnd, Node *n, Node *Node::*inward, Node *Node::*outward) {
  n->*inward = end;
  n->*outward = nullptr;
  if (end)
    end->*outward = n;
  else
    otherEnd = n;
  end = n;
}

template <typename Node>
void linkBack(Node *&first, Node *&last, Node *n) {
  linkAtEnd(last, first, n, &Node::prev, &Node::next);
}

template <typename Node>
void linkFront(Node *&first, Node *&last, Node *n) {
  linkAtEnd(first, last, n, &Node::next, &Node::prev);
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
