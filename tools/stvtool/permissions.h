#pragma once
// Permission names of users and groups given on the command line.
#include <cstdint>

typedef struct VELK_DB_NODE VELK_DB_NODE;

namespace stvtool {

// Whether every value of variable in local names a permission; the first that does not is
// refused in words on standard error.
bool permissionsKnown(VELK_DB_NODE *local, const char *variable);

// The permission mask named by the values of variable in local ("read", "modify", "add",
// "delete", "open", "undo", "all"; any case). Unknown names are warned about and ignored.
uint32_t permissionsFromArgs(VELK_DB_NODE *local, const char *variable);

}  // namespace stvtool
