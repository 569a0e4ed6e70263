// Text form of XML trees: reading documents into a container element and writing a
// node's headers and children.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/outfile.h>

#include <velkano/xmlwriter.h>

#include "xml_tree_builder.h"
#include "xmlnode_internal.h"

namespace {

using velk::XmlNodePtr;
using velk_xml::TreeBuilder;

// Takes nodes from the front, so they are added in document order. A node has a single
// next/prev/parent set, so it is unlinked before it joins the other list; the unlinking is also
// what moves each loop on to the next node.
void moveContent(VELK_XMLNODE *from, VELK_XMLNODE *to) {
  while (VELK_XMLNODE *h = from->firstHeader) {
    VELK_XMLNode_UnlinkChild(from, h);
    VELK_XMLNode_AddHeader(to, h);
  }
  while (VELK_XMLNODE *c = from->firstChild) {
    VELK_XMLNode_UnlinkChild(from, c);
    VELK_XMLNode_AddChild(to, c);
  }
}

// Writes nodes as text; fails on names and texts that would not read back.
class Writer {
public:
  explicit Writer(uint32_t flags) : flags_(flags) {}

  // The node itself is not written, only its headers and then its children, which start at level
  // 0. A false result can leave half a document in out, so callers must discard it.
  bool writeDocument(const VELK_XMLNODE *node) { return writeHeaders(node) && writeChildren(node, 0); }

  bool writeHeaders(const VELK_XMLNODE *node) {
    // Without this flag headers are skipped unchecked, so a malformed one cannot fail the write.
    if (flags_ & VELK_XML_FLAGS_HANDLE_HEADERS) {
      for (const VELK_XMLNODE *h = node->firstHeader; h; h = h->next)
        if (!writeHeader(h)) return false;
    }
    return true;
  }

  // The start tag of an element whose children follow, laid out as writeNode lays out one
  // holding child elements.
  bool writeStartTag(const VELK_XMLNODE *n, int level) {
    if (n->type != VELK_XMLNodeTypeTag || !velk_xml::isValidName(n->data)) return false;
    // Layout is passed as true because the children are not known yet when the tag is streamed;
    // holdsData cannot be asked here.
    startLine(level, true);
    out += '<';
    out += n->data;
    if (!writeProperties(n)) return false;
    out += '>';
    endLine(true);
    return true;
  }

  // Takes no validity check of its own: the name must be one that writeStartTag accepted, at the
  // same level, or the tags will not pair up.
  void writeEndTag(const std::string &name, int level) {
    startLine(level, true);
    out += "</" + name + '>';
    endLine(true);
  }

  bool writeNode(const VELK_XMLNODE *n, int level) { return writeNode(n, level, true); }

  // Grows with each write call. VELK_XMLWRITER empties it piece by piece, while the whole-tree
  // functions take it once at the end.
  std::string out;

private:
  bool indent() const { return (flags_ & VELK_XML_FLAGS_INDENT) != 0; }

  // Looks at direct children only. Text deeper down is found when its own parent is written, and
  // whitespace-only text counts as well.
  static bool holdsData(const VELK_XMLNODE *n) {
    for (const VELK_XMLNODE *c = n->firstChild; c; c = c->next)
      if (c->type == VELK_XMLNodeTypeData) return true;
    return false;
  }

  bool writeProperties(const VELK_XMLNODE *n) {
    for (const auto &[name, value] : n->properties) {
      if (!velk_xml::isValidName(name)) return false;
      out += ' ';
      out += name;
      out += "=\"";
      if (!velk_xml::appendEscaped(out, value, true)) return false;
      out += '"';
    }
    return true;
  }

  bool writeHeader(const VELK_XMLNODE *h) {
    if (h->type != VELK_XMLNodeTypeHeader || !velk_xml::isValidName(h->data)) return false;
    out += "<?";
    out += h->data;
    // Only version and standalone are taken from the properties here; a missing version becomes
    // 1.0. XML fixes the order version, encoding, standalone, so these steps cannot be swapped.
    if (h->data == "xml") {
      // The text is always written as UTF-8, whatever encoding a document was read in.
      out += " version=\"";
      if (!velk_xml::appendEscaped(out, VELK_XMLNode_GetProperty(h, "version", "1.0"), true))
        return false;
      out += "\" encoding=\"utf-8\"";
      if (const char *standalone = VELK_XMLNode_GetProperty(h, "standalone", nullptr)) {
        out += " standalone=\"";
        if (!velk_xml::appendEscaped(out, standalone, true)) return false;
        out += '"';
      }
    } else if (!writeProperties(h)) {
      return false;
    }
    // The line break does not depend on the indent flag: whitespace between headers is outside the
    // root element and changes no content.
    out += "?>\n";
    return true;
  }

