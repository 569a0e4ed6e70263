#pragma once
// Shared inside the XML family: the node structure, the event parser that both the tree
// reader and the streaming reader use, and the text escaping of the writer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <velkano/xml.h>
#include <velkano/holders.h>

struct VELK_XMLNODE {
  VELK_XMLNODE_TYPE type = VELK_XMLNodeTypeTag;
  std::string data;  // element or header name, or text
  std::vector<std::pair<std::string, std::string>> properties;
  VELK_XMLNODE *parent = nullptr;
  VELK_XMLNODE *next = nullptr;
  VELK_XMLNODE *prev = nullptr;
  VELK_XMLNODE *firstChild = nullptr;
  VELK_XMLNODE *lastChild = nullptr;
  VELK_XMLNODE *firstHeader = nullptr;
  VELK_XMLNODE *lastHeader = nullptr;
};

namespace velk_xml {

// Receiver of parse events. A negative result stops parsing and becomes its result.
class XmlEvents {
public:
  virtual ~XmlEvents() = default;
  // Line (from 1) of the document where the event being handed over begins: its tag, or
  // the first character of its text.
  unsigned long line = 0;
  // attributes: name/value pairs in document order. emptyForm: written as <x/>.
  virtual int startElement(const char *name,
                           const std::vector<std::pair<std::string, std::string>> &attributes,
                           bool emptyForm) = 0;
  virtual int endElement(const char *name, bool emptyForm) = 0;
  // One call per run of text between two other events.
  virtual int text(const std::string &text) = 0;
  virtual int comment(const char *text) = 0;
  virtual int declaration(const char *version, const char *encoding, int standalone) = 0;
};

// Which reader an EventParser uses: the scanner for UTF-8 with expat for other encodings,
// or expat for everything (to compare the two in tests).
enum class XmlReader { Automatic, Expat };

// Reads a document fed in chunks and turns it into XmlEvents.
// Honours VELK_XML_FLAGS_KEEP_BLANKS (for whitespace between elements only when
// dropBlankRuns is set) and VELK_XML_FLAGS_NO_DECODE.
class EventParser {
public:
  EventParser(XmlEvents &events, uint32_t flags, bool dropBlankRuns,
              XmlReader reader = XmlReader::Automatic);
  ~EventParser();
  EventParser(const EventParser &) = delete;
  EventParser &operator=(const EventParser &) = delete;

  // → 0, or a negative code (parse error, limit exceeded, or an event's result).
  int feed(const char *bytes, size_t len, bool isFinal);
  // Room for the next len bytes inside the parser, to be handed over with feedBuffer;
  // nullptr when it cannot be had (then feed the bytes with feed), as before the first
  // bytes told which reader to use.
  void *buffer(size_t len);
  int feedBuffer(size_t len, bool isFinal);

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

// Parses a whole document held in memory.
int parseBytes(XmlEvents &events, uint32_t flags, bool dropBlankRuns, const char *bytes,
               size_t len);
// Parses a file chunk by chunk; maxSize 0 means no limit on the file size.
int parseFile(XmlEvents &events, uint32_t flags, bool dropBlankRuns, const char *path,
              uint64_t maxSize);

// Appends text escaped for element content (attribute: for a quoted attribute value).
// false when the text is no valid UTF-8 or holds a character XML cannot carry.
bool appendEscaped(std::string &out, std::string_view text, bool attribute);
// true when name can stand as an element, attribute or header name.
bool isValidName(std::string_view name);
// true when text is valid UTF-8 made of characters XML can carry.
bool isValidText(std::string_view text);

}  // namespace velk_xml
