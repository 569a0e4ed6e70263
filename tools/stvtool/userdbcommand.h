#pragma once
// The frame of the commands on user databases: options, opening, one edit for the
// commands that add, and closing.

#include <strovia/db.h>
#include <velkano/args.h>

namespace stvtool {

// Adds one user or group described by the options in local → 0 or negative (logged).
using UserDbAddFn = int (*)(STV_DB *db, VELK_DB_NODE *local);
// Writes what the command lists to standard output.
using UserDbPrintFn = void (*)(STV_DB *db);

// Checks the values of the options in local before any work → false after telling the user
// which value is refused.
using UserDbCheckFn = bool (*)(VELK_DB_NODE *local);

// Parses the options (table), checks their values (check, when given), opens the user
// database read-write and runs add in one edit. openError is logged when the database cannot
// be opened, addError with the status when add fails → the exit status: 1 for unusable
// options or refused values, 2 for a failure.
int runUserDbAdd(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                 const char *openError, const char *addError, UserDbAddFn add, UserDbCheckFn check = nullptr);

// Parses the URL option, opens the user database read-only and runs print → the exit status.
int runUserDbListing(VELK_DB_NODE *args, int argc, char **argv, UserDbPrintFn print);

}  // namespace stvtool
