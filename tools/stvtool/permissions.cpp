// Permission masks from the permission names given on the command line.
#include "permissions.h"

#include <strings.h>

#include <cstdio>

#include <strovia/userdb.h>
#include <velkano/dbnode.h>
#include <velkano/logger.h>

namespace stvtool {

namespace {

// Turns permission names into one bit mask. Both public functions walk an option's values by index
// and look each up in the same table, ignoring case. The check stops at the first unknown name,
// while the conversion skips it, so checking first keeps a misspelt name from being dropped.
struct Permission {
  const char *name;
  uint32_t mask;
};

const Permission kPermissions[] = {
    {"read", STV_PERMISSION_READ},     {"modify", STV_PERMISSION_MODIFY},
    {"add", STV_PERMISSION_ADD},       {"delete", STV_PERMISSION_DELETE},
    {"open", STV_PERMISSION_OPEN},     {"undo", STV_PERMISSION_UNDO},
    {"all", STV_PERMISSION_ALL},
};

// Most values a permission option can hold.
const int kMaxValues = 32;

const Permission *findPermission(const char *name) {
  for (const Permission &permission : kPermissions)
    if (strcasecmp(permission.name, name) == 0) return &permission;
  return nullptr;
}

}  // namespace

bool permissionsKnown(VELK_DB_NODE *local, const char *variable) {
  for (int i = 0; i < kMaxValues; i++) {
    const char *value = VELK_DB_GetCharValue(local, variable, i, nullptr);
    if (!value) break;
    if (!findPermission(value)) {
      fprintf(stderr, "ERROR: Unknown permission \"%s\" for -p (read, modify, add, delete, open, undo or all)\n",
              value);
      return false;
    }
  }
  // An option without values passes too, since the loop ends at index 0.
  return true;
}

uint32_t permissionsFromArgs(VELK_DB_NODE *local, const char *variable) {
  uint32_t mask = 0;
  for (int i = 0; i < kMaxValues; i++) {
    const char *value = VELK_DB_GetCharValue(local, variable, i, nullptr);
    if (!value) break;
    // Masks are joined with OR, so order and repeats do not matter: "read", "add", "read" gives
    // STV_PERMISSION_READ | STV_PERMISSION_ADD.
    if (const Permission *permission = findPermission(value))
      mask |= permission->mask;
    else
      VELK_LOG_WARN(nullptr, "Invalid permission \"%s\", ignoring", value);
  }
  // No values, or only unknown ones, leave 0, which is still returned.
  if (mask == 0) VELK_LOG_WARN(nullptr, "Empty permissions read from variable \"%s\".", variable);
  return mask;
}

}  // namespace stvtool
