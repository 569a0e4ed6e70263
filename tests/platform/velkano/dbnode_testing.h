#pragma once
// What the tests of the database-node tree share.
#include <velkano/dbnode.h>
#include <velkano/holders.h>

// A new group node named NAME, held.
inline velk::DbNodePtr newGroup(const char *name = "root") { return velk::DbNodePtr(VELK_DB_Group_new(name)); }
