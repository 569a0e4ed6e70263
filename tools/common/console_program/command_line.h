#pragma once
// The global options of a program that runs one command, and its usage text.
#include <functional>
#include <optional>

#include <velkano/args.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

namespace console_program {

// The global option that makes the program answer non-critical questions itself.
inline constexpr VELK_ARGS kNonInteractiveRow = {
    0, VELK_ARGS_TYPE_INT, "nonInteractive", 0, 1, "n", "noninteractive",
    "Select non-interactive mode",
    "Select non-interactive mode.\nThis automatically returns a confirmative answer to any "
    "non-critical\nmessage."};

// The global option that shows the program's version (the build's) on standard output.
inline constexpr VELK_ARGS kVersionRow = {0, VELK_ARGS_TYPE_INT, "version", 0, 1, nullptr, "version",
                                          "Show the version of this program", "Show the version of this program"};

// Writes "NAME VERSION" (NAME: the file name of programPath) and a line end to standard output.
void writeVersion(const char *programPath);

// The usage text of a program: translated in textDomain; writeCommands appends the
// section that lists the commands.
struct Usage {
  const char *textDomain;
  std::function<void(VELK_BUFFER *usage)> writeCommands;
};

// What the global options asked for.
struct CommandLine {
  velk::DbNodePtr args;          // the options; a command adds its own in the group "local"
  const char *word = nullptr;    // the command word
  int commandIndex = 0;          // position of the word in argv: the command's argv[0]
  bool nonInteractive = false;   // the option of kNonInteractiveRow was given
};

// Reads the global options by globalTable (which may hold kNonInteractiveRow and kVersionRow)
// and finds the command word. → nothing when the command is to run; otherwise the exit
// status: the usage text's after --help, 0 after --version, 1 after a message on standard
// error.
std::optional<int> readCommandLine(int argc, char **argv, const VELK_ARGS *globalTable,
                                   const Usage &usage, CommandLine &commandLine);

}  // namespace console_program
