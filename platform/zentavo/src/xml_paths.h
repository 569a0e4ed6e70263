#pragma once
// Namespace-agnostic lookups in parsed XML documents (ISO 20022 messages of every version):
// element names are compared without their namespace prefix.
#include <velkano/xml.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zv {

// Whether node is an element called name.
bool isElement(const VELK_XMLNODE *node, const char *name);
// Child elements of node called name (none for a NULL node).
std::vector<const VELK_XMLNODE *> children(const VELK_XMLNODE *node, const char *name);
// The element at the path below node, or NULL.
const VELK_XMLNODE *at(const VELK_XMLNODE *node, std::initializer_list<const char *> path);
// The text of an element (its data children joined, blanks around removed), "" when none.
std::string textOf(const VELK_XMLNODE *node);
std::string textAt(const VELK_XMLNODE *node, std::initializer_list<const char *> path);
// The first of several paths that holds text.
std::string firstText(const VELK_XMLNODE *node, std::initializer_list<std::initializer_list<const char *>> paths);

}  // namespace zv
