// The importer and profile of an import, checked against the banking layer's names.
#include "import_choice.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include <velkano/holders.h>
#include <zentavo/import_names.h>

namespace brindorcli {

namespace {

// The entry of list that is name, ignoring case (nullptr: none); all names of the list into
// known ("a, b or c").
const char *listHolds(const VELK_STRINGLIST *list, const char *name, std::string &known) {
  const char *found = nullptr;
  const unsigned int count = VELK_StringList_Count(list);
  unsigned int index = 0;
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(list); e; e = VELK_StringListEntry_Next(e), index++) {
    const char *entry = VELK_StringListEntry_Data(e);
    if (name && strcasecmp(entry, name) == 0) found = entry;
    known += index == 0 ? "" : index + 1 == count ? " or " : ", ";
    known += entry;
  }
  return found;
}

}  // namespace

bool importChoiceKnown(const ZV_BANKING *banking, const char *importer, const char *profile, const char *profileFile,
                       const ImportChoiceOptions &options) {
  std::string known;
  velk::StringListPtr importers(ZV_Banking_GetImporterNames());
  const char *importerName = listHolds(importers.get(), importer, known);
  if (!importerName) {
    fprintf(stderr, "ERROR: Unknown importer \"%s\" for %s (%s)\n", importer ? importer : "", options.importer,
            known.c_str());
    return false;
  }
  if (profileFile && *profileFile) return true;
  known.clear();
  velk::StringListPtr profiles(ZV_Banking_GetProfileNames(banking, importerName, 1));
  if (!listHolds(profiles.get(), profile, known)) {
    fprintf(stderr, "ERROR: Unknown profile \"%s\" of importer \"%s\" for %s (%s)\n", profile ? profile : "",
            importer, options.profile, known.empty() ? "none known" : known.c_str());
    return false;
  }
  return true;
}

}  // namespace brindorcli
