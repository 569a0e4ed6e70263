// Namespace-agnostic lookups in parsed XML documents.
#include "xml_paths.h"

#include <cstring>

namespace zv {
namespace {

const char *localName(const VELK_XMLNODE *node) {
  const char *name = VELK_XMLNode_GetData(node);
  if (name == nullptr)
    return "";
  const char *colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool isTag(const VELK_XMLNODE *node) {
  return VELK_XMLNode_GetType(node) == VELK_XMLNodeTypeTag;
}

}  // namespace

bool isElement(const VELK_XMLNODE *node, const char *name) {
  return node != nullptr && isTag(node) && std::strcmp(localName(node), name) == 0;
}

// Child elements of node called name.
std::vector<const VELK_XMLNODE *> children(const VELK_XMLNODE *node, const char *name) {
  std::vector<const VELK_XMLNODE *> found;
  if (node == nullptr)
    return found;
  for (const VELK_XMLNODE *c = VELK_XMLNode_GetChild(node); c; c = VELK_XMLNode_Next(c))
    if (isElement(c, name))
      found.push_back(c);
  return found;
}

// The element at the path below node, or NULL.
const VELK_XMLNODE *at(const VELK_XMLNODE *node, std::initializer_list<const char *> path) {
  for (const char *step : path) {
    std::vector<const VELK_XMLNODE *> c = children(node, step);
    if (c.empty())
      return nullptr;
    node = c.front();
  }
  return node;
}

// The text of an element (its data children joined, blanks around removed), "" when none.
std::string textOf(const VELK_XMLNODE *node) {
  std::string text;
  if (node == nullptr)
    return text;
  for (const VELK_XMLNODE *c = VELK_XMLNode_GetChild(node); c; c = VELK_XMLNode_Next(c))
    if (VELK_XMLNode_GetType(c) == VELK_XMLNodeTypeData && VELK_XMLNode_GetData(c))
      text += VELK_XMLNode_GetData(c);
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos)
    return "";
  size_t e = text.find_last_not_of(" \t\r\n");
  return text.substr(b, e - b + 1);
}

std::string textAt(const VELK_XMLNODE *node, std::initializer_list<const char *> path) {
  return textOf(at(node, path));
}

// The first of several paths that holds text.
std::string firstText(const VELK_XMLNODE *node, std::initializer_list<std::initializer_list<const char *>> paths) {
  for (auto path : paths) {
    std::string t = textAt(node, path);
    if (!t.empty())
      return t;
  }
  return "";
}

}  // namespace zv
