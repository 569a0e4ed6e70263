// The reader of the XML dump: the dump's objects go into the book's tables
// (be_xml_readdump.cpp), then the restore is finished.
#include "engine/lib/exchange/xml/be_xml.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

using namespace be_xml;

int BE_Book_ReadXml(BE_BOOK *book, const char *path, int doOpenAndCloseTables) {
  int rv = readDumpFile(book, path, doOpenAndCloseTables);
  return rv < 0 ? rv : finishRestore(book);
}
