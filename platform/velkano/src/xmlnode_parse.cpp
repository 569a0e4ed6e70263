// Event parser shared by the tree reader and the streaming reader: documents in UTF-8 go
// to the scanner, others to expat; both report into one EventSink (no DTD, bounded depth
// and text sizes, runs of text merged, <x/> told apart from <x></x>).
#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <optional>
#include <type_traits>

#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/regular_file.h>

#include "xml_chars.h"
#include "xml_event_sink.h"
#include "xml_scanner.h"
#include "xmlnode_internal.h"

namespace velk_xml {

namespace {

// Closes a file descriptor on every way out.
struct OpenFile {
  int fd;
  explicit OpenFile(int f) : fd(f) {}
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
  OpenFile(const OpenFile &) = delete;
  OpenFile &operator=(const OpenFile &) = delete;
};

// Old dumps begin with "<?xml ?>", malformed for its missing version: give
// such a declaration the version 1.0 before parsing.
std::optional<std::string> completeDeclaration(std::string_view head) {
  size_t start = 0;
  if (head.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  std::string_view rest = head.substr(start);
  if (rest.substr(0, 5) != "<?xml" || rest.size() < 6) return std::nullopt;
  char after = rest[5];
  if (after != ' ' && after != '\t' && after != '\r' && after != '\n' && after != '?')
    return std::nullopt;
  size_t end = rest.find("?>");
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view declaration = rest.substr(0, end);
  if (declaration.find("version") != std::string_view::npos) return std::nullopt;
  std::string fixed(head.substr(0, start));
  fixed += "<?xml version=\"1.0\"";
  if (after != ' ') fixed += ' ';
  fixed += rest.substr(5);
  return fixed;
}


// Reads documents in other encodings through expat, into the same sink.
struct ExpatReader {
  EventSink &sink;
  velk::Owned<std::remove_pointer_t<XML_Parser>, XML_ParserFree> parser;

  explicit ExpatReader(EventSink &s) : sink(s), parser(XML_ParserCreate(nullptr)) {
    if (!parser) return;
    XML_Parser p = parser.get();
    XML_SetUserData(p, this);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(p, onStart, onEnd);
    XML_SetCharacterDataHandler(p, onText);
    XML_SetCommentHandler(p, onComment);
    XML_SetXmlDeclHandler(p, onDeclaration);
    XML_SetStartDoctypeDeclHandler(p, onDoctype);
    XML_SetEntityDeclHandler(p, onEntityDeclaration);
  }

  // The result of one expat call → 0 or the negative code (a parse error is logged).
  int finishStep(XML_Status status) {
    if (status == XML_STATUS_ERROR && !sink.failed()) {
      XML_Parser p = parser.get();
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML error in line %lu, column %lu: %s",
                     static_cast<unsigned long>(XML_GetCurrentLineNumber(p)),
                     static_cast<unsigned long>(XML_GetCurrentColumnNumber(p)),
                     XML_ErrorString(XML_GetErrorCode(p)));
      sink.failedAtLine(XML_GetCurrentLineNumber(p));
      sink.fail(VELK_ERROR_BAD_DATA);
    }
    return sink.result();
  }

  int feed(const char *bytes, size_t len, bool isFinal) {
    if (!parser) return VELK_ERROR_INTERNAL;
    // expat takes int lengths: hand large chunks over in slices.
    const size_t slice = 1u << 30;
    do {
      size_t n = len < slice ? len : slice;
      bool last = isFinal && n == len;
      int rv = finishStep(XML_Parse(parser.get(), bytes, static_cast<int>(n), last ? XML_TRUE : XML_FALSE));
      if (rv < 0) return rv;
      bytes += n;
      len -= n;
    } while (len > 0);
    return 0;
  }

  void *buffer(size_t len) {
    if (!parser || sink.failed() || len > (1u << 30)) return nullptr;
    return XML_GetBuffer(parser.get(), static_cast<int>(len));
  }

  int feedBuffer(size_t len, bool isFinal) {
    if (sink.failed()) return sink.result();
    return finishStep(XML_ParseBuffer(parser.get(), static_cast<int>(len), isFinal ? XML_TRUE : XML_FALSE));
  }

  static ExpatReader *self(void *userData) { return static_cast<ExpatReader *>(userData); }

  // After a stop expat may still call back; every handler checks the sink first.
  void stopOnFailure() {
    if (sink.failed()) XML_StopParser(parser.get(), XML_FALSE);
  }

  static void onStart(void *ud, const XML_Char *name, const XML_Char **atts) {
    ExpatReader *r = self(ud);
    if (r->sink.failed()) return;
    StartTag &tag = r->sink.nextStart();
    tag.name.assign(name);
    tag.line = XML_GetCurrentLineNumber(r->parser.get());
    for (size_t i = 0; atts[i] && atts[i + 1]; i += 2) {
      auto &attribute = tag.addAttribute();
      attribute.first.assign(atts[i]);
      attribute.second.assign(atts[i + 1]);
    }
    r->sink.startElement();
    r->stopOnFailure();
  }

  static void onEnd(void *ud, const XML_Char *name) {
    ExpatReader *r = self(ud);
    // expat reports the end of <x/> with no bytes of its own.
    r->sink.setLine(XML_GetCurrentLineNumber(r->parser.get()));
    r->sink.endElement(name, XML_GetCurrentByteCount(r->parser.get()) == 0);
    r->stopOnFailure();
  }

  static void onText(void *ud, const XML_Char *s, int len) {
    ExpatReader *r = self(ud);
    r->sink.text(s, static_cast<size_t>(len), XML_GetCurrentLineNumber(r->parser.get()));
    r->stopOnFailure();
  }

  static void onComment(void *ud, const XML_Char *data) {
    ExpatReader *r = self(ud);
    r->sink.setLine(XML_GetCurrentLineNumber(r->parser.get()));
    r->sink.comment(data);
    r->stopOnFailure();
  }

  static void onDeclaration(void *ud, const XML_Char *version, const XML_Char *encoding,
                            int standalone) {
    ExpatReader *r = self(ud);
    r->sink.declaration(version, encoding, standalone);
    r->stopOnFailure();
  }

  static void onDoctype(void *ud, const XML_Char *, const XML_Char *, const XML_Char *, int) {
    ExpatReader *r = self(ud);
    r->sink.failedAtLine(XML_GetCurrentLineNumber(r->parser.get()));
    r->sink.doctype();
    r->stopOnFailure();
  }

  static void onEntityDeclaration(void *ud, const XML_Char *, int, const XML_Char *, int,
                                  const XML_Char *, const XML_Char *, const XML_Char *,
                                  const XML_Char *) {
    ExpatReader *r = self(ud);
    r->sink.failedAtLine(XML_GetCurrentLineNumber(r->parser.get()));
    r->sink.entityDeclaration();
    r->stopOnFailure();
  }
};

enum class Choice { Undecided, Scanner, Expat };

// Picks the reader from the head of the document: expat for UTF-16 and for a declaration
// naming an encoding other than UTF-8, the scanner for everything else. Undecided while
// the head is too short to tell.
Choice chooseReader(std::string_view head, bool isFinal) {
  // A declaration not closed within this many bytes is left to the scanner to refuse.
  constexpr size_t kMaxHead = 64 * 1024;
  const bool complete = isFinal || head.size() > kMaxHead;
  const Choice orWait = complete ? Choice::Scanner : Choice::Undecided;
  if (head.size() < 2) return orWait;
  auto b0 = static_cast<unsigned char>(head[0]), b1 = static_cast<unsigned char>(head[1]);
  // UTF-16 with or without its byte order mark (a NUL is never in a UTF-8 document).
  if (b0 == 0 || b1 == 0 || (b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE))
    return Choice::Expat;
  std::string_view bom = "\xEF\xBB\xBF";
  std::string_view rest = head;
  if (rest.substr(0, 3) == bom)
    rest.remove_prefix(3);
  else if (rest.size() < 3 && bom.substr(0, rest.size()) == rest)
    return orWait;
  std::string_view open = "<?xml";
  if (rest.substr(0, 5) != open.substr(0, std::min(rest.size(), open.size()))) return Choice::Scanner;
  if (rest.size() < 6) return orWait;
  if (!isSpaceByte(rest[5]) && rest[5] != '?') return Choice::Scanner;
  size_t close = rest.find("?>");
  if (close == std::string_view::npos) return orWait;
  Declaration declaration;
  std::optional<std::string> completed = completeDeclaration(head);
  std::string_view text = completed ? std::string_view(*completed) : head;
  text = text.substr(text.find("<?xml") + 5);
  text = text.substr(0, text.find("?>"));
  if (parseDeclaration(text, declaration) && !declaration.encoding.empty() &&
      strcasecmp(std::string(declaration.encoding).c_str(), "UTF-8") != 0)
    return Choice::Expat;
  return Choice::Scanner;
}

}  // namespace

struct EventParser::Impl {
  EventSink sink;
  XmlReader reader;
  std::string head;  // the first bytes, while the reader is not chosen yet
  std::unique_ptr<Scanner> scanner;
  std::unique_ptr<ExpatReader> expat;

