#pragma once
// Finding a named profile of an importer or exporter: in a file the caller names, else in
// the user's files "profiles/<importer>/*.conf" below the layer's folder (name order), else
// among the profiles shipped inside the library.
#include <functional>

typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct ZV_BANKING ZV_BANKING;

namespace zv {

// How a user's profile file that is refused (another user's, or open to others) or cannot be
// read is met: a search fails there, so that no other profile of the name stands in for it; a
// list of names passes over it (its refusal is logged, nothing of it is read).
enum class UnusableProfileFile { FailSearch, PassOver };

// Calls visit with each profile tree of the importer: the user's files in name order, then
// the shipped profiles, until visit gives something other than -51 → that, or -51.
int visitProfileTrees(const ZV_BANKING *banking, const char *importer,
                      const std::function<int(VELK_DB_NODE *tree)> &visit,
                      UnusableProfileFile unusable = UnusableProfileFile::FailSearch);

// Calls read with the first "profile" group whose name equals profileName (case ignored;
// NULL or "" is "default") → read's result, -51 when there is none (logged), other
// negatives when a file cannot be read.
int findProfile(const ZV_BANKING *banking, const char *importer, const char *profileName,
                const char *profileFile, const std::function<int(VELK_DB_NODE *group)> &read);

}  // namespace zv
