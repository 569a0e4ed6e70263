#pragma once
// The options of one command: the closing help row and their parsing.
#include <velkano/args.h>
#include <velkano/dbnode.h>

namespace console_program {

// The help row that closes every option table.
inline constexpr VELK_ARGS kHelpRow = {
    VELK_ARGS_FLAGS_LAST | VELK_ARGS_FLAGS_HELP, VELK_ARGS_TYPE_INT, "help", 0, 0, "h", "help",
    "Show this help screen", "Show this help screen"};

// Writes the option help of table to standard error → false when it could not be made.
bool writeOptionHelp(const VELK_ARGS *table);

// Parses a command's options (argv[0] is the command word) into the group "local" of the
// arguments group. → the group, or nullptr with status set: 0 after the help was shown,
// 1 on an argument error (message on standard error).
VELK_DB_NODE *parseCommandArgs(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                               int &status);

}  // namespace console_program
