// The streaming XML reader: a reference-counted context whose callbacks receive a
// document tag by tag (see xml.h for the order of the calls).
#include <string>

#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/xml.h>

#include "callback_slot.h"
#include "field_accessors.h"
#include "xmlnode_internal.h"

struct VELK_XML_CONTEXT {
  VELK_INHERIT_ELEMENT(VELK_XML_CONTEXT);
  int refCount = 1;
  uint32_t flags = 0;
  int depth = 0;
  unsigned long line = 0;  // of the event handed to a callback last
  VELK_XMLCTX_STARTTAG_FN startTagFn = nullptr;
  VELK_XMLCTX_ENDTAG_FN endTagFn = nullptr;
  VELK_XMLCTX_ADDDATA_FN addDataFn = nullptr;
  VELK_XMLCTX_ADDCOMMENT_FN addCommentFn = nullptr;
  VELK_XMLCTX_ADDATTR_FN addAttrFn = nullptr;
};

VELK_INHERIT_FUNCTIONS(VELK_XML_CONTEXT)

namespace {

// Turns parse events into the context's callbacks.
class CallbackEvents : public velk_xml::XmlEvents {
public:
  explicit CallbackEvents(VELK_XML_CONTEXT *ctx) : ctx_(ctx) {}

  int startElement(const char *name,
                   const std::vector<std::pair<std::string, std::string>> &attributes,
                   bool emptyForm) override {
    ctx_->line = line;
    int rv = startTag(name);
    if (rv < 0) return rv;
    if (ctx_->addAttrFn) {
      for (const auto &[attrName, value] : attributes) {
        rv = ctx_->addAttrFn(ctx_, attrName.c_str(), value.c_str());
        if (rv < 0) return rv;
      }
    }
    return endTag(emptyForm ? 1 : 0);
  }

  int endElement(const char *name, bool emptyForm) override {
    if (emptyForm) return 0;  // EndTag(1) has already closed it
    ctx_->line = line;
    if (!holdsClosingName(name)) {
      closingName_.assign(1, '/');
      closingName_ += name;
    }
    int rv = startTag(closingName_.c_str());
    return rv < 0 ? rv : endTag(0);
  }

  int text(const std::string &text) override {
    ctx_->line = line;
    return ctx_->addDataFn ? ctx_->addDataFn(ctx_, text.c_str()) : 0;
  }

  int comment(const char *text) override {
    ctx_->line = line;
    return ctx_->addCommentFn ? ctx_->addCommentFn(ctx_, text) : 0;
  }

  int declaration(const char *, const char *, int) override { return 0; }

private:
  int startTag(const char *name) { return ctx_->startTagFn ? ctx_->startTagFn(ctx_, name) : 0; }
  int endTag(int closing) { return ctx_->endTagFn ? ctx_->endTagFn(ctx_, closing) : 0; }

  // True when closingName_ is "/name" already: most elements end like the one before.
  bool holdsClosingName(const char *name) const {
    if (closingName_.empty()) return false;
    for (const char *held = closingName_.c_str() + 1; *held == *name; held++, name++)
      if (*name == 0) return true;
    return false;
  }

  VELK_XML_CONTEXT *ctx_;
  std::string closingName_;  // "/name" of the element being closed, its room reused
};

}  // namespace

VELK_XML_CONTEXT *VELK_XmlCtx_new(uint32_t flags) {
  auto *ctx = new VELK_XML_CONTEXT;
  VELK_INHERIT_INIT(VELK_XML_CONTEXT, ctx);
  ctx->flags = flags;
  return ctx;
}

void VELK_XmlCtx_Attach(VELK_XML_CONTEXT *ctx) { velk_ref::attach(ctx); }

void VELK_XmlCtx_free(VELK_XML_CONTEXT *ctx) { velk_ref::releaseInherited(ctx); }

VELK_FIELD_GETTER(uint32_t, VELK_XmlCtx_GetFlags, VELK_XML_CONTEXT, flags)

void VELK_XmlCtx_IncDepth(VELK_XML_CONTEXT *ctx) {
  VELK_ASSERT(ctx);
  ctx->depth++;
}

void VELK_XmlCtx_DecDepth(VELK_XML_CONTEXT *ctx) {
  VELK_ASSERT(ctx);
  if (ctx->depth > 0) ctx->depth--;
}

int VELK_XmlCtx_GetDepth(const VELK_XML_CONTEXT *ctx) {
  VELK_ASSERT(ctx);
  return ctx->depth;
}

VELK_SLOT_SETTER(VELK_XMLCTX_STARTTAG_FN, VELK_XmlCtx_SetStartTagFn, VELK_XML_CONTEXT, startTagFn)
VELK_SLOT_SETTER(VELK_XMLCTX_ENDTAG_FN, VELK_XmlCtx_SetEndTagFn, VELK_XML_CONTEXT, endTagFn)
VELK_SLOT_SETTER(VELK_XMLCTX_ADDDATA_FN, VELK_XmlCtx_SetAddDataFn, VELK_XML_CONTEXT, addDataFn)
VELK_SLOT_SETTER(VELK_XMLCTX_ADDCOMMENT_FN, VELK_XmlCtx_SetAddCommentFn, VELK_XML_CONTEXT,
                 addCommentFn)
VELK_SLOT_SETTER(VELK_XMLCTX_ADDATTR_FN, VELK_XmlCtx_SetAddAttrFn, VELK_XML_CONTEXT, addAttrFn)

int VELK_XmlCtx_GetCurrentLine(const VELK_XML_CONTEXT *ctx) {
  VELK_ASSERT(ctx);
  return static_cast<int>(ctx->line);
}

int VELK_XMLContext_ReadFromFile(VELK_XML_CONTEXT *ctx, const char *path) {
  VELK_ASSERT(ctx);
  CallbackEvents events(ctx);
  const int rv = velk_xml::parseFile(events, ctx->flags, true, path, 0);
  ctx->line = events.line;  // also where a fault of the document stopped the reading
  return rv;
}

int VELK_XMLContext_ReadFromString(VELK_XML_CONTEXT *ctx, const char *bytes, uint32_t len) {
  VELK_ASSERT(ctx);
  if (!bytes) return VELK_ERROR_INVALID;
  CallbackEvents events(ctx);
  const int rv = velk_xml::parseBytes(events, ctx->flags, true, bytes, len);
  ctx->line = events.line;  // also where a fault of the document stopped the reading
  return rv;
}
