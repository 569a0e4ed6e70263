#pragma once
// Builds a tree below a container from parse events: the tree readers' and the piecewise
// tree reader's (which may take each element away as it ends).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "xmlnode_internal.h"

namespace velk_xml {

class TreeBuilder : public XmlEvents {
public:
  // Called with each element once its end tag is read, still in the tree, and its depth (1:
  // the document's element) → 1 to take it out of the tree and free it, 0 to keep it, or a
  // negative code that stops the reading.
  using EndHook = std::function<int(VELK_XMLNODE *element, int depth)>;

  TreeBuilder(VELK_XMLNODE *container, uint32_t flags, EndHook onEnd = nullptr)
      : current_(container), flags_(flags), onEnd_(std::move(onEnd)), hadElement_(1, false) {}

  int startElement(const char *name, const std::vector<std::pair<std::string, std::string>> &attributes,
                   bool) override {
    VELK_XMLNODE *element = VELK_XMLNode_new(VELK_XMLNodeTypeTag, name);
    element->properties = attributes;
    VELK_XMLNode_AddChild(current_, element);
    current_ = element;
    hadElement_.back() = true;
    hadElement_.push_back(false);
    return 0;
  }

  int endElement(const char *, bool) override {
    // Blank text beside child elements is indentation, not content.
    if (dropsBlanks() && hadElement_.back()) {
      for (VELK_XMLNODE *c = current_->firstChild; c;) {
        VELK_XMLNODE *next = c->next;
        if (isBlankData(c)) {
          VELK_XMLNode_UnlinkChild(current_, c);
          VELK_XMLNode_free(c);
        }
        c = next;
      }
    }
    VELK_XMLNODE *ended = current_;
    const int depth = static_cast<int>(hadElement_.size()) - 1;
    hadElement_.pop_back();
    current_ = current_->parent;
    const int rv = onEnd_ ? onEnd_(ended, depth) : 0;
    if (rv == 1) VELK_XMLNode_free(ended);  // unlinks it first
    return rv < 0 ? rv : 0;
  }

  int text(const std::string &text) override {
    // Blanks after a child element would be taken out at the end: they are never added,
    // so that an element whose children are taken away as they end holds nothing either.
    if (dropsBlanks() && hadElement_.back() && isBlank(text)) return 0;
    VELK_XMLNode_AddChild(current_, VELK_XMLNode_new(VELK_XMLNodeTypeData, text.c_str()));
    return 0;
  }

  int comment(const char *text) override {
    VELK_XMLNode_AddChild(current_, VELK_XMLNode_new(VELK_XMLNodeTypeComment, text));
    return 0;
  }

  int declaration(const char *version, const char *encoding, int standalone) override {
    VELK_XMLNODE *header = VELK_XMLNode_new(VELK_XMLNodeTypeHeader, "xml");
    if (version) VELK_XMLNode_SetProperty(header, "version", version);
    if (encoding) VELK_XMLNode_SetProperty(header, "encoding", encoding);
    if (standalone >= 0) VELK_XMLNode_SetProperty(header, "standalone", standalone ? "yes" : "no");
    VELK_XMLNode_AddHeader(current_, header);
    return 0;
  }

private:
  bool dropsBlanks() const { return !(flags_ & VELK_XML_FLAGS_KEEP_BLANKS); }
  static bool isBlank(const std::string &text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }
  static bool isBlankData(const VELK_XMLNODE *n) { return n->type == VELK_XMLNodeTypeData && isBlank(n->data); }

  VELK_XMLNODE *current_;
  uint32_t flags_;
  EndHook onEnd_;
  // For each open element (the container first): whether it has held an element.
  std::vector<bool> hadElement_;
};

}  // namespace velk_xml
