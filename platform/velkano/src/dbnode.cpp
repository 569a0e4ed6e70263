// Configuration trees: nodes, groups and their navigation.
#include "dbnode_tree.h"

#include <cstdint>

#include <velkano/error.h>
#include <velkano/init.h>

namespace velk_db {

void deleteNode(VELK_DB_NODE *node) { delete node; }

Value textValue(std::string_view text) {
  Value v;
  v.type = VELK_DB_NodeType_ValueChar;
  v.bytes.assign(text);
  return v;
}

// Keeps the number in both forms: 42 is stored as intValue 42 and as the text "42".
Value intValue(int number) {
  Value v;
  v.type = VELK_DB_NodeType_ValueInt;
  v.intValue = number;
  v.bytes = std::to_string(number);
  return v;
}

// The length comes from the view, so zero bytes inside the data are kept.
Value binValue(std::string_view bytes) {
  Value v;
  v.type = VELK_DB_NodeType_ValueBin;
  v.bytes.assign(bytes);
  return v;
}

// Folds A-Z only, whatever the locale; other bytes, such as those of UTF-8 letters, must match
// exactly.
static char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool namesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// Empty elements are dropped, so "/a//b/" gives "a" and "b". The results are views into path,
// whose text must outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> elements;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view element = path.substr(0, slash);
    if (!element.empty()) elements.push_back(element);
    // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing and the
    // last element would repeat forever.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return elements;
}

NodePtr newNode(NodeKind kind, std::string_view name) {
  NodePtr node(new VELK_DB_NODE);
  node->kind = kind;
  node->name.assign(name);
  return node;
}

// Takes ownership of child and returns a plain pointer to it. self records the child's own place
// in the parent's list, which lets detach and the sibling searches start there without scanning.
VELK_DB_NODE *appendChild(VELK_DB_NODE *parent, NodePtr child) {
  VELK_DB_NODE *raw = child.get();
  raw->parent = parent;
  parent->children.push_back(std::move(child));
  raw->self = std::prev(parent->children.end());
  return raw;
}

// Hands the node and its subtree to the caller; dropping the result destroys them. A node without
// a parent is simply wrapped in an owner.
NodePtr detach(VELK_DB_NODE *node) {
  VELK_DB_NODE *parent = node->parent;
  if (!parent) return NodePtr(node);
  // The owner is moved out before the list entry is erased, otherwise erasing would destroy the
  // node.
  NodePtr owned = std::move(*node->self);
  parent->children.erase(node->self);
  node->parent = nullptr;
  return owned;
}

// Returns the first match in child order. With after set, the search resumes behind it, so after
// must be a child of parent.
VELK_DB_NODE *findChild(const VELK_DB_NODE *parent, NodeKind kind, std::string_view name, const VELK_DB_NODE *after) {
  auto it = after ? std::next(after->self) : parent->children.begin();
  for (; it != parent->children.end(); ++it)
    if ((*it)->kind == kind && namesEqual((*it)->name, name)) return it->get();
  return nullptr;
}

ChildIndex::ChildIndex(const VELK_DB_NODE *parent, NodeKind k) : kind(k) {
  byName.reserve(parent->children.size());
  for (const NodePtr &child : parent->children) add(child.get());
}

// Folds case just as namesEqual does, so that names which compare equal also hash alike.
size_t ChildIndex::NameHash::operator()(std::string_view name) const {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the lower-cased bytes
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ull;
  return static_cast<size_t>(hash);
}

VELK_DB_NODE *ChildIndex::find(std::string_view name) const {
  auto it = byName.find(name);
  // next counts the nodes already taken under this name; once it reaches the end, the name counts
  // as absent.
  if (it == byName.end() || it->second.next == it->second.nodes.size()) return nullptr;
  return it->second.nodes[it->second.next];
}

void ChildIndex::add(VELK_DB_NODE *child) {
  if (child->kind == kind) byName[child->name].nodes.push_back(child);
}

