#pragma once
// Inside of configuration trees, shared by the dbnode sources and the settings store.
#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct VELK_DB_NODE;

namespace velk_db {

enum class NodeKind { Group, Var };

// One value; an integer also keeps its decimal text so that text getters can hand it out.
struct Value {
  VELK_DB_NODE_TYPE type = VELK_DB_NodeType_ValueChar;
  int intValue = 0;
  std::string bytes;
};

// Frees node and its subtree without unlinking it: for the holders the tree is made of.
void deleteNode(VELK_DB_NODE *node);
using NodePtr = velk::Owned<VELK_DB_NODE, deleteNode>;
using ChildList = std::list<NodePtr>;

Value textValue(std::string_view text);
Value intValue(int number);
Value binValue(std::string_view bytes);

// Compares names ignoring ASCII case.
bool namesEqual(std::string_view a, std::string_view b);
// The non-empty elements of a "/"-separated path.
std::vector<std::string_view> splitPath(std::string_view path);

NodePtr newNode(NodeKind kind, std::string_view name);
// Adds child as the last child of parent and returns it.
VELK_DB_NODE *appendChild(VELK_DB_NODE *parent, NodePtr child);
// Takes node out of its parent (no-op without parent).
NodePtr detach(VELK_DB_NODE *node);
// First child of a kind and name after `after` (nullptr: from the start).
VELK_DB_NODE *findChild(const VELK_DB_NODE *parent, NodeKind kind, std::string_view name,
                        const VELK_DB_NODE *after = nullptr);
// The children of one kind of a group by name (ASCII case ignored), in their order, for
// lookups in bulk (reading and merging a whole text): built in time linear in the children,
// each lookup in constant time. The caller adds what it appends while it uses the index.
class ChildIndex {
public:
  ChildIndex(const VELK_DB_NODE *parent, NodeKind kind);
  // The first child of that name, or nullptr.
  VELK_DB_NODE *find(std::string_view name) const;
  // Indexes child as the last of its name.
  void add(VELK_DB_NODE *child);
  // The first child of that name, taken out of the index (not out of the tree), or nullptr.
  VELK_DB_NODE *take(std::string_view name);

private:
  // Keys are views of the indexed children's own names (a node's name never changes while it
  // is in a tree), hashed and compared with ASCII case ignored: no key is copied.
  struct NameHash {
    size_t operator()(std::string_view name) const;
  };
  struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const { return namesEqual(a, b); }
  };
  // The children of one name in their order; those before next were taken.
  struct Slot {
    std::vector<VELK_DB_NODE *> nodes;
    size_t next = 0;
  };
  NodeKind kind;
  std::unordered_map<std::string_view, Slot, NameHash, NameEqual> byName;
};

NodePtr dupNode(const VELK_DB_NODE *node);
void clearChildren(VELK_DB_NODE *node);

// Moves the children of src into dst: with CREATE_GROUP every group is added; otherwise a
// group merges into a group of that name that dst held before. Variables append their
// values, or replace with OVERWRITE_VARS.
void mergeChildren(VELK_DB_NODE *dst, VELK_DB_NODE *src, uint32_t flags);

// Text form (FORMATS.md). writeText appends node's children; fails only on a tree nested
// deeper than VELK_DB_MAX_DEPTH.
int writeText(const VELK_DB_NODE *node, uint32_t flags, std::string &out);
// Parses text into the (empty) group target. On failure returns a negative code and sets
// errorLine and errorText.
int parseText(std::string_view text, VELK_DB_NODE *target, int &errorLine, std::string &errorText);

// Parses text and adds it to node as ReadFromString does; faults are logged with source
// and line number.
int readText(VELK_DB_NODE *node, std::string_view text, uint32_t flags, const char *source);

// Replaces the file at path by data through VELK_OutFile_WriteWhole (mode 0600, put in
// place only when complete; a target that is not a regular file is refused).
int writeFileAtomically(const std::string &path, std::string_view data);
// Reads the whole file into content → 0, VELK_ERROR_NOT_FOUND (missing) or VELK_ERROR_IO; systemError
// gets the errno.
int readWholeFile(const char *path, std::string &content, int &systemError);

}  // namespace velk_db

struct VELK_DB_NODE {
  velk_db::NodeKind kind = velk_db::NodeKind::Group;
  std::string name;
  VELK_DB_NODE *parent = nullptr;
  velk_db::ChildList::iterator self;   // position in parent->children when parent is set
  velk_db::ChildList children;         // groups and variables in insertion order
  std::vector<velk_db::Value> values;  // variables only
};