  Impl(XmlEvents &e, uint32_t f, bool drop, XmlReader r) : sink(e, f, drop), reader(r) {}

  bool chosen() const { return scanner || expat; }

  int feedChosen(const char *bytes, size_t len, bool isFinal) {
    return scanner ? scanner->feed(bytes, len, isFinal) : expat->feed(bytes, len, isFinal);
  }

  // Holds the first bytes until the reader can be chosen, then hands them over (with an
  // old declaration completed).
  int feedHead(const char *bytes, size_t len, bool isFinal) {
    if (!head.empty()) head.append(bytes, len);
    std::string_view start = head.empty() ? std::string_view(bytes, len) : std::string_view(head);
    Choice choice = chooseReader(start, isFinal);
    if (choice == Choice::Undecided) {
      if (head.empty()) head.assign(bytes, len);
      return 0;
    }
    if (choice == Choice::Expat || reader == XmlReader::Expat)
      expat = std::make_unique<ExpatReader>(sink);
    else
      scanner = std::make_unique<Scanner>(sink);
    std::optional<std::string> fixed = completeDeclaration(start);
    std::string held = fixed ? std::move(*fixed) : std::move(head);
    head.clear();
    if (!held.empty()) return feedChosen(held.data(), held.size(), isFinal);
    return feedChosen(bytes, len, isFinal);
  }
};

EventParser::EventParser(XmlEvents &events, uint32_t flags, bool dropBlankRuns, XmlReader reader)
    : impl_(std::make_unique<Impl>(events, flags, dropBlankRuns, reader)) {}

EventParser::~EventParser() = default;

int EventParser::feed(const char *bytes, size_t len, bool isFinal) {
  Impl &im = *impl_;
  if (im.sink.failed()) return im.sink.result();
  if (!im.chosen()) return im.feedHead(bytes, len, isFinal);
  return im.feedChosen(bytes, len, isFinal);
}

void *EventParser::buffer(size_t len) {
  Impl &im = *impl_;
  if (im.scanner) return im.scanner->buffer(len);
  if (im.expat) return im.expat->buffer(len);
  return nullptr;
}

int EventParser::feedBuffer(size_t len, bool isFinal) {
  Impl &im = *impl_;
  if (im.scanner) return im.scanner->feedBuffer(len, isFinal);
  if (im.expat) return im.expat->feedBuffer(len, isFinal);
  return VELK_ERROR_INVALID;
}

int parseBytes(XmlEvents &events, uint32_t flags, bool dropBlankRuns, const char *bytes,
               size_t len) {
  EventParser parser(events, flags, dropBlankRuns);
  return parser.feed(bytes ? bytes : "", bytes ? len : 0, true);
}

int parseFile(XmlEvents &events, uint32_t flags, bool dropBlankRuns, const char *path,
              uint64_t maxSize) {
  if (!path || !*path) return VELK_ERROR_INVALID;
  OpenFile file(VELK_RegularFile_Open(path, O_RDONLY, 0));
  if (file.fd < 0) {
    int err = errno;
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Error opening XML file [%s]: %s", path, strerror(err));
    return err == ENOENT ? VELK_ERROR_NOT_FOUND : VELK_ERROR_IO;
  }
  struct stat st {};
  if (fstat(file.fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "[%s] is not a file", path);
    return VELK_ERROR_IO;
  }
  if (maxSize && static_cast<uint64_t>(st.st_size) > maxSize) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML file [%s] larger than %llu bytes", path,
                   static_cast<unsigned long long>(maxSize));
    return VELK_ERROR_BAD_DATA;
  }
  EventParser parser(events, flags, dropBlankRuns);
  // The first chunk goes through feed (it may need its declaration completed); the rest is
  // read straight into the parser's own buffer, so that no byte is copied twice.
  constexpr size_t kChunk = 256 * 1024;
  std::vector<char> first(kChunk);
  uint64_t total = 0;
  for (;;) {
    void *room = total == 0 ? nullptr : parser.buffer(kChunk);
    char *into = room ? static_cast<char *>(room) : first.data();
    ssize_t n = read(file.fd, into, kChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Error reading XML file [%s]: %s", path, strerror(errno));
      return VELK_ERROR_IO;
    }
    total += static_cast<uint64_t>(n);
    if (maxSize && total > maxSize) return VELK_ERROR_BAD_DATA;
    int rv = room ? parser.feedBuffer(static_cast<size_t>(n), n == 0)
                  : parser.feed(into, static_cast<size_t>(n), n == 0);
    if (rv < 0) return rv;
    if (n == 0) return 0;
  }
}

}  // namespace velk_xml