// Hands out nodes of one name in the order they were added: with two groups "a", the first two
// calls return them in turn and the third returns nullptr.
VELK_DB_NODE *ChildIndex::take(std::string_view name) {
  VELK_DB_NODE *first = find(name);
  if (first) byName.find(name)->second.next++;
  return first;
}

// Copies the whole subtree recursively in child order. The copy is not attached to the parent of
// the original.
NodePtr dupNode(const VELK_DB_NODE *node) {
  NodePtr copy = newNode(node->kind, node->name);
  copy->values = node->values;
  for (const NodePtr &child : node->children) appendChild(copy.get(), dupNode(child.get()));
  return copy;
}

// The node keeps its name, kind and place, but pointers to anything below it become invalid.
void clearChildren(VELK_DB_NODE *node) {
  node->children.clear();
  node->values.clear();
}

void mergeChildren(VELK_DB_NODE *dst, VELK_DB_NODE *src, uint32_t flags) {
  // Only groups dst held before may receive a merge, each at most once: the n-th group of a
  // name in src merges into the n-th one of dst, so repeated groups stay separate groups.
  ChildIndex existing(dst, NodeKind::Group);
  ChildIndex vars(dst, NodeKind::Var);

  // Each pass detaches the front child, so src ends up empty and the order of its children is
  // kept.
  while (!src->children.empty()) {
    NodePtr child = detach(src->children.front().get());
    if (child->kind == NodeKind::Var) {
      VELK_DB_NODE *var = vars.find(child->name);
      if (!var) {
        // The moved variable is indexed at once, so a later one of the same name in src meets it
        // here. With overwriting, x=1 followed by x=2 leaves x=2; without it, x holds both values.
        vars.add(appendChild(dst, std::move(child)));
      } else if (flags & VELK_DB_FLAGS_OVERWRITE_VARS) {
        var->values = std::move(child->values);
      } else {
        for (Value &v : child->values) var->values.push_back(std::move(v));
      }
      continue;
    }
    // take yields nullptr when dst has no unused group of that name left; the child is then moved
    // over whole.
    VELK_DB_NODE *target = (flags & VELK_DB_FLAGS_CREATE_GROUP) ? nullptr : existing.take(child->name);
    if (target)
      mergeChildren(target, child.get(), flags);
    else
      appendChild(dst, std::move(child));
  }
}

}  // namespace velk_db

using namespace velk_db;

namespace {

bool isGroup(const VELK_DB_NODE *node) { return node && node->kind == NodeKind::Group; }

VELK_DB_NODE *nextGroupFrom(VELK_DB_NODE *parent, ChildList::iterator it) {
  for (; it != parent->children.end(); ++it)
    if ((*it)->kind == NodeKind::Group) return it->get();
  return nullptr;
}

}  // namespace

VELK_DB_NODE *VELK_DB_Group_new(const char *name) { return newNode(NodeKind::Group, name ? name : "").release(); }

// Works for a root as well as for a group inside a tree, which is unlinked from its parent first.
void VELK_DB_Group_free(VELK_DB_NODE *node) {
  if (!node) return;
  detach(node);  // the returned owner frees the subtree
}

VELK_DB_NODE *VELK_DB_Group_dup(const VELK_DB_NODE *node) {
  VELK_ASSERT(node);
  return dupNode(node).release();
}

const char *VELK_DB_GroupName(const VELK_DB_NODE *node) {
  VELK_ASSERT(node);
  return node->name.c_str();
}

