#pragma once
// Option rows shared by the command tables, the parsing of a command's own options and
// the translation of the tool's texts.
#include <cstdint>

#include <velkano/args.h>
#include <velkano/dbnode.h>

namespace brindorcli {

// Text domain of the tool's translated texts.
inline constexpr const char *kTextDomain = "brindor";
// Log domain of the engine, for the messages that belong to it.
inline constexpr const char *kEngineLogDomain = "be";

// Translation of text in the tool's text domain.
const char *tr(const char *text);

// The help row that closes every option table.
inline constexpr VELK_ARGS kHelpRow = {
    VELK_ARGS_FLAGS_LAST | VELK_ARGS_FLAGS_HELP, VELK_ARGS_TYPE_INT, "help", 0, 0, "h", "help",
    "Show this help screen", "Show this help screen"};

// A row of an option that takes a text value, with the same short and long help.
constexpr VELK_ARGS textOption(const char *name, uint32_t minNum, const char *shortOption,
                               const char *longOption, const char *help) {
  return {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, name, minNum, 1, shortOption,
          longOption, help, help};
}

// The database URL option ("dburl", read back as "dbUrl").
inline constexpr VELK_ARGS kDbUrlRow =
    textOption("dburl", 0, "D", "dburl", "Specify the database URL");

// The table of the commands that take only a database URL.
inline constexpr VELK_ARGS kDbUrlTable[] = {kDbUrlRow, kHelpRow};

// Parses a command's options (argv[0] is the command word) into the group "local" of the
// arguments group. → the group, or nullptr with status set: 0 after the help was shown,
// 1 on an argument error (message on standard error).
VELK_DB_NODE *parseCommandArgs(VELK_DB_NODE *args, int argc, char **argv, const VELK_ARGS *table,
                               int &status);

// A text option of the command, nullptr when it was not given.
const char *optionText(VELK_DB_NODE *local, const char *name, const char *defaultValue = nullptr);

}  // namespace brindorcli
