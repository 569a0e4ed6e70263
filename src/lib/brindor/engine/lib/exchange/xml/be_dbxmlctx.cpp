// The reader context of the XML dump: keeps the stack of handler groups and turns the XML
// reader's callbacks into calls of the current group.
#include "engine/lib/exchange/xml/be_dbxmlctx.h"


#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/inherit.h>
#include <velkano/logger.h>
#include <velkano/text.h>
#include <velkano/xml.h>
#include <velkano/holders.h>

#include "engine/lib/exchange/xml/be_dbgroup_p.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

using namespace be_xml;

namespace {

struct DbXmlState {
  BE_BOOK *book = nullptr;
  int doOpenAndCloseTables = 0;
  // The XML reader hands texts over undecoded (VELK_XML_FLAGS_NO_DECODE).
  bool undecoded = false;
  BE_DBGROUP *currentGroup = nullptr;
  // The name of the tag being read: start and end tags keep their names in rooms of their
  // own, so that the names of a dump, repeated from element to element, are rarely copied.
  std::string *tagName = nullptr;
  std::string startTagName;
  std::string endTagName;
  // Attributes of the start tag being read; entries are reused from tag to tag, so that
  // reading an element allocates nothing here.
  std::vector<std::pair<std::string, std::string>> attributes;
  size_t attributeCount = 0;
  // A refused text: the lines its leading blanks span, added to the line where it begins.
  int failedTextLines = 0;

  ~DbXmlState() {
    // The current group and every group above it.
    while (currentGroup) {
      BE_DBGROUP *parent = currentGroup->parent;
      BE_DbGroup_free(currentGroup);
      currentGroup = parent;
    }
  }
};

uint32_t stateKey() {
  static const uint32_t key = VELK_Inherit_MakeId("BE_DBXMLCTX");
  return key;
}

// The context whose state was looked up last, and that state: every callback of a dump
// looks its state up, so the search through the context's data is done once per reading.
// (Initial-exec: the library is loaded with the program, and the look-up stays one load.)
[[gnu::tls_model("initial-exec")]] thread_local const VELK_XML_CONTEXT *lastContext = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local DbXmlState *lastState = nullptr;

[[gnu::noinline]] DbXmlState &lookUpState(const VELK_XML_CONTEXT *ctx) {
  VELK_ASSERT(ctx);
  auto *s = static_cast<DbXmlState *>(
      VELK_Inherit_FindData(VELK_XML_CONTEXT__INHERIT_GETLIST(ctx), stateKey(), 0));
  VELK_ASSERT(s);
  lastContext = ctx;
  lastState = s;
  return *s;
}

// Inlined into every callback: the look-up is taken once per reading.
inline DbXmlState &state(const VELK_XML_CONTEXT *ctx) {
  if (ctx == lastContext && ctx != nullptr) [[likely]]
    return *lastState;
  return lookUpState(ctx);
}

void freeState(void *, void *data) {
  if (lastState == data) {
    lastContext = nullptr;
    lastState = nullptr;
  }
  delete static_cast<DbXmlState *>(data);
}

// A group operation's result: VELK_ERROR_NOT_AVAILABLE (operation missing) counts as success.
bool failed(int rv) {
  return rv < 0 && rv != VELK_ERROR_NOT_AVAILABLE;
}

// True when the XML reader hands texts over undecoded (VELK_XML_FLAGS_NO_DECODE) and text
// holds an entity.
inline bool needsDecoding(const DbXmlState &s, const char *text) {
  return s.undecoded && std::strchr(text, '&') != nullptr;
}

// Text with its XML entities decoded when the XML reader hands them over undecoded
// (VELK_XML_FLAGS_NO_DECODE) → 0 or VELK_ERROR_BAD_DATA.
int decodeText(const DbXmlState &s, const char *text, std::string &out) {
  if (!needsDecoding(s, text)) {
    out.assign(text);
    return 0;
  }
  velk::BufferPtr buf = newBuffer(static_cast<uint32_t>(std::char_traits<char>::length(text) + 1));
  if (VELK_Text_UnescapeXmlToBuffer(text, buf.get()) < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad XML entity in [%s]", std::string(text).substr(0, 64).c_str());
    return VELK_ERROR_BAD_DATA;
  }
  out.assign(bufferView(buf.get()));
  return 0;
}

// Whether a text is only blanks.
bool isBlankText(const char *text) {
  for (const char *p = text; *p; p++)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
      return false;
  return true;
}

// A group operation, called directly (the exported dispatchers do the same through the
// library's symbol table): a missing one answers VELK_ERROR_NOT_AVAILABLE.
template <typename Fn, typename... Args>
int callGroup(Fn fn, BE_DBGROUP *group, Args... args) {
  return fn ? fn(group, args...) : VELK_ERROR_NOT_AVAILABLE;
}

// The attributes of the dump's elements: a table's and a column's name, an object's id,
// a column's text encoding.
bool isDumpAttribute(const char *name) {
  for (const char *known : {"name", "id", "encoding"})
    if (be_xml::sameText(name, known))
      return true;
  return false;
}

// Sets room to name; copies only when room holds another name.
void keepName(std::string &room, const char *name) {
  if (!be_xml::sameText(room.c_str(), name))
    room.assign(name);
}

void setTagName(DbXmlState &s, const char *tagName) {
  if (tagName == nullptr) {
    s.tagName = nullptr;
    return;
  }
  s.tagName = *tagName == '/' ? &s.endTagName : &s.startTagName;
  keepName(*s.tagName, tagName);
}

// A column's text holds only text: an element or a comment inside it ("12<b/>00") is
// refused, not dropped.
int markupInText(const char *what) {
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Markup <%s> inside the text of a column", what);
  return VELK_ERROR_BAD_DATA;
}

// The current group's element has ended: its parent becomes current and hears of it.
int closeCurrentGroup(VELK_XML_CONTEXT *ctx, DbXmlState &s) {
  be::DbGroupPtr closed(s.currentGroup);
  s.currentGroup = closed->parent;
  VELK_XmlCtx_DecDepth(ctx);
  if (s.currentGroup == nullptr)
    return 0;
  int rv = callGroup(s.currentGroup->endSubGroupFn, s.currentGroup, closed.get());
  return failed(rv) ? rv : 0;
}

}  // namespace

