// Reading the global options and writing the usage text of a command-line program.
#include "console_program/command_line.h"

#include <cstdio>
#include <cstring>

#include <brindor_version.h>

#include <velkano/dbnode.h>
#include <velkano/i18n.h>

namespace console_program {

namespace {

// Writes the usage text to standard output (asked for, it is no error) → the exit status.
int printUsage(const char *programName, const VELK_ARGS *globalTable, const Usage &usage) {
  auto tr = [&usage](const char *text) { return VELK_I18N_Translate(usage.textDomain, text); };
  velk::BufferPtr text = velk::newBuffer(1024);
  VELK_Buffer_AppendString(text.get(), tr("Usage: "));
  VELK_Buffer_AppendString(text.get(), programName);
  VELK_Buffer_AppendString(text.get(), tr(" [GLOBAL OPTIONS] COMMAND [LOCAL OPTIONS]\n"));
  VELK_Buffer_AppendString(text.get(), tr("\nGlobal Options:\n"));
  // The option list goes into the same buffer as the rest. Nothing is printed before the text is
  // whole, so a failure here leaves standard output empty.
  if (VELK_Args_Usage(globalTable, text.get(), 0) != 0) {
    fprintf(stderr, "ERROR: Could not create help string\n");
    return 1;
  }
  VELK_Buffer_AppendString(text.get(), tr("\nCommands:\n"));
  usage.writeCommands(text.get());
  VELK_Buffer_AppendString(text.get(), "\n");
  fprintf(stdout, "%s\n", VELK_Buffer_GetStart(text.get()));
  return 0;
}

}  // namespace

// "/usr/bin/tool" prints as "tool", a path without a slash prints whole, and a null path gives an
// empty name.
void writeVersion(const char *programPath) {
  const char *slash = programPath ? strrchr(programPath, '/') : nullptr;
  fprintf(stdout, "%s %s\n", slash ? slash + 1 : programPath ? programPath : "", BRINDOR_VERSION);
}

std::optional<int> readCommandLine(int argc, char **argv, const VELK_ARGS *globalTable,
                                   const Usage &usage, CommandLine &commandLine) {
  commandLine.args.reset(VELK_DB_Group_new("arguments"));
  // Parsing starts after the program name and stops at the first free parameter, so options behind
  // the command word are left for the command's own table. For "prog -n list -x" it stops at
  // "list": rv is 2, and "-x" is not looked at here.
  int rv = VELK_Args_Check(argc, argv, 1, VELK_ARGS_MODE_ALLOW_FREEPARAM | VELK_ARGS_MODE_STOP_AT_FREEPARAM,
                           globalTable, commandLine.args.get());
  if (rv == VELK_ARGS_RESULT_ERROR) {
    fprintf(stderr, "ERROR: Could not parse arguments main\n");
    return 1;
  }
  // The error and help results are sorted out first; only after that may rv be read as a position
  // in argv.
  if (rv == VELK_ARGS_RESULT_HELP) return printUsage(argv[0], globalTable, usage);
  // Tested before the command word is required, so "--version" works on its own.
  if (VELK_DB_GetIntValue(commandLine.args.get(), "version", 0, 0)) {
    writeVersion(argv[0]);
    return 0;
  }

  commandLine.nonInteractive = VELK_DB_GetIntValue(commandLine.args.get(), "nonInteractive", 0, 0) != 0;
  // The first free parameter is the command word; it is null when the line held options only.
  commandLine.word = VELK_DB_GetCharValue(commandLine.args.get(), VELK_ARGS_PARAMS, 0, nullptr);
  // rv is the position of the command word, which becomes the command's argv[0].
  if (!commandLine.word || rv <= 0) {
    fprintf(stderr, "ERROR: Command needed.\n");
    return 1;
  }
  commandLine.commandIndex = rv;
  // An empty optional means "go on"; a 0 here would tell the caller to exit with success.
  return std::nullopt;
}

}  // namespace console_program
