// The tool's translations and the reading of a command's text options.
#include "options.h"

#include <unistd.h>

#include <cstdio>

#include <velkano/i18n.h>

namespace brindorcli {

const char *tr(const char *text) { return VELK_I18N_Translate(kTextDomain, text); }

const char *optionText(VELK_DB_NODE *local, const char *name, const char *defaultValue) {
  return VELK_DB_GetCharValue(local, name, 0, defaultValue);
}

bool inputFileMissing(const char *file, const char *fileOption) {
  if (file || !isatty(STDIN_FILENO))
    return false;
  fprintf(stderr, "ERROR: No file given: name the file to import with %s, or pipe it into standard input.\n",
          fileOption);
  return true;
}

}  // namespace brindorcli
