// stvtool: administers one object database from a shell. Starts the libraries, reads
// the global options, installs the console GUI and runs one command.
#include <strings.h>

#include <cstdio>
#include <optional>

#include <console_program/command_line.h>
#include <console_program/console_gui.h>
#include <console_program/console_libraries.h>
#include <console_program/console_log.h>
#include <console_program/console_output.h>
#include <velkano/args.h>
#include <velkano/buffer.h>
#include <velkano/gui.h>

#include "commands.h"
#include <velkano/holders.h>
#include "password.h"
#include "utils.h"

namespace {

using namespace stvtool;

// The statuses the tool documents: 0 to 3; 2 for a failed command, also for output that did
// not reach its reader.
constexpr int kHighestStatus = 3;
constexpr int kStatusFailed = 2;

const VELK_ARGS kGlobalTable[] = {
    console_program::kNonInteractiveRow,
    console_program::kVersionRow,
    {VELK_ARGS_FLAGS_LAST | VELK_ARGS_FLAGS_HELP, VELK_ARGS_TYPE_INT, "help", 0, 0, "h", "help",
     "Show this help screen. For help on commands, run stvtool <COMMAND> --help.",
     "Show this help screen. For help on commands, run stvtool <COMMAND> --help."},
};

struct Command {
  const char *word;
  CommandHandler handler;
  const char *description;
};

// In the order in which the command word is compared and listed.
const Command kCommands[] = {
    {"listTables", listTables, "   List tables within a database\n"},
    {"showTables", showTables, "   Show the tables of a database with their columns\n"},
    {"check", checkDb, "   Check a database\n"},
    {"createdb", createDb, "   Create a database with one table\n"},
    {"listColumns", listColumns, "   List the columns of a table\n"},
    {"addobject", addObject, "   Add an object to a table\n"},
    {"printobjects", printObjects, "   Print the objects of a table\n"},
    {"toxml", toXml, "   Write a database to an XML file\n"},
    {"createuserdb", createUserDb, "   Create a user database\n"},
    {"createuser", createUser, "   Add a user to a user database\n"},
    {"creategroup", createGroup, "   Add a group to a user database\n"},
    {"listgroups", listGroups, "   List the groups of a user database\n"},
    {"listusers", listUsers, "   List the users of a user database\n"},
};

// Binds the text domain; its codeset only once the catalogue folder is bound.
void setUpTranslation() {
  if (console_program::bindTextDomainFolder(kTextDomain)) console_program::setTextDomainCodeset(kTextDomain);
}

// The commands section of the usage text.
void writeCommands(VELK_BUFFER *usage) {
  for (const Command &command : kCommands) {
    VELK_Buffer_AppendArgs(usage, " %s\n", command.word);
    VELK_Buffer_AppendString(usage, tr(command.description));
  }
}

// The console GUI, installed, with the non-interactive flag as asked.
velk::GuiPtr installConsoleGui(bool nonInteractive) {
  velk::GuiPtr gui = console_program::newTerminalConsoleGui(nonInteractive);
  installPipedPasswordInput(gui.get());
  VELK_Gui_SetGui(gui.get());
  return gui;
}

int runCommand(VELK_DB_NODE *args, const char *word, int argc, char **argv) {
  for (const Command &command : kCommands)
    if (strcasecmp(command.word, word) == 0) return command.handler(args, argc, argv);
  fprintf(stderr, "ERROR: Unknown command \"%s\".\n", word);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  console_program::ConsoleLibraries libraries;
  if (!libraries.init()) return 2;
  console_program::openConsoleLog("stvtool");
  setUpTranslation();

  console_program::CommandLine commandLine;
  if (std::optional<int> status =
          console_program::readCommandLine(argc, argv, kGlobalTable, {kTextDomain, writeCommands}, commandLine))
    return *status;
  velk::GuiPtr gui = installConsoleGui(commandLine.nonInteractive);
  int at = commandLine.commandIndex;
  // A listing that did not reach its reader is a failure, not a success.
  const int status = console_program::documentedStatus(
      runCommand(commandLine.args.get(), commandLine.word, argc - at, argv + at), kHighestStatus, kStatusFailed);
  return console_program::finishStandardOutput(status, kStatusFailed);
}
