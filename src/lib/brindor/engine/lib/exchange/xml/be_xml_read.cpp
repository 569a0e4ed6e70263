// The reader of the XML dump: the utility library's XML reader (no DTD, no external
// entities, bounded depth) hands the file to the reader context, which fills the tables.


#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/xml.h>
#include <velkano/holders.h>

#include "engine/lib/book/be_book.h"
#include "engine/lib/exchange/xml/be_dbxmlctx.h"
#include "engine/lib/exchange/xml/be_xml.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

using namespace be_xml;

namespace {

// Flags of the XML reader: UTF-8, declaration accepted, blank texts of columns and comments
// handed over (the blanks of the layout between elements are not), texts handed over decoded.
constexpr uint32_t kReaderFlags = VELK_XML_FLAGS_UTF8 | VELK_XML_FLAGS_KEEP_BLANKS |
                                  VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY |
                                  VELK_XML_FLAGS_TOLERANT | VELK_XML_FLAGS_HANDLE_HEADERS |
                                  VELK_XML_FLAGS_HANDLE_COMMENTS;

}  // namespace

int BE_Book_ReadXml(BE_BOOK *book, const char *path, int doOpenAndCloseTables) {
  velk::XmlContextPtr ctx(BE_DbXmlCtx_new(kReaderFlags, book, doOpenAndCloseTables));
  int rv = VELK_XMLContext_ReadFromFile(ctx.get(), path);
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Error reading XML dump [%s] in line %d (%d)", path,
                   BE_DbXmlCtx_GetCurrentLine(ctx.get()), rv);
    return rv;
  }
  // A file that ends before its root element does is no whole dump.
  if (VELK_XmlCtx_GetDepth(ctx.get()) != 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "XML dump [%s] ends early in line %d", path,
                   BE_DbXmlCtx_GetCurrentLine(ctx.get()));
    return VELK_ERROR_BAD_DATA;
  }
  return finishRestore(book);
}
