// stvtool: administers one object database from a shell. Starts the libraries, reads
// the global options, installs the console GUI and runs one command.
#include <strings.h>

#include <cstdio>

#include <strovia/init.h>
#include <velkano/args.h>
#include <velkano/buffer.h>
#include <velkano/gui.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "commands.h"
#include "holders.h"
#include "password.h"
#include "utils.h"

namespace {

using namespace stvtool;

const VELK_ARGS kGlobalTable[] = {
    {0, VELK_ARGS_TYPE_INT, "nonInteractive", 0, 1, "n", "noninteractive",
     "Select non-interactive mode",
     "Select non-interactive mode.\nThis automatically returns a confirmative answer to any "
     "non-critical\nmessage."},
    {VELK_ARGS_FLAGS_LAST | VELK_ARGS_FLAGS_HELP, VELK_ARGS_TYPE_INT, "help", 0, 0, "h", "help",
     "Show this help screen. For help on commands, run stvtool <COMMAND> --help.",
     "Show this help screen. For help on commands, run stvtool <COMMAND> --help."},
};

struct Command {
  const char *word;
  CommandHandler handler;
};

// In the order in which the command word is compared.
const Command kCommands[] = {
    {"listTables", listTables},     {"showTables", showTables},     {"check", checkDb},
    {"createdb", createDb},         {"listColumns", listColumns},   {"addobject", addObject},
    {"printobjects", printObjects}, {"toxml", toXml},               {"createuserdb", createUserDb},
    {"createuser", createUser},     {"creategroup", createGroup},   {"listgroups", listGroups},
    {"listusers", listUsers},
};

// Both libraries for the life of the program; shut down in reverse order.
class Libraries {
public:
  Libraries() = default;
  ~Libraries() {
    if (strovia_) STV_Fini();
    if (velkano_) VELK_Fini();
  }
  Libraries(const Libraries &) = delete;
  Libraries &operator=(const Libraries &) = delete;

  bool init() {
    if (VELK_Init() < 0) {
      fprintf(stderr, "ERROR: Unable to init Velk.\n");
      return false;
    }
    velkano_ = true;
    if (STV_Init() < 0) {
      fprintf(stderr, "ERROR: Unable to init Strovia.\n");
      return false;
    }
    strovia_ = true;
    return true;
  }

private:
  bool velkano_ = false;
  bool strovia_ = false;
};

void setUpLogging() {
  VELK_Logger_Open(nullptr, "stvtool", nullptr, VELK_LoggerType_Console, VELK_LoggerFacility_User);
  VELK_Logger_SetLevel(nullptr, VELK_LoggerLevel_Warning);
}

void setUpTranslation() {
  int rv = VELK_I18N_BindTextDomain_Dir(kTextDomain, "share/locale");
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Could not bind textdomain (%d)", rv);
    return;
  }
  rv = VELK_I18N_BindTextDomain_Codeset(kTextDomain, "UTF-8");
  if (rv < 0) VELK_LOG_ERROR(nullptr, "Could not set codeset (%d)", rv);
}

// Writes the usage text to standard error → the exit status.
int printUsage(const char *programName) {
  BufferPtr usage = newBuffer(1024);
  VELK_Buffer_AppendString(usage.get(), tr("Usage: "));
  VELK_Buffer_AppendString(usage.get(), programName);
  VELK_Buffer_AppendString(usage.get(), tr(" [GLOBAL OPTIONS] COMMAND [LOCAL OPTIONS]\n"));
  VELK_Buffer_AppendString(usage.get(), tr("\nGlobal Options:\n"));
  if (VELK_Args_Usage(kGlobalTable, usage.get(), 0) != 0) {
    fprintf(stderr, "ERROR: Could not create help string\n");
    return 1;
  }
  VELK_Buffer_AppendString(usage.get(), tr("\nCommands:\n"));
  VELK_Buffer_AppendString(usage.get(), " listTables\n");
  VELK_Buffer_AppendString(usage.get(), tr("   List tables within a database\n"));
  VELK_Buffer_AppendString(usage.get(), "\n");
  fprintf(stderr, "%s\n", VELK_Buffer_GetStart(usage.get()));
  return 0;
}

// The console GUI, installed, with the non-interactive flag as asked.
GuiPtr installConsoleGui(bool nonInteractive) {
  GuiPtr gui(VELK_Gui_CGui_new());
  VELK_Gui_SetCharSet(gui.get(), "ISO-8859-15");
  if (nonInteractive)
    VELK_Gui_AddFlags(gui.get(), VELK_GUI_FLAGS_NONINTERACTIVE);
  else
    VELK_Gui_SubFlags(gui.get(), VELK_GUI_FLAGS_NONINTERACTIVE);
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
  Libraries libraries;
  if (!libraries.init()) return 2;
  setUpLogging();
  setUpTranslation();

  DbNodePtr args(VELK_DB_Group_new("arguments"));
  int rv = VELK_Args_Check(argc, argv, 1, VELK_ARGS_MODE_ALLOW_FREEPARAM | VELK_ARGS_MODE_STOP_AT_FREEPARAM,
                           kGlobalTable, args.get());
  if (rv == VELK_ARGS_RESULT_ERROR) {
    fprintf(stderr, "ERROR: Could not parse arguments main\n");
    return 1;
  }
  if (rv == VELK_ARGS_RESULT_HELP) return printUsage(argv[0]);

  bool nonInteractive = VELK_DB_GetIntValue(args.get(), "nonInteractive", 0, 0) != 0;
  const char *word = VELK_DB_GetCharValue(args.get(), VELK_ARGS_PARAMS, 0, nullptr);
  // rv is the position of the command word, which becomes the command's argv[0].
  if (!word || rv <= 0) {
    fprintf(stderr, "ERROR: Command needed.\n");
    return 1;
  }
  GuiPtr gui = installConsoleGui(nonInteractive);
  return runCommand(args.get(), word, argc - rv, argv + rv);
}