VELK_XML_CONTEXT *BE_DbXmlCtx_new(uint32_t xmlFlags, BE_BOOK *book, int doOpenAndCloseTables) {
  VELK_XML_CONTEXT *ctx = VELK_XmlCtx_new(xmlFlags);
  auto *s = new DbXmlState;
  s->book = book;
  s->doOpenAndCloseTables = doOpenAndCloseTables;
  s->undecoded = (xmlFlags & VELK_XML_FLAGS_NO_DECODE) != 0;
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx, "BE_DBXMLCTX", stateKey(), s, freeState);
  s->currentGroup = BE_DbGroup_Document_new(nullptr, ctx);
  VELK_XmlCtx_SetStartTagFn(ctx, BE_DbXmlCtx_StartTag);
  VELK_XmlCtx_SetEndTagFn(ctx, BE_DbXmlCtx_EndTag);
  VELK_XmlCtx_SetAddDataFn(ctx, BE_DbXmlCtx_AddData);
  VELK_XmlCtx_SetAddCommentFn(ctx, BE_DbXmlCtx_AddComment);
  VELK_XmlCtx_SetAddAttrFn(ctx, BE_DbXmlCtx_AddAttr);
  return ctx;
}

BE_BOOK *BE_DbXmlCtx_GetBook(const VELK_XML_CONTEXT *ctx) {
  return state(ctx).book;
}

int BE_DbXmlCtx_GetDoOpenAndCloseTables(const VELK_XML_CONTEXT *ctx) {
  return state(ctx).doOpenAndCloseTables;
}

BE_DBGROUP *BE_DbXmlCtx_GetCurrentGroup(const VELK_XML_CONTEXT *ctx) {
  return state(ctx).currentGroup;
}

void BE_DbXmlCtx_SetCurrentGroup(VELK_XML_CONTEXT *ctx, BE_DBGROUP *group) {
  state(ctx).currentGroup = group;
}

const char *BE_DbXmlCtx_GetCurrentTagName(const VELK_XML_CONTEXT *ctx) {
  const DbXmlState &s = state(ctx);
  return s.tagName ? s.tagName->c_str() : nullptr;
}

void BE_DbXmlCtx_SetCurrentTagName(VELK_XML_CONTEXT *ctx, const char *tagName) {
  setTagName(state(ctx), tagName);
}

const char *BE_DbXmlCtx_GetCurrentAttribute(const VELK_XML_CONTEXT *ctx, const char *name) {
  const DbXmlState &s = state(ctx);
  if (name == nullptr)
    return nullptr;
  for (size_t i = 0; i < s.attributeCount; i++)
    if (be_xml::sameText(s.attributes[i].first.c_str(), name))
      return s.attributes[i].second.c_str();
  return nullptr;
}

int BE_DbXmlCtx_GetCurrentAttributeCount(const VELK_XML_CONTEXT *ctx) {
  return static_cast<int>(state(ctx).attributeCount);
}

