// Configuration trees: variables and their values.
#include "dbnode_tree.h"

#include <velkano/error.h>
#include <velkano/init.h>

#include <charconv>

using namespace velk_db;

namespace {

// The variable at path below node (a variable node with an empty path is itself). With
// create, missing groups (unless PATHMUSTEXIST) and the variable are made.
VELK_DB_NODE *resolveVar(VELK_DB_NODE *node, const char *path, bool create, uint32_t flags) {
  VELK_ASSERT(node);
  std::vector<std::string_view> elements = splitPath(path ? path : "");
  if (node->kind == NodeKind::Var) return elements.empty() ? node : nullptr;
  if (elements.empty()) return nullptr;
  VELK_DB_NODE *group = node;
  // Walks all elements but the last, which names the variable: in a/b/c, a and b are groups and c
  // is the variable.
  for (size_t i = 0; i + 1 < elements.size(); ++i) {
    VELK_DB_NODE *next = findChild(group, NodeKind::Group, elements[i]);
    if (!next) {
      // PATHMUSTEXIST concerns groups only; a missing variable in an existing group is still made
      // below.
      if (!create || (flags & VELK_DB_FLAGS_PATHMUSTEXIST)) return nullptr;
      next = appendChild(group, newNode(NodeKind::Group, elements[i]));
    }
    group = next;
  }
  VELK_DB_NODE *var = findChild(group, NodeKind::Var, elements.back());
  if (!var && create) var = appendChild(group, newNode(NodeKind::Var, elements.back()));
  return var;
}

// The result points into the variable's values and stays valid only until those change or the node
// is freed. A missing variable and an index out of range both give nullptr, which the value
// getters turn into their default.
const Value *valueAt(VELK_DB_NODE *node, const char *path, int index) {
  VELK_DB_NODE *var = resolveVar(node, path, false, 0);
  if (!var || index < 0 || size_t(index) >= var->values.size()) return nullptr;
  return &var->values[size_t(index)];
}

// Without OVERWRITE_VARS the value is added after the existing ones; with it, it becomes the only
// one. Fails when the path is empty on a group, goes below a variable, or lacks a group under
// PATHMUSTEXIST.
int setValue(VELK_DB_NODE *node, uint32_t flags, const char *path, Value value) {
  VELK_DB_NODE *var = resolveVar(node, path, true, flags);
  if (!var) return VELK_ERROR_INVALID;
  if (flags & VELK_DB_FLAGS_OVERWRITE_VARS) var->values.clear();
  var->values.push_back(std::move(value));
  return 0;
}

// A whole text of optional sign and decimal digits that fits an int.
bool parseDecimalInt(const std::string &text, int &number) {
  const char *first = text.data();
  const char *end = first + text.size();
  if (first != end && *first == '+') ++first;
  if (first == end) return false;
  auto [ptr, ec] = std::from_chars(first, end, number);
  // Requires the whole text to be used, so 12x is refused instead of read as 12.
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Integers are returned as their decimal text, kept in bytes. The pointer belongs to the tree, so
// callers must not free it.
const char *VELK_DB_GetCharValue(VELK_DB_NODE *node, const char *path, int index,
                                 const char *defaultValue) {
  const Value *value = valueAt(node, path, index);
  if (!value || value->type == VELK_DB_NodeType_ValueBin) return defaultValue;
  return value->bytes.c_str();
}

// A quoted text holding a number counts too: "42" gives 42, while "42 px" or a binary value gives
// the default.
int VELK_DB_GetIntValue(VELK_DB_NODE *node, const char *path, int index, int defaultValue) {
  const Value *value = valueAt(node, path, index);
  if (!value) return defaultValue;
  if (value->type == VELK_DB_NodeType_ValueInt) return value->intValue;
  int number = 0;
  if (value->type == VELK_DB_NodeType_ValueChar && parseDecimalInt(value->bytes, number))
    return number;
  return defaultValue;
}

// Text values are returned as bytes as well, integers are not. When size is given it is set on
// both paths, so it matches the pointer returned.
const void *VELK_DB_GetBinValue(VELK_DB_NODE *node, const char *path, int index,
                                const void *defaultPtr, uint32_t defaultSize, uint32_t *size) {
  const Value *value = valueAt(node, path, index);
  if (!value || value->type == VELK_DB_NodeType_ValueInt) {
    if (size) *size = defaultSize;
    return defaultPtr;
  }
  if (size) *size = uint32_t(value->bytes.size());
  return value->bytes.data();
}

int VELK_DB_SetCharValue(VELK_DB_NODE *node, uint32_t flags, const char *path, const char *text) {
  if (!text) return VELK_ERROR_INVALID;
  return setValue(node, flags, path, textValue(text));
}

int VELK_DB_SetIntValue(VELK_DB_NODE *node, uint32_t flags, const char *path, int value) {
  return setValue(node, flags, path, intValue(value));
}

int VELK_DB_SetBinValue(VELK_DB_NODE *node, uint32_t flags, const char *path, const void *bytes,
                        uint32_t size) {
  if (!bytes && size) return VELK_ERROR_INVALID;
  std::string_view data = size ? std::string_view(static_cast<const char *>(bytes), size)
                               : std::string_view();
  return setValue(node, flags, path, binValue(data));
}

// Drops existing values whether or not OVERWRITE_VARS is set; the variable itself stays, or is
// made.
int VELK_DB_SetEmptyVar(VELK_DB_NODE *node, uint32_t flags, const char *path) {
  VELK_DB_NODE *var = resolveVar(node, path, true, flags);
  if (!var) return VELK_ERROR_INVALID;
  var->values.clear();
  return 0;
}

// Succeeds even when there is nothing to delete. An empty path on a variable node resolves to the
// node itself, which is left in place.
int VELK_DB_DeleteVar(VELK_DB_NODE *node, const char *path) {
  VELK_DB_NODE *var = resolveVar(node, path, false, 0);
  if (var && var != node) detach(var);  // the returned owner frees it
  return 0;
}

VELK_DB_NODE *VELK_DB_GetFirstVar(VELK_DB_NODE *node) {
  VELK_ASSERT(node);
  for (const NodePtr &child : node->children)
    if (child->kind == NodeKind::Var) return child.get();
  return nullptr;
}

// Walks on from the node's own position in its parent's list, skipping groups. Once var is deleted
// that position is gone, so fetch the next one first.
VELK_DB_NODE *VELK_DB_GetNextVar(VELK_DB_NODE *var) {
  VELK_ASSERT(var);
  if (!var->parent) return nullptr;
  for (auto it = std::next(var->self); it != var->parent->children.end(); ++it)
    if ((*it)->kind == NodeKind::Var) return it->get();
  return nullptr;
}

const char *VELK_DB_VariableName(const VELK_DB_NODE *var) {
  VELK_ASSERT(var);
  return var->name.c_str();
}

int VELK_DB_VariableExists(VELK_DB_NODE *node, const char *path) {
  return resolveVar(node, path, false, 0) != nullptr;
}

// 0 means either no variable or one without values; VELK_DB_VariableExists tells them apart.
int VELK_DB_ValueCount(VELK_DB_NODE *node, const char *path) {
  VELK_DB_NODE *var = resolveVar(node, path, false, 0);
  return var ? int(var->values.size()) : 0;
}

VELK_DB_NODE_TYPE VELK_DB_GetValueType(VELK_DB_NODE *node, const char *path, int index) {
  const Value *value = valueAt(node, path, index);
  return value ? value->type : VELK_DB_NodeType_Unknown;
}
