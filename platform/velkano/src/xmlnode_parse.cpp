// Event parser on expat shared by the tree reader and the streaming reader: no DTD,
// bounded depth and text sizes, runs of text merged, <x/> told apart from <x></x>.
#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <type_traits>

#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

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

bool isBlank(const std::string &text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A start tag held back; its room is reused from tag to tag, so that reading an element
// allocates nothing here.
struct PendingStart {
  bool held = false;
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  size_t attributeCount = 0;
};

// Old dumps begin with "<?xml ?>", which expat refuses for its missing version: give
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

}  // namespace

struct EventParser::Impl {
  XmlEvents &events;
  uint32_t flags;
  bool dropBlankRuns;
  velk::Owned<std::remove_pointer_t<XML_Parser>, XML_ParserFree> parser;
  int result = 0;
  int depth = 0;
  bool firstChunk = true;
  std::string text;
  PendingStart pending;
  std::vector<std::pair<std::string, std::string>> attributesHandedOver;

  Impl(XmlEvents &e, uint32_t f, bool drop) : events(e), flags(f), dropBlankRuns(drop) {}

  bool decodeOff() const { return (flags & VELK_XML_FLAGS_NO_DECODE) != 0; }

  void stop(int code) {
    if (result == 0) result = code;
    XML_StopParser(parser.get(), XML_FALSE);
  }

  bool failed() const { return result < 0; }

  // The result of one expat call → 0 or the negative code (a parse error is logged).
  int finishStep(XML_Status status) {
    if (status == XML_STATUS_ERROR) {
      if (result < 0) return result;
      XML_Parser p = parser.get();
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML error in line %lu, column %lu: %s",
                     static_cast<unsigned long>(XML_GetCurrentLineNumber(p)),
                     static_cast<unsigned long>(XML_GetCurrentColumnNumber(p)),
                     XML_ErrorString(XML_GetErrorCode(p)));
      result = VELK_ERROR_BAD_DATA;
    }
    return result < 0 ? result : 0;
  }

  // Delivers a start tag held back until it is known whether <x/> was written.
  void flushPending(bool emptyForm) {
    if (!pending.held || failed()) return;
    pending.held = false;
    // The callee sees exactly the tag's attributes: the unused entries stay aside.
    pending.attributes.swap(attributesHandedOver);
    attributesHandedOver.resize(pending.attributeCount);
    int rv = events.startElement(pending.name.c_str(), attributesHandedOver, emptyForm);
    pending.attributes.swap(attributesHandedOver);
    if (rv < 0) stop(rv);
  }

  // The run is handed over from the collecting buffer itself, which keeps its room for the
  // next run: a document of many small elements then costs no allocation per text.
  void flushText() {
    if (text.empty() || failed()) return;
    if (dropBlankRuns && !(flags & VELK_XML_FLAGS_KEEP_BLANKS) && isBlank(text)) {
      text.clear();
      return;
    }
    int rv;
    if (decodeOff()) {
      std::string escaped;
      appendEscaped(escaped, text, false);
      text.clear();
      rv = events.text(escaped);
    } else {
      rv = events.text(text);
      text.clear();
    }
    if (rv < 0) stop(rv);
  }

  void beforeEvent() {
    flushPending(false);
    flushText();
  }

  static Impl *self(void *userData) { return static_cast<Impl *>(userData); }

  static void onStart(void *ud, const XML_Char *name, const XML_Char **atts) {
    Impl *p = self(ud);
    p->beforeEvent();
    if (p->failed()) return;
    if (++p->depth > VELK_XML_MAX_DEPTH) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML document nested deeper than %d levels",
                     VELK_XML_MAX_DEPTH);
      p->stop(VELK_ERROR_BAD_DATA);
      return;
    }
    PendingStart &start = p->pending;
    start.name.assign(name);
    start.attributeCount = 0;
    for (size_t i = 0; atts[i] && atts[i + 1]; i += 2) {
      if (start.attributeCount == start.attributes.size()) start.attributes.emplace_back();
      auto &[attrName, value] = start.attributes[start.attributeCount++];
      attrName.assign(atts[i]);
      value.clear();
      if (p->decodeOff())
        appendEscaped(value, atts[i + 1], true);
      else
        value.assign(atts[i + 1]);
      if (value.size() > VELK_XML_MAX_TEXT_SIZE) {
        p->stop(VELK_ERROR_BAD_DATA);
        return;
      }
    }
    start.held = true;
  }

  static void onEnd(void *ud, const XML_Char *name) {
    Impl *p = self(ud);
    if (p->failed()) return;
    p->depth--;
    // expat reports the end of <x/> with no bytes of its own.
    if (p->pending.held && XML_GetCurrentByteCount(p->parser.get()) == 0) {
      p->flushPending(true);
      if (p->failed()) return;
      int rv = p->events.endElement(name, true);
      if (rv < 0) p->stop(rv);
      return;
    }
    p->beforeEvent();
    if (p->failed()) return;
    int rv = p->events.endElement(name, false);
    if (rv < 0) p->stop(rv);
  }

  static void onText(void *ud, const XML_Char *s, int len) {
    Impl *p = self(ud);
    p->flushPending(false);
    if (p->failed()) return;
    if (p->text.size() + static_cast<size_t>(len) > VELK_XML_MAX_TEXT_SIZE) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML text longer than %u bytes", VELK_XML_MAX_TEXT_SIZE);
      p->stop(VELK_ERROR_BAD_DATA);
      return;
    }
    p->text.append(s, static_cast<size_t>(len));
  }

  static void onComment(void *ud, const XML_Char *data) {
    Impl *p = self(ud);
    p->beforeEvent();
    if (p->failed() || !(p->flags & VELK_XML_FLAGS_HANDLE_COMMENTS)) return;
    int rv = p->events.comment(data);
    if (rv < 0) p->stop(rv);
  }

  static void onDeclaration(void *ud, const XML_Char *version, const XML_Char *encoding,
                            int standalone) {
    Impl *p = self(ud);
    if (p->failed() || !(p->flags & VELK_XML_FLAGS_HANDLE_HEADERS)) return;
    int rv = p->events.declaration(version, encoding, standalone);
    if (rv < 0) p->stop(rv);
  }

  static void onDoctype(void *ud, const XML_Char *, const XML_Char *, const XML_Char *, int) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML document with a DOCTYPE refused");
    self(ud)->stop(VELK_ERROR_BAD_DATA);
  }

  static void onEntityDeclaration(void *ud, const XML_Char *, int, const XML_Char *, int,
                                  const XML_Char *, const XML_Char *, const XML_Char *,
                                  const XML_Char *) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML entity declaration refused");
    self(ud)->stop(VELK_ERROR_BAD_DATA);
  }
};

