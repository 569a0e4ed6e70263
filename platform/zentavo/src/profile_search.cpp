// Looking up named profiles in the caller's file, the user's files and the shipped ones.
#include "profile_search.h"

#include "banking_internal.h"
#include "builtin_data.h"
#include "common.h"

#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zv {
namespace {

using ReadFn = std::function<int(VELK_DB_NODE *group)>;

// Looks through the "profile" groups of tree → read's result, or -51 when none is called name.
int profileInTree(VELK_DB_NODE *tree, const char *name, const ReadFn &read) {
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(tree, "profile"); g;
       g = VELK_DB_FindNextGroup(g, "profile")) {
    // The first group of the name settles the search in this tree, whatever read returns. If read
    // itself gives -51, visitProfileTrees goes on to the next tree.
    if (equalsIgnoreCase(getText(g, "name"), name))
      return read(g);
  }
  return VELK_ERROR_NOT_FOUND;
}

// Reads a profile file → 0, or a negative (a missing file is an I/O fault, -103).
int readTree(const std::string &path, velk::DbNodePtr *tree) {
  tree->reset(VELK_DB_Group_new("profiles"));
  int rv = VELK_DB_ReadFile(tree->get(), path.c_str(), 0);
  if (rv < 0) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Cannot read profile file \"%s\" (%d)", path.c_str(), rv);
    // To the callers -51 means "not here, look further". A missing file must not look like that,
    // or the search would pass over it silently.
    return rv == VELK_ERROR_NOT_FOUND ? VELK_ERROR_IO : rv;
  }
  return 0;
}

}  // namespace

int visitProfileTrees(const ZV_BANKING *banking, const char *importer,
                      const std::function<int(VELK_DB_NODE *tree)> &visit, UnusableProfileFile unusable) {
  std::string folder = homeFile(banking, ("profiles/" + std::string(importer)).c_str());
  velk::StringListPtr entries(VELK_StringList_new());
  std::vector<std::string> files;
  // If the folder cannot be listed, files stays empty and the search goes straight to the shipped
  // profiles.
  if (VELK_Directory_GetFileEntries(folder.c_str(), entries.get(), "*.conf") == 0)
    for (auto *e = VELK_StringList_FirstEntry(entries.get()); e; e = VELK_StringListEntry_Next(e))
      files.push_back(folder + "/" + VELK_StringListEntry_Data(e));
  // The order is that of plain string comparison, so "10.conf" comes before "9.conf".
  std::sort(files.begin(), files.end());
  int rv = VELK_ERROR_NOT_FOUND;
  for (const std::string &path : files) {
    // A profile another user planted or may change is refused (the check names it).
    rv = checkOwnPath(banking, path);
    velk::DbNodePtr tree;
    if (rv >= 0)
      rv = readTree(path, &tree);
    if (rv < 0 && unusable == UnusableProfileFile::PassOver) {
      // The error has to be cleared: were it left from the last file, the loop over the shipped
      // profiles below would not start.
      rv = VELK_ERROR_NOT_FOUND;
      continue;
    }
    // The path check can fail with -51 as well, so its result is translated here just as readTree
    // does for a missing file.
    if (rv < 0)
      return rv == VELK_ERROR_NOT_FOUND ? VELK_ERROR_IO : rv;
    rv = visit(tree.get());
    if (rv != VELK_ERROR_NOT_FOUND)
      return rv;
  }
  const std::string prefix = std::string(importer) + "/";
  // The table ends with an entry without a file name. A shipped text that fails to parse ends the
  // loop with its error, unless that is -51; the PassOver choice applies to the user's files
  // alone.
  for (const BuiltinText *b = builtinProfileTexts; rv == VELK_ERROR_NOT_FOUND && b->fileName; b++) {
    // The prefix includes the slash, so an importer "csv" does not pick up the entries of "csv2/".
    if (std::strncmp(b->fileName, prefix.c_str(), prefix.size()) != 0)
      continue;
    velk::DbNodePtr tree(VELK_DB_Group_new("profiles"));
    rv = VELK_DB_ReadFromString(tree.get(), b->text, uint32_t(std::strlen(b->text)), 0);
    if (rv == 0)
      rv = visit(tree.get());
  }
  return rv;
}

int findProfile(const ZV_BANKING *banking, const char *importer, const char *profileName,
                const char *profileFile, const ReadFn &read) {
  const char *name = profileName && *profileName ? profileName : "default";
  int rv = VELK_ERROR_NOT_FOUND;
  // A file named by the caller is the sole place searched: if the profile is not in it, neither
  // the user's files nor the shipped profiles are tried.
  if (profileFile != nullptr && *profileFile != '\0') {
    velk::DbNodePtr tree;
    rv = readTree(profileFile, &tree);
    if (rv == 0)
      rv = profileInTree(tree.get(), name, read);
  } else {
    rv = visitProfileTrees(banking, importer, [&](VELK_DB_NODE *tree) { return profileInTree(tree, name, read); });
  }
  if (rv == VELK_ERROR_NOT_FOUND)
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Profile \"%s\" not found", name);
  return rv;
}

}  // namespace zv
