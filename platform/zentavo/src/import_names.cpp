// The importer and profile names of the public interface, from the layer's own choices.
#include <zentavo/import_names.h>

#include <vector>

#include "common.h"
#include "csv_profile.h"

namespace {

VELK_STRINGLIST *namesOf(const std::vector<zv::ImportChoice> &choices) {
  VELK_STRINGLIST *names = VELK_StringList_new();
  for (const zv::ImportChoice &choice : choices) VELK_StringList_AppendString(names, choice.name.c_str(), 0, 1);
  return names;
}

// The layer's own name of the importer (case ignored), nullptr when it has none.
const char *importerNamed(const char *importer) {
  for (const zv::ImportChoice &choice : zv::importerChoices())
    if (importer && zv::equalsIgnoreCase(choice.name, importer)) return choice.name.c_str();
  return nullptr;
}

}  // namespace

VELK_STRINGLIST *ZV_Banking_GetImporterNames(void) { return namesOf(zv::importerChoices()); }

VELK_STRINGLIST *ZV_Banking_GetProfileNames(const ZV_BANKING *banking, const char *importer, int forImport) {
  const char *name = importerNamed(importer);
  if (!banking || !name) return VELK_StringList_new();
  return namesOf(zv::profileChoices(banking, name, forImport != 0));
}
