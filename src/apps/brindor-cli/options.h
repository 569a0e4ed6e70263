#pragma once
// Option rows shared by the command tables, the parsing of a command's own options and
// the translation of the tool's texts.
#include <cstdint>

#include <console_program/command_options.h>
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
using console_program::kHelpRow;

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

// Parses a command's options into the group "local" of the arguments group.
using console_program::parseCommandArgs;

// A text option of the command, nullptr when it was not given.
const char *optionText(VELK_DB_NODE *local, const char *name, const char *defaultValue = nullptr);

// True, after saying so on standard error, when no input file was named (fileOption names
// the option) and standard input is a terminal: a user who forgot the option would wait for
// nothing.
bool inputFileMissing(const char *file, const char *fileOption);

}  // namespace brindorcli
