#pragma once
// Options shared by the report commands.
#include <velkano/dbnode.h>
#include <velkano/holders.h>

namespace brindorcli {

// Reads an optional date option (empty counts as none); false (with the message logged)
// when it is given but no date.
bool readDateOption(VELK_DB_NODE *local, const char *name, velk::DatePtr *out);

// Reads the options "fromDate" and "toDate" → false (with the message written) when one is
// given but no date, or the first date lies after the last.
bool readDateRange(VELK_DB_NODE *local, velk::DatePtr *fromDate, velk::DatePtr *toDate);

}  // namespace brindorcli
