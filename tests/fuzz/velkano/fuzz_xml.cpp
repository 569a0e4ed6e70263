// Fuzzes the XML readers: a document that parses must write and read back to the same
// text, and the streaming reader must keep its callback protocol on any input.
#include <velkano/buffer.h>
#include <velkano/logger.h>
#include <velkano/xml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <velkano/holders.h>

namespace {

// → whether the tree could be written, with its text.
bool write(const VELK_XMLNODE *n, uint32_t flags, std::string &text) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  if (VELK_XMLNode_toBuffer(n, buf.get(), flags) != 0) return false;
  text.assign(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
  return true;
}

std::string write(const VELK_XMLNODE *n, uint32_t flags) {
  std::string text;
  if (!write(n, flags, text)) __builtin_trap();
  return text;
}

void checkRoundTrip(const uint8_t *data, size_t size, uint32_t readFlags) {
  const char *doc = reinterpret_cast<const char *>(data);
  velk::XmlNodePtr first(VELK_XMLNode_fromString(doc, static_cast<uint32_t>(size), readFlags));
  if (!first) return;
  std::string text;
  // A tree read from UTF-8 can always be written; one read from another encoding may hold
  // names (a Latin-1 ª) that XML in UTF-8 cannot carry, which the writer refuses.
  if (!write(first.get(), 0xC3, text)) {
    if (std::string_view(doc, size).find("encoding") == std::string_view::npos) __builtin_trap();
    return;
  }
  velk::XmlNodePtr second(VELK_XMLNode_fromString(text.data(), static_cast<uint32_t>(text.size()), readFlags));
  if (!second) __builtin_trap();
  if (write(second.get(), 0xC3) != text) __builtin_trap();
}

// Open elements as the streaming callbacks report them: a start tag is pending until its
// EndTag; "/x" must close the innermost open element x.
struct Protocol {
  std::vector<std::string> open;
  std::string pendingStart;
  bool inStartTag = false;
};

const uint32_t kKey = VELK_Inherit_MakeId("fuzz-protocol");

Protocol *protocol(VELK_XML_CONTEXT *ctx) {
  return static_cast<Protocol *>(VELK_Inherit_FindData(VELK_XML_CONTEXT__INHERIT_GETLIST(ctx), kKey, 0));
}

int onStart(VELK_XML_CONTEXT *ctx, const char *name) {
  Protocol *p = protocol(ctx);
  if (p->inStartTag) __builtin_trap();
  p->inStartTag = true;
  p->pendingStart = name;
  return 0;
}

int onEnd(VELK_XML_CONTEXT *ctx, int closing) {
  Protocol *p = protocol(ctx);
  if (!p->inStartTag) __builtin_trap();
  p->inStartTag = false;
  const std::string &name = p->pendingStart;
  if (!name.empty() && name[0] == '/') {
    if (closing || p->open.empty() || p->open.back() != name.substr(1)) __builtin_trap();
    p->open.pop_back();
  } else if (!closing) {
    p->open.push_back(name);
  }
  return 0;
}

int onAttr(VELK_XML_CONTEXT *ctx, const char *, const char *) {
  if (!protocol(ctx)->inStartTag) __builtin_trap();
  return 0;
}

int onData(VELK_XML_CONTEXT *ctx, const char *) {
  if (protocol(ctx)->inStartTag) __builtin_trap();
  return 0;
}

void checkStream(const uint8_t *data, size_t size, uint32_t flags) {
  Protocol p;
  VELK_XML_CONTEXT *ctx = VELK_XmlCtx_new(flags);
  VELK_XML_CONTEXT__INHERIT_SETDATA(ctx, "fuzz-protocol", kKey, &p, nullptr);
  VELK_XmlCtx_SetStartTagFn(ctx, onStart);
  VELK_XmlCtx_SetEndTagFn(ctx, onEnd);
  VELK_XmlCtx_SetAddAttrFn(ctx, onAttr);
  VELK_XmlCtx_SetAddDataFn(ctx, onData);
  VELK_XmlCtx_SetAddCommentFn(ctx, onData);
  int rv = VELK_XMLContext_ReadFromString(ctx, reinterpret_cast<const char *>(data), static_cast<uint32_t>(size));
  // A document read to its end closed every element.
  if (rv == 0 && (!p.open.empty() || p.inStartTag)) __builtin_trap();
  VELK_XmlCtx_free(ctx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Refused inputs are logged; keep the run quiet.
  static const bool quiet = (VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency), true);
  (void)quiet;
  checkRoundTrip(data, size, 0x83);
  checkRoundTrip(data, size, 0x91);
  checkStream(data, size, 0xB9);
  checkStream(data, size, 0x02);
  return 0;
}
