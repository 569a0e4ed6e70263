// The reading of a dump's bytes into the tables of a book: the utility library's XML reader
// (no DTD, no external entities, bounded depth) hands them to the reader context, which
// fills the tables. Everything here is outside input; it needs of the book only its tables.
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/xml.h>

#include "engine/lib/exchange/xml/be_dbxmlctx.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

namespace {

// Flags of the XML reader: UTF-8, declaration accepted, blank texts of columns and comments
// handed over (the blanks of the layout between elements are not), texts handed over decoded.
constexpr uint32_t kReaderFlags = VELK_XML_FLAGS_UTF8 | VELK_XML_FLAGS_KEEP_BLANKS |
                                  VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY |
                                  VELK_XML_FLAGS_TOLERANT | VELK_XML_FLAGS_HANDLE_HEADERS |
                                  VELK_XML_FLAGS_HANDLE_COMMENTS;

// Reads a dump with read (which hands its bytes to the context); source names it in messages.
template <typename ReadFn>
int readDump(BE_BOOK *book, int doOpenAndCloseTables, const char *source, ReadFn read) {
  velk::XmlContextPtr ctx(BE_DbXmlCtx_new(kReaderFlags, book, doOpenAndCloseTables));
  int rv = read(ctx.get());
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Error reading XML dump [%s] in line %d (%d)", source,
                   BE_DbXmlCtx_GetCurrentLine(ctx.get()), rv);
    return rv;
  }
  // A text that ends before its root element does is no whole dump.
  if (VELK_XmlCtx_GetDepth(ctx.get()) != 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "XML dump [%s] ends early in line %d", source,
                   BE_DbXmlCtx_GetCurrentLine(ctx.get()));
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

}  // namespace

namespace be_xml {

int readDumpFile(BE_BOOK *book, const char *path, int doOpenAndCloseTables) {
  return readDump(book, doOpenAndCloseTables, path,
                  [&](VELK_XML_CONTEXT *ctx) { return VELK_XMLContext_ReadFromFile(ctx, path); });
}

int readDumpText(BE_BOOK *book, const char *bytes, uint32_t size, int doOpenAndCloseTables) {
  return readDump(book, doOpenAndCloseTables, "in memory", [&](VELK_XML_CONTEXT *ctx) {
    return VELK_XMLContext_ReadFromString(ctx, bytes, size);
  });
}

}  // namespace be_xml
