#pragma once
// A module's settings group "modules"/<id>: read once at the module's start and written
// back when it ends. Failures are only logged.
#include <velkano/holders.h>

class FF_Module;

// A copy of the module's group that the module keeps, NULL when it cannot be read (the
// module then builds no page).
velk::DbNodePtr ffReadModuleSettings(FF_Module *module, const char *id);
// Replaces the stored group by settings under the group's lock.
void ffWriteModuleSettings(FF_Module *module, const char *id, VELK_DB_NODE *settings);