  bool writeChildren(const VELK_XMLNODE *parent, int level) {
    for (const VELK_XMLNODE *c = parent->firstChild; c; c = c->next)
      if (!writeNode(c, level, true)) return false;
    return true;
  }

  void startLine(int level, bool layout) {
    // Two spaces per level: a node at level 3 starts after 6 spaces.
    if (layout && indent()) out.append(static_cast<size_t>(level) * 2, ' ');
  }

  void endLine(bool layout) {
    if (layout && indent()) out += '\n';
  }

  // Recurses once per tree level. layout tells whether line breaks may surround this node; once an
  // ancestor holding text turns it off, it stays off for everything below.
  bool writeNode(const VELK_XMLNODE *n, int level, bool layout) {
    switch (n->type) {
      case VELK_XMLNodeTypeData:
        return velk_xml::appendEscaped(out, n->data, false);
      case VELK_XMLNodeTypeComment:
        if (!(flags_ & VELK_XML_FLAGS_HANDLE_COMMENTS)) return true;
        // Comments have no escapes, so bad text is refused rather than rewritten. XML forbids "--"
        // inside one, and a final '-' would run into the closing mark: "a-" would give <!--a--->.
        if (n->data.find("--") != std::string::npos ||
            (!n->data.empty() && n->data.back() == '-') || !velk_xml::isValidText(n->data))
          return false;
        startLine(level, layout);
        out += "<!--" + n->data + "-->";
        endLine(layout);
        return true;
      case VELK_XMLNodeTypeHeader:
        return true;  // headers stand only before a document's children
      case VELK_XMLNodeTypeTag:
        break;
    }
    if (!velk_xml::isValidName(n->data)) return false;
    startLine(level, layout);
    out += '<';
    out += n->data;
    if (!writeProperties(n)) return false;
    // Decided by held children, not by output: an element whose only child is a comment left out
    // by the flags still gets separate start and end tags.
    if (!n->firstChild) {
      out += "/>";
      endLine(layout);
      return true;
    }
    out += '>';
    // Text stays exactly as held: no layout inside an element that holds text.
    bool inner = layout && !holdsData(n);
    // With indent on, a holding b holding the text t gives <a>, then "  <b>t</b>", then </a>, each
    // on its own line: inner is true for a and false for b.
    endLine(inner);
    for (const VELK_XMLNODE *c = n->firstChild; c; c = c->next)
      if (!writeNode(c, level + 1, inner)) return false;
    startLine(level, inner);
    out += "</";
    out += n->data;
    out += '>';
    // Uses layout, not inner: the break after the end tag lies in the parent's content, so the
    // parent's text decides it.
    endLine(layout);
    return true;
  }

  uint32_t flags_;
};

}  // namespace

// Streams a document through a callback: each step adds text to the Writer, then pass hands it on.
// The first failure is kept in failed and returned by later steps, so nothing more is sent after
// it.
struct VELK_XMLWRITER {
  // A threshold, not a maximum: size is checked only after a complete step, so one large node goes
  // out in a single longer call.
  static constexpr size_t kPiece = 64 * 1024;

  VELK_XMLWRITER(uint32_t flags, VELK_XML_WRITE_FN write, void *user) : writer(flags), write(write), user(user) {}

  // Hands the text on once a piece is full (always with all): → 0 or the first failure.
  int pass(bool all) {
    if (failed < 0) return failed;
    if (writer.out.empty() || (!all && writer.out.size() < kPiece)) return 0;
    const int rv = write(writer.out.data(), writer.out.size(), user);
    // Cleared even when the callback failed, so the same text is not offered twice. A positive
    // callback result counts as success.
    writer.out.clear();
    if (rv < 0) failed = rv;
    return failed;
  }
  // After a step of the writer that gave ok → 0 or the failure.
  int step(bool ok) {
    if (failed < 0) return failed;
    if (!ok) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML tree holds a name or text that XML cannot carry");
      // The half-written text stays in out, but pass checks failed first and so does not hand it
      // on.
      failed = VELK_ERROR_BAD_DATA;
      return failed;
    }
    return pass(false);
  }

  Writer writer;
  VELK_XML_WRITE_FN write;
  void *user;
  std::vector<std::string> open;  // names of the open elements, outermost first
  int failed = 0;
};

VELK_XMLWRITER *VELK_XMLWriter_new(uint32_t flags, VELK_XML_WRITE_FN write, void *user) {
  if (!write) return nullptr;
  return new VELK_XMLWRITER(flags, write, user);
}

