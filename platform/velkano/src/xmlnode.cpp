// XML tree nodes: creation, ownership of children and headers, look-ups, attributes
// and the integer and text values held in child elements.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <velkano/error.h>
#include <velkano/init.h>

#include "field_accessors.h"
#include "xmlnode_internal.h"

namespace {

// Keeps each node in one of two doubly linked chains of its parent, children or headers, both run
// by the same helpers. The parent pointer marks a node as owned: adding requires it to be null,
// unlinking clears it, and freeing unlinks the node before deleting all below it. Look-ups walk
// siblings through one matching function, and the value functions build on them, a value being a
// child tag that holds a data node.
void appendToChain(VELK_XMLNODE *&first, VELK_XMLNODE *&last, VELK_XMLNODE *parent,
                   VELK_XMLNODE *node) {
  node->parent = parent;
  node->prev = last;
  node->next = nullptr;
  if (last)
    last->next = node;
  else
    first = node;
  last = node;
}

// first and last must be the ends of the chain that holds the node. At an end of the chain they
// move in place of the missing neighbour, so the other chain's ends would be overwritten.
void unlinkFromChain(VELK_XMLNODE *&first, VELK_XMLNODE *&last, VELK_XMLNODE *node) {
  if (node->prev)
    node->prev->next = node->next;
  else
    first = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    last = node->prev;
  // Only a node with a null parent may be added again.
  node->parent = node->next = node->prev = nullptr;
}

bool chainHolds(const VELK_XMLNODE *first, const VELK_XMLNODE *node) {
  for (const VELK_XMLNODE *n = first; n; n = n->next)
    if (n == node) return true;
  return false;
}

// Null arguments widen the match: no name takes every tag, no attrName ignores attributes, and no
// attrValue asks only that the attribute exists.
bool tagMatches(const VELK_XMLNODE *n, const char *name, const char *attrName,
                const char *attrValue) {
  if (n->type != VELK_XMLNodeTypeTag) return false;
  if (name && n->data != name) return false;
  if (!attrName) return true;
  const char *value = VELK_XMLNode_GetProperty(n, attrName, nullptr);
  if (!value) return false;
  return !attrValue || strcmp(value, attrValue) == 0;
}

VELK_XMLNODE *findFrom(const VELK_XMLNODE *n, const char *name, const char *attrName,
                       const char *attrValue) {
  // The search includes n itself, so callers pass the first candidate.
  for (; n; n = n->next)
    if (tagMatches(n, name, attrName, attrValue)) return const_cast<VELK_XMLNODE *>(n);
  return nullptr;
}

// Skips comments and child tags before the text; later data nodes are not looked at.
VELK_XMLNODE *firstDataChild(const VELK_XMLNODE *element) {
  for (VELK_XMLNODE *c = element->firstChild; c; c = c->next)
    if (c->type == VELK_XMLNodeTypeData) return c;
  return nullptr;
}

}  // namespace

VELK_XMLNODE *VELK_XMLNode_new(int type, const char *name) {
  VELK_ASSERT(type >= VELK_XMLNodeTypeTag && type <= VELK_XMLNodeTypeHeader);
  auto *node = new VELK_XMLNODE;
  node->type = static_cast<VELK_XMLNODE_TYPE>(type);
  if (name) node->data = name;
  return node;
}

void VELK_XMLNode_free(VELK_XMLNODE *node) {
  if (!node) return;
  // Without this the old neighbours would keep pointers to freed memory.
  if (node->parent) VELK_XMLNode_UnlinkChild(node->parent, node);
  // Iterative, so that no tree is too deep to free.
  std::vector<VELK_XMLNODE *> pending{node};
  while (!pending.empty()) {
    VELK_XMLNODE *n = pending.back();
    pending.pop_back();
    // Children are pushed while n still exists, and their next pointers are not needed afterwards,
    // so they can be deleted in any order.
    for (VELK_XMLNODE *c = n->firstChild; c; c = c->next) pending.push_back(c);
    for (VELK_XMLNODE *h = n->firstHeader; h; h = h->next) pending.push_back(h);
    delete n;
  }
}

// Copies the node with everything below it, but not its parent or siblings: the copy is detached
// and belongs to the caller.
VELK_XMLNODE *VELK_XMLNode_dup(const VELK_XMLNODE *node) {
  VELK_ASSERT(node);
  velk::XmlNodePtr copy(VELK_XMLNode_new(node->type, nullptr));
  copy->data = node->data;
  copy->properties = node->properties;
  for (const VELK_XMLNODE *h = node->firstHeader; h; h = h->next)
    VELK_XMLNode_AddHeader(copy.get(), VELK_XMLNode_dup(h));
  for (const VELK_XMLNODE *c = node->firstChild; c; c = c->next)
    VELK_XMLNode_AddChild(copy.get(), VELK_XMLNode_dup(c));
  return copy.release();
}

VELK_FIELD_GETTER(VELK_XMLNODE_TYPE, VELK_XMLNode_GetType, VELK_XMLNODE, type)
VELK_FIELD_GETTER(const char *, VELK_XMLNode_GetData, VELK_XMLNODE, data.c_str())

VELK_FIELD_GETTER(VELK_XMLNODE *, VELK_XMLNode_GetParent, VELK_XMLNODE, parent)
VELK_FIELD_GETTER(VELK_XMLNODE *, VELK_XMLNode_GetChild, VELK_XMLNODE, firstChild)
VELK_FIELD_GETTER(VELK_XMLNODE *, VELK_XMLNode_Next, VELK_XMLNODE, next)