EventParser::EventParser(XmlEvents &events, uint32_t flags, bool dropBlankRuns)
    : impl_(std::make_unique<Impl>(events, flags, dropBlankRuns)) {
  impl_->parser.reset(XML_ParserCreate(nullptr));
  if (!impl_->parser) return;
  XML_Parser p = impl_->parser.get();
  XML_SetUserData(p, impl_.get());
  XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetElementHandler(p, Impl::onStart, Impl::onEnd);
  XML_SetCharacterDataHandler(p, Impl::onText);
  XML_SetCommentHandler(p, Impl::onComment);
  XML_SetXmlDeclHandler(p, Impl::onDeclaration);
  XML_SetStartDoctypeDeclHandler(p, Impl::onDoctype);
  XML_SetEntityDeclHandler(p, Impl::onEntityDeclaration);
}

EventParser::~EventParser() = default;

int EventParser::feed(const char *bytes, size_t len, bool isFinal) {
  Impl &im = *impl_;
  if (!im.parser) return VELK_ERROR_INTERNAL;
  if (im.result < 0) return im.result;
  std::string fixedHead;
  if (im.firstChunk) {
    im.firstChunk = false;
    if (auto fixed = completeDeclaration(std::string_view(bytes, len))) {
      fixedHead = std::move(*fixed);
      bytes = fixedHead.data();
      len = fixedHead.size();
    }
  }
  XML_Parser p = im.parser.get();
  // expat takes int lengths: hand large chunks over in slices.
  const size_t slice = 1u << 30;
  do {
    size_t n = len < slice ? len : slice;
    bool last = isFinal && n == len;
    int rv = im.finishStep(XML_Parse(p, bytes, static_cast<int>(n), last ? XML_TRUE : XML_FALSE));
    if (rv < 0) return rv;
    bytes += n;
    len -= n;
  } while (len > 0);
  return 0;
}

void *EventParser::buffer(size_t len) {
  Impl &im = *impl_;
  if (!im.parser || im.firstChunk || im.result < 0 || len > (1u << 30)) return nullptr;
  return XML_GetBuffer(im.parser.get(), static_cast<int>(len));
}

int EventParser::feedBuffer(size_t len, bool isFinal) {
  Impl &im = *impl_;
  if (im.result < 0) return im.result;
  return im.finishStep(XML_ParseBuffer(im.parser.get(), static_cast<int>(len), isFinal ? XML_TRUE : XML_FALSE));
}

int parseBytes(XmlEvents &events, uint32_t flags, bool dropBlankRuns, const char *bytes,
               size_t len) {
  EventParser parser(events, flags, dropBlankRuns);
  return parser.feed(bytes ? bytes : "", bytes ? len : 0, true);
}

int parseFile(XmlEvents &events, uint32_t flags, bool dropBlankRuns, const char *path,
              uint64_t maxSize) {
  if (!path || !*path) return VELK_ERROR_INVALID;
  OpenFile file(open(path, O_RDONLY | O_CLOEXEC));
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