int BE_DbXmlCtx_GetCurrentLine(const VELK_XML_CONTEXT *ctx) {
  return VELK_XmlCtx_GetCurrentLine(ctx) + state(ctx).failedTextLines;
}

int BE_DbXmlCtx_StartTag(VELK_XML_CONTEXT *ctx, const char *tagName) {
  DbXmlState &s = state(ctx);
  setTagName(s, tagName);
  s.attributeCount = 0;
  return 0;
}

int BE_DbXmlCtx_AddAttr(VELK_XML_CONTEXT *ctx, const char *name, const char *value) {
  DbXmlState &s = state(ctx);
  if (s.currentGroup == nullptr)
    return 0;
  // Attribute names are matched exactly, as XML has them; one the dump does not know (a
  // "NAME" beside "name") is refused rather than mistaken for another.
  if (!isDumpAttribute(name)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unknown attribute [%s] of element [%s]", name,
                   s.tagName ? s.tagName->c_str() : "");
    return VELK_ERROR_BAD_DATA;
  }
  // A name given twice keeps its last value. The value is decoded into the room of its
  // entry, so that reading a tag allocates nothing.
  for (size_t i = 0; i < s.attributeCount; i++)
    if (be_xml::sameText(s.attributes[i].first.c_str(), name))
      return decodeText(s, value, s.attributes[i].second);
  if (s.attributeCount == s.attributes.size())
    s.attributes.emplace_back();
  auto &[entryName, entryValue] = s.attributes[s.attributeCount];
  int rv = decodeText(s, value, entryValue);
  if (rv < 0)
    return rv;
  keepName(entryName, name);
  s.attributeCount++;
  return 0;
}

int BE_DbXmlCtx_EndTag(VELK_XML_CONTEXT *ctx, int closing) {
  DbXmlState &s = state(ctx);
  if (closing) {
    if (s.currentGroup && s.currentGroup->readingText) return markupInText(s.tagName ? s.tagName->c_str() : "");
    VELK_LOG_INFO(BE_LOGDOMAIN, "Closing empty tag [%s]", s.tagName ? s.tagName->c_str() : "");
    return 0;
  }
  if (s.tagName == nullptr)
    return VELK_ERROR_BAD_DATA;
  if (s.currentGroup == nullptr)
    return 0;
  const char *tagName = s.tagName->c_str();
  if (*tagName == '/') {
    int rv = callGroup(s.currentGroup->endTagFn, s.currentGroup, tagName + 1);
    if (failed(rv)) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Error in EndTag(%s) for [%s]", tagName + 1,
                     s.currentGroup->name.c_str());
      return rv;
    }
    if (rv == 1 && s.currentGroup->parent)
      return closeCurrentGroup(ctx, s);
    return 0;
  }
  int rv = callGroup(s.currentGroup->startTagFn, s.currentGroup, tagName);
  if (failed(rv)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Error in StartTag(%s) for [%s]", tagName,
                   s.currentGroup->name.c_str());
    return rv;
  }
  return 0;
}

int BE_DbXmlCtx_AddData(VELK_XML_CONTEXT *ctx, const char *data) {
  DbXmlState &s = state(ctx);
  if (s.currentGroup == nullptr)
    return 0;
  int rv = 0;
  if (s.currentGroup->addDataFn == be_xml::ignoreBlankData) {
    // Text between elements may only be blank: it is checked where it stands, not copied.
    if (isBlankText(data))
      return 0;
    rv = be_xml::ignoreBlankData(s.currentGroup, data);
    if (rv < 0)
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Error in AddData(%s)", std::string(data).substr(0, 64).c_str());
  } else {
    std::string decoded;
    bool decode = needsDecoding(s, data);
    rv = decode ? decodeText(s, data, decoded) : 0;
    if (rv == 0) {
      const char *text = decode ? decoded.c_str() : data;
      rv = callGroup(s.currentGroup->addDataFn, s.currentGroup, text);
      if (failed(rv))
        VELK_LOG_ERROR(BE_LOGDOMAIN, "Error in AddData(%s)", std::string(text).substr(0, 64).c_str());
      else
        rv = 0;
    }
  }
  if (rv != 0) {
    // The line of a failure is the one where the text's first non-blank character stands:
    // the reader gives the line where the text begins; line ends there are line feeds.
    for (const char *p = data; *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'; p++)
      s.failedTextLines += *p == '\n';
  }
  return rv;
}

int BE_DbXmlCtx_AddComment(VELK_XML_CONTEXT *ctx, const char *) {
  const DbXmlState &s = state(ctx);
  return s.currentGroup && s.currentGroup->readingText ? markupInText("!--") : 0;
}