// Walks path from node and creates the missing groups on the way, unless
// VELK_DB_FLAGS_PATHMUSTEXIST is set: then the first missing one ends the walk with nullptr and
// nothing is created. A null or empty path returns node itself.
VELK_DB_NODE *VELK_DB_GetGroup(VELK_DB_NODE *node, uint32_t flags, const char *path) {
  VELK_ASSERT(node);
  if (!isGroup(node)) return nullptr;
  std::vector<std::string_view> elements = splitPath(path ? path : "");
  VELK_DB_NODE *current = node;
  for (size_t i = 0; i < elements.size(); ++i) {
    const bool last = (i + 1 == elements.size());
    std::string_view name = elements[i];
    VELK_DB_NODE *found = findChild(current, NodeKind::Group, name);
    // Applies to the last element only: for "a/b" an existing "a" is reused, while "b" is added
    // even if one is there.
    if (last && (flags & VELK_DB_FLAGS_CREATE_GROUP) && !(flags & VELK_DB_FLAGS_PATHMUSTEXIST))
      found = nullptr;  // always a new group
    if (!found) {
      if (flags & VELK_DB_FLAGS_PATHMUSTEXIST) return nullptr;
      found = appendChild(current, newNode(NodeKind::Group, name));
    } else if (last && (flags & VELK_DB_FLAGS_OVERWRITE_GROUPS)) {
      // Emptied in place: same position, and pointers to it stay valid.
      clearChildren(found);
      // Matching ignores case, so the spelling may differ: asking for "Foo" renames an emptied
      // "foo".
      found->name.assign(name);
    }
    current = found;
  }
  return current;
}

VELK_DB_NODE *VELK_DB_GetFirstGroup(VELK_DB_NODE *node) {
  VELK_ASSERT(node);
  return nextGroupFrom(node, node->children.begin());
}

VELK_DB_NODE *VELK_DB_GetNextGroup(VELK_DB_NODE *group) {
  VELK_ASSERT(group);
  // A root has no siblings, and its self does not point into any list.
  if (!group->parent) return nullptr;
  return nextGroupFrom(group->parent, std::next(group->self));
}

VELK_DB_NODE *VELK_DB_FindFirstGroup(VELK_DB_NODE *node, const char *name) {
  VELK_ASSERT(node);
  if (!name) return nullptr;
  return findChild(node, NodeKind::Group, name);
}

// Continues behind group, so passing the last result back in visits all siblings of that name.
// Fetch the next one before freeing group.
VELK_DB_NODE *VELK_DB_FindNextGroup(VELK_DB_NODE *group, const char *name) {
  VELK_ASSERT(group);
  if (!name || !group->parent) return nullptr;
  return findChild(group->parent, NodeKind::Group, name, group);
}

// A null or empty path clears node itself. A node that is not a group reports
// VELK_ERROR_NOT_FOUND, as a missing path does.
int VELK_DB_ClearGroup(VELK_DB_NODE *node, const char *path) {
  VELK_ASSERT(node);
  VELK_DB_NODE *group = VELK_DB_GetGroup(node, VELK_DB_FLAGS_PATHMUSTEXIST, path);
  if (!group) return VELK_ERROR_NOT_FOUND;
  clearChildren(group);
  return 0;
}

int VELK_DB_AddGroupChildren(VELK_DB_NODE *dst, const VELK_DB_NODE *src) {
  VELK_ASSERT(dst);
  VELK_ASSERT(src);
  if (!isGroup(dst) || !isGroup(src)) return VELK_ERROR_INVALID;
  // Copy first: src may be dst itself or lie inside it.
  NodePtr copy = dupNode(src);
  // Groups of src always become new groups in dst, even beside one of the same name, while
  // variables replace the values of their namesakes.
  mergeChildren(dst, copy.get(), VELK_DB_FLAGS_CREATE_GROUP | VELK_DB_FLAGS_OVERWRITE_VARS);
  return 0;
}

// Counts direct children only, not those of nested groups.
static int countChildren(const VELK_DB_NODE *node, NodeKind kind) {
  int count = 0;
  for (const NodePtr &child : node->children)
    if (child->kind == kind) ++count;
  return count;
}

int VELK_DB_Groups_Count(const VELK_DB_NODE *node) {
  VELK_ASSERT(node);
  return countChildren(node, NodeKind::Group);
}

int VELK_DB_Variables_Count(const VELK_DB_NODE *node) {
  VELK_ASSERT(node);
  return countChildren(node, NodeKind::Var);
}