void VELK_XMLNode_AddChild(VELK_XMLNODE *parent, VELK_XMLNODE *child) {
  VELK_ASSERT(parent);
  VELK_ASSERT(child);
  VELK_ASSERT(child->parent == nullptr);
  appendToChain(parent->firstChild, parent->lastChild, parent, child);
}

void VELK_XMLNode_UnlinkChild(VELK_XMLNODE *parent, VELK_XMLNODE *child) {
  VELK_ASSERT(parent);
  VELK_ASSERT(child);
  if (child->parent != parent) return;
  // A node does not record which chain it is in, so the children are searched first; its parent
  // being right, it is otherwise a header.
  if (chainHolds(parent->firstChild, child))
    unlinkFromChain(parent->firstChild, parent->lastChild, child);
  else
    unlinkFromChain(parent->firstHeader, parent->lastHeader, child);
}

void VELK_XMLNode_AddHeader(VELK_XMLNODE *root, VELK_XMLNODE *header) {
  VELK_ASSERT(root);
  VELK_ASSERT(header);
  VELK_ASSERT(header->parent == nullptr);
  appendToChain(root->firstHeader, root->lastHeader, root, header);
}

// Looks at direct children only, not at deeper levels.
VELK_XMLNODE *VELK_XMLNode_FindFirstTag(const VELK_XMLNODE *node, const char *name,
                                        const char *attrName, const char *attrValue) {
  VELK_ASSERT(node);
  return findFrom(node->firstChild, name, attrName, attrValue);
}

// Starts after node, so passing the last hit continues the search. Unlinking clears next: look for
// the following tag before taking this one out.
VELK_XMLNODE *VELK_XMLNode_FindNextTag(const VELK_XMLNODE *node, const char *name,
                                       const char *attrName, const char *attrValue) {
  VELK_ASSERT(node);
  return findFrom(node->next, name, attrName, attrValue);
}

// The result points into the node's own string. An attribute with an empty value gives "", not the
// default.
const char *VELK_XMLNode_GetProperty(const VELK_XMLNODE *node, const char *name,
                                     const char *defaultValue) {
  VELK_ASSERT(node);
  if (!name) return defaultValue;
  for (const auto &[key, value] : node->properties)
    if (key == name) return value.c_str();
  return defaultValue;
}

// A null value removes the attribute, or does nothing when there is none; a replaced value keeps
// its place in the order.
void VELK_XMLNode_SetProperty(VELK_XMLNODE *node, const char *name, const char *value) {
  VELK_ASSERT(node);
  VELK_ASSERT(name);
  auto &props = node->properties;
  for (auto it = props.begin(); it != props.end(); ++it) {
    if (it->first != name) continue;
    if (value)
      it->second = value;
    else
      props.erase(it);
    // Erasing invalidates the iterator, so the loop must not go on.
    return;
  }
  if (value) props.emplace_back(name, value);
}

// Appends a new element on each call, even when the name exists already; GetCharValue then still
// reads the first one.
int VELK_XMLNode_SetCharValue(VELK_XMLNODE *node, const char *name, const char *text) {
  if (!node || !name || !*name) return VELK_ERROR_INVALID;
  VELK_XMLNODE *element = VELK_XMLNode_new(VELK_XMLNodeTypeTag, name);
  // An empty text is stored as no text: XML cannot tell the two apart.
  if (text && *text) VELK_XMLNode_AddChild(element, VELK_XMLNode_new(VELK_XMLNodeTypeData, text));
  VELK_XMLNode_AddChild(node, element);
  return 0;
}

const char *VELK_XMLNode_GetCharValue(const VELK_XMLNODE *node, const char *name,
                                      const char *defaultValue) {
  VELK_ASSERT(node);
  const VELK_XMLNODE *element = VELK_XMLNode_FindFirstTag(node, name, nullptr, nullptr);
  if (!element) return defaultValue;
  const VELK_XMLNODE *data = firstDataChild(element);
  // An element without a data node also gives the default, so a value stored as "" reads back as
  // defaultValue.
  return data ? data->data.c_str() : defaultValue;
}

int VELK_XMLNode_SetIntValue(VELK_XMLNODE *node, const char *name, int value) {
  return VELK_XMLNode_SetCharValue(node, name, std::to_string(value).c_str());
}

int VELK_XMLNode_GetIntValue(const VELK_XMLNODE *node, const char *name, int defaultValue) {
  const char *text = VELK_XMLNode_GetCharValue(node, name, nullptr);
  if (!text) return defaultValue;
  // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would be
  // taken for this number's.
  errno = 0;
  char *end = nullptr;
  long long number = strtoll(text, &end, 10);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) end++;
  // Blanks after the number are accepted, other characters are not: "12 " gives 12, "12abc" the
  // default.
  if (end == text || !end || *end || errno == ERANGE) return defaultValue;
  // Unsigned 32-bit texts (flag words written by other means) read as their bit pattern.
  if (number < INT32_MIN || number > static_cast<long long>(UINT32_MAX)) return defaultValue;
  // Going through uint32_t keeps the low 32 bits: "4294967295" gives -1 and "-5" stays -5, while
  // "4294967296" was refused above.
  return static_cast<int>(static_cast<uint32_t>(number));
}
