// The reader of the XML dump: the utility library's XML reader (no DTD, no external
// entities, bounded depth) hands the file to the reader context, which fills the tables.
#include <fcntl.h>
#include <unistd.h>

#include <string_view>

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

// Flags of the XML reader: UTF-8, declaration accepted, blanks and comments handed over
// (their line feeds count the lines), texts handed over decoded.
constexpr uint32_t kReaderFlags = VELK_XML_FLAGS_UTF8 | VELK_XML_FLAGS_KEEP_BLANKS |
                                  VELK_XML_FLAGS_TOLERANT | VELK_XML_FLAGS_HANDLE_HEADERS |
                                  VELK_XML_FLAGS_HANDLE_COMMENTS;

// Number of line feeds before the root element: the prologue (declaration, comments,
// blanks) is not handed to the callbacks. Only the head of the file is looked at.
int prologueLineFeeds(std::string_view head) {
  int lineFeeds = 0;
  size_t pos = head.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (pos < head.size()) {
    char c = head[pos];
    if (c == '\n') {
      lineFeeds++;
      pos++;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      pos++;
    } else if (head.compare(pos, 4, "<!--") == 0 || head.compare(pos, 2, "<?") == 0) {
      std::string_view close = head[pos + 1] == '!' ? "-->" : "?>";
      size_t end = head.find(close, pos);
      if (end == std::string_view::npos)
        break;
      for (size_t i = pos; i < end; i++)
        lineFeeds += head[i] == '\n';
      pos = end + close.size();
    } else {
      break;
    }
  }
  return lineFeeds;
}

int lineOfRootElement(const char *path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 1;
  char head[4096];
  ssize_t n = ::read(fd, head, sizeof(head));
  ::close(fd);
  return 1 + (n > 0 ? prologueLineFeeds(std::string_view(head, static_cast<size_t>(n))) : 0);
}

}  // namespace

int BE_Book_ReadXml(BE_BOOK *book, const char *path, int doOpenAndCloseTables) {
  velk::XmlContextPtr ctx(BE_DbXmlCtx_new(kReaderFlags, book, doOpenAndCloseTables));
  BE_DbXmlCtx_SetFirstLine(ctx.get(), lineOfRootElement(path));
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
