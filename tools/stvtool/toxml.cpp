// toxml: writes the whole database as an XML document to a file.
#include <cstdio>

#include <console_program/output_file.h>
#include <velkano/logger.h>
#include <strovia/xmlfile.h>
#include <velkano/xml.h>

#include "commands.h"
#include "dbopen.h"
#include <velkano/holders.h>
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kToXmlArgs[] = {
    dbUrlOption(1),
    textOption("outfile", 1, 1, "o", "outfile", "Specify the output filename"),
    kHelpRow};

// Headers and comments written, indented, UTF-8.
const uint32_t kXmlWriteFlags = VELK_XML_FLAGS_HANDLE_HEADERS | VELK_XML_FLAGS_HANDLE_COMMENTS |
                                VELK_XML_FLAGS_INDENT | VELK_XML_FLAGS_UTF8;

}  // namespace

int toXml(VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  auto [local, url] = parseDbCommandArgs(args, argc, argv, kToXmlArgs, status);
  if (!url) return status;
  const char *outFile = VELK_DB_GetCharValue(local, "outfile", 0, nullptr);

  DbHandle db = openDbLogged(url, kDbRead);
  if (!db) return 2;
  if (console_program::outputFileRefused(db.get(), "database", outFile))
    return 2;
  // Written one object at a time: the memory does not grow with the database.
  int rv = STV_Db_WriteXmlFile(db.get(), outFile, kXmlWriteFlags);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error writing XML file (%d)", rv);
    fprintf(stderr, "ERROR: Could not write \"%s\" (%d)\n", outFile, rv);
    return 2;
  }
  return db.closeForExitStatus();
}

}  // namespace stvtool
