// The output file of a command that works on a database.
#include "console_program/output_file.h"

#include <cstdio>

#include <strovia/db.h>
#include <velkano/outfile_target.h>

namespace console_program {

bool outputFileRefused(const STV_DB *db, const char *dbWord, const char *path) {
  // Comes first because the later checks and messages all use path.
  if (path == nullptr || *path == 0) {
    fprintf(stderr, "ERROR: No output file given.\n");
    return true;
  }
  // Without a database this check is skipped, but the target itself is still examined below.
  if (db != nullptr && STV_DB_HoldsPath(db, path)) {
    fprintf(stderr, "ERROR: The output file \"%s\" lies inside the %s; choose a file "
                    "outside its folder.\n", path, dbWord);
    return true;
  }
  // The call returns the reason as text for the message, or null when the target may be replaced.
  if (const char *why = VELK_OutFile_RefusedTarget(path)) {
    fprintf(stderr, "ERROR: Cannot replace \"%s\": %s.\n", path, why);
    return true;
  }
  return false;
}

}  // namespace console_program
