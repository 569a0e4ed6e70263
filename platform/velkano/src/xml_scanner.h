#pragma once
// A reader of XML 1.0 documents in UTF-8 without a DTD, fed in chunks of any size: checks
// well-formedness and hands what it finds to an EventSink. Only the unfinished token is
// kept between chunks; a markup token longer than VELK_XML_MAX_TEXT_SIZE is refused.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml_event_sink.h"

namespace velk_xml {

// The pseudo-attributes of an XML declaration.
struct Declaration {
  std::string_view version, encoding;  // encoding empty when not given
  int standalone = -1;                 // -1 not given, 0 no, 1 yes
};
// Reads the part of "<?xml ...?>" between "xml" and "?>": false when it is malformed.
bool parseDeclaration(std::string_view inside, Declaration &out);

class Scanner {
public:
  // A name the scanner expects to meet again, in sixteen bytes padded with zeros, so that
  // it is compared with the bytes of the document in one step.
  struct KnownName {
    char bytes[16] = {};
    size_t size = 0;  // 0: none (a name of more than 15 bytes is not kept)
    void set(const char *name, size_t length) {
      std::memset(bytes, 0, sizeof(bytes));
      size = length < sizeof(bytes) ? length : 0;
      std::memcpy(bytes, name, size);
    }
  };

  explicit Scanner(EventSink &sink);
  ~Scanner();
  Scanner(const Scanner &) = delete;
  Scanner &operator=(const Scanner &) = delete;

  // → 0 or a negative code; the same contract as EventParser's.
  int feed(const char *bytes, size_t len, bool isFinal);
  char *buffer(size_t len);
  int feedBuffer(size_t len, bool isFinal);

private:
  enum class Step { Done, More, Fail };
  enum class Where { Start, Prolog, Content, Cdata, Epilog };

  // Line (from 1) and column (characters, from 0) of the bytes consumed so far.
  struct Position {
    unsigned long line = 1, column = 0;
    bool afterCR = false;
    void advance(const char *p, const char *end);
  };

  int feedPiece(const char *bytes, size_t len, bool isFinal);
  // Finds the line ends of the bytes [begin, end) about to be scanned, in one pass.
  void findLineEnds(const char *begin, const char *end);
  // Line of the byte at p of the bytes being scanned.
  unsigned long lineAt(const char *p);
  // Moves position_ past the scanned bytes [begin, stop).
  void consumed(const char *begin, const char *stop);
  int scanHeld(bool isFinal);
  // Scans [begin, end) → where the unfinished rest begins, or nullptr after an error.
  const char *scan(const char *begin, const char *end, bool isFinal);
  Step fail(const char *at, const char *message);

  Step scanStart(const char *&p, const char *end, bool isFinal);
  Step scanText(const char *&p, const char *end, bool isFinal);
  Step scanCdata(const char *&p, const char *end, bool isFinal);
  Step scanMarkup(const char *&p, const char *end);
  Step scanStartTag(const char *&p, const char *end);
  Step scanEndTag(const char *&p, const char *end);
  Step scanComment(const char *&p, const char *end);
  Step scanPI(const char *&p, const char *end);
  Step scanName(const char *&p, const char *end);
  Step scanAttributeValue(const char *&p, const char *end, std::string &value);
  Step scanReference(const char *&p, const char *end, std::string &out);
  Step scanChar(const char *&p, const char *end, bool isFinal, std::string &out);
  Step checkAttributesUnique(const StartTag &tag, const char *at);

  EventSink &sink_;
  Where where_ = Where::Start;
  bool declAllowed_ = false;  // nothing but a byte order mark read yet
  Position position_;
  // Offsets from base_ of the bytes that end a line (every LF and CR but the LF of a CR LF)
  // in the bytes being scanned, and how many of them lie before the byte lineAt was asked
  // for last: the scan moves forward, so a line costs a look at the next entry.
  std::vector<uint32_t> lineEnds_;
  size_t lineEndsBefore_ = 0;
  const char *base_ = nullptr;  // start of the bytes being scanned, for error positions
  // Bytes held over from the last chunk (the unfinished token) plus room for the next.
  std::unique_ptr<char[]> held_;
  size_t heldSize_ = 0, heldRoom_ = 0;
  size_t retryAt_ = 0;  // an unfinished token is read again once this many bytes are held
  // Names of the open elements, each ended by NUL; offsets of their starts.
  std::string openNames_;
  std::vector<size_t> openStarts_;
  // The names of the last start tag and attribute read, which the next ones mostly repeat.
  KnownName lastStart_, lastAttribute_;
  // The element begun last is open and holds no element yet: an end tag then names it.
  bool leafOpen_ = false;
  std::string scratch_;
  std::vector<std::string_view> nameViews_;
};

}  // namespace velk_xml