// Does not flush: text still held back since the last full piece is lost unless
// VELK_XMLWriter_Finish ran before.
void VELK_XMLWriter_free(VELK_XMLWRITER *writer) { delete writer; }

int VELK_XMLWriter_Headers(VELK_XMLWRITER *writer, const VELK_XMLNODE *node) {
  if (!writer || !node) return VELK_ERROR_INVALID;
  // After an earlier failure the left side is true, which skips the writing and lets step return
  // the stored code.
  return writer->step(writer->failed < 0 || writer->writer.writeHeaders(node));
}

int VELK_XMLWriter_Open(VELK_XMLWRITER *writer, const VELK_XMLNODE *element) {
  if (!writer || !element) return VELK_ERROR_INVALID;
  const int level = static_cast<int>(writer->open.size());
  const int rv = writer->step(writer->failed < 0 || writer->writer.writeStartTag(element, level));
  // Pushed only on success, so a refused element must not be closed by the caller.
  if (rv == 0) writer->open.push_back(element->data);
  return rv;
}

int VELK_XMLWriter_Node(VELK_XMLWRITER *writer, const VELK_XMLNODE *node) {
  if (!writer || !node) return VELK_ERROR_INVALID;
  const int level = static_cast<int>(writer->open.size());
  return writer->step(writer->failed < 0 || writer->writer.writeNode(node, level));
}

int VELK_XMLWriter_Close(VELK_XMLWRITER *writer) {
  if (!writer || writer->open.empty()) return VELK_ERROR_INVALID;
  // Moved out before pop_back destroys the string. After the pop, the size is again the level Open
  // used: with two open elements, the inner one closes at level 1.
  const std::string name = std::move(writer->open.back());
  writer->open.pop_back();
  if (writer->failed < 0) return writer->failed;
  writer->writer.writeEndTag(name, static_cast<int>(writer->open.size()));
  return writer->pass(false);
}

int VELK_XMLWriter_Finish(VELK_XMLWRITER *writer) {
  // Refused while elements are open, before anything is flushed. With no text pending the callback
  // is not called and the result is 0.
  if (!writer || !writer->open.empty()) return VELK_ERROR_INVALID;
  return writer->pass(true);
}

int VELK_XML_ReadFile(VELK_XMLNODE *root, const char *path, uint32_t flags) {
  if (!root || !path) return VELK_ERROR_INVALID;
  // Parsed into a scratch container so that a failure leaves root as it was.
  velk::XmlNodePtr scratch(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
  TreeBuilder builder(scratch.get(), flags);
  int rv = velk_xml::parseFile(builder, flags, false, path, VELK_XML_MAX_DOCUMENT_SIZE);
  if (rv < 0) return rv;
  // Adds to whatever root already holds instead of replacing it.
  moveContent(scratch.get(), root);
  return 0;
}

// Any failure gives nullptr without a code. On success the caller owns the returned container,
// whose children and headers are the document's.
VELK_XMLNODE *VELK_XMLNode_fromString(const char *bytes, uint32_t len, uint32_t flags) {
  if (!bytes || len > VELK_XML_MAX_DOCUMENT_SIZE) return nullptr;
  velk::XmlNodePtr container(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
  TreeBuilder builder(container.get(), flags);
  if (velk_xml::parseBytes(builder, flags, false, bytes, len) < 0) return nullptr;
  return container.release();
}

int VELK_XMLNode_toBuffer(const VELK_XMLNODE *node, VELK_BUFFER *buf, uint32_t flags) {
  if (!node || !buf) return VELK_ERROR_INVALID;
  Writer writer(flags);
  if (!writer.writeDocument(node)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML tree holds a name or text that XML cannot carry");
    return VELK_ERROR_BAD_DATA;
  }
  // The append takes a 32-bit length: without this check, 4294967306 bytes would be cut to 10 by
  // the cast.
  if (writer.out.size() > UINT32_MAX) return VELK_ERROR_BAD_DATA;
  return VELK_Buffer_AppendBytes(buf, writer.out.data(), static_cast<uint32_t>(writer.out.size()));
}

int VELK_XMLNode_WriteFile(const VELK_XMLNODE *node, const char *path, uint32_t flags) {
  if (!node || !path || !*path) return VELK_ERROR_INVALID;
  Writer writer(flags);
  // The text is built in memory first, so a tree that is refused leaves an existing file at path
  // untouched.
  if (!writer.writeDocument(node)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML tree holds a name or text that XML cannot carry");
    return VELK_ERROR_BAD_DATA;
  }
  // Replaces the file only once written whole.
  return VELK_OutFile_WriteWhole(path, writer.out.data(), writer.out.size());
}
