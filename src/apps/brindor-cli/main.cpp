// brindor-cli: runs one command of the engine on one book. Starts the libraries, reads
// the global options, installs the console GUI (with the PIN file), creates the banking
// handle and runs the command's handler.
#include <strings.h>

#include <cstdio>

#include <engine/be_engine.h>
#include <strovia/init.h>
#include <velkano/args.h>
#include <velkano/buffer.h>
#include <velkano/gui.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <zentavo/banking.h>

#include "commands.h"
#include "console_gui.h"
#include "holders.h"
#include "options.h"

namespace {

using namespace brindorcli;

const VELK_ARGS kGlobalTable[] = {
    {0, VELK_ARGS_TYPE_INT, "nonInteractive", 0, 1, "n", "noninteractive",
     "Select non-interactive mode",
     "Select non-interactive mode.\nThis automatically returns a confirmative answer to any "
     "non-critical\nmessage."},
    {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, "pinfile", 0, 1, "P", "pinfile",
     "Specify the PIN file", "Specify the PIN file"},
    {VELK_ARGS_FLAGS_LAST | VELK_ARGS_FLAGS_HELP, VELK_ARGS_TYPE_INT, "help", 0, 0, "h", "help",
     "Show this help screen. For help on commands, run brindor-cli <COMMAND> --help.",
     "Show this help screen. For help on commands, run brindor-cli <COMMAND> --help."},
};

// The libraries for the life of the program, ended in reverse order.
class Libraries {
public:
  Libraries() = default;
  ~Libraries() {
    if (engine_) BE_Fini();
    if (strovia_) STV_Fini();
    if (velkano_) VELK_Fini();
  }
  Libraries(const Libraries &) = delete;
  Libraries &operator=(const Libraries &) = delete;

  bool init() {
    if (VELK_Init() != 0) {
      fprintf(stderr, "ERROR: Unable to init Velk.\n");
      return false;
    }
    velkano_ = true;
    if (STV_Init() != 0) {
      fprintf(stderr, "ERROR: Unable to init Strovia.\n");
      return false;
    }
    strovia_ = true;
    // The engine starts on its default user data folder; a failure shows when a book is
    // opened.
    BE_Init(nullptr);
    engine_ = true;
    return true;
  }

private:
  bool velkano_ = false;
  bool strovia_ = false;
  bool engine_ = false;
};

// The banking handle, extended into the GUI; the extension is undone before either goes.
class Banking {
public:
  explicit Banking(VELK_GUI *gui) : gui_(gui), banking_(ZV_Banking_new("brindor-cli", nullptr, 0)) {
    if (banking_) ZV_Gui_Extend(gui_, banking_.get());
  }
  ~Banking() {
    if (banking_) ZV_Gui_Unextend(gui_);
  }
  Banking(const Banking &) = delete;
  Banking &operator=(const Banking &) = delete;
  ZV_BANKING *get() const { return banking_.get(); }

private:
  VELK_GUI *gui_;
  BankingPtr banking_;
};

// Installs gui as the utility library's GUI and removes it again.
class InstalledGui {
public:
  explicit InstalledGui(VELK_GUI *gui) { VELK_Gui_SetGui(gui); }
  ~InstalledGui() { VELK_Gui_SetGui(nullptr); }
  InstalledGui(const InstalledGui &) = delete;
  InstalledGui &operator=(const InstalledGui &) = delete;
};

void setUpLogging() {
  VELK_Logger_Open(nullptr, "brindor-cli", nullptr, VELK_LoggerType_Console, VELK_LoggerFacility_User);
  VELK_Logger_SetLevel(nullptr, VELK_LoggerLevel_Warning);
}

void setUpTranslation() {
  int rv = VELK_I18N_BindTextDomain_Dir(kTextDomain, "share/locale");
  if (rv < 0) VELK_LOG_ERROR(nullptr, "Could not bind textdomain (%d)", rv);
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
  for (const Command &command : commandTable()) {
    if (!command.description) continue;
    VELK_Buffer_AppendArgs(usage.get(), " %s\n", command.word);
    VELK_Buffer_AppendString(usage.get(), tr(command.description));
  }
  VELK_Buffer_AppendString(usage.get(), "\n");
  fprintf(stderr, "%s\n", VELK_Buffer_GetStart(usage.get()));
  return 0;
}

int runCommand(ZV_BANKING *banking, VELK_DB_NODE *args, const char *word, int argc, char **argv) {
  for (const Command &command : commandTable())
    if (strcasecmp(command.word, word) == 0) return command.handler(banking, args, argc, argv);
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
  // rv is the position of the command word, which becomes the handler's argv[0].
  if (!word || rv <= 0) {
    fprintf(stderr, "ERROR: Command needed.\n");
    return 1;
  }

  GuiPtr gui = newConsoleGui(nonInteractive);
  if (const char *pinFile = VELK_DB_GetCharValue(args.get(), "pinFile", 0, nullptr)) {
    DbNodePtr pins = readPinFile(pinFile);
    if (!pins) return 2;
    // The GUI takes the group over and frees it with itself.
    VELK_Gui_SetPasswordDb(gui.get(), pins.release(), 1);
  }
  InstalledGui installed(gui.get());
  Banking banking(gui.get());
  if (!banking.get()) {
    fprintf(stderr, "ERROR: Unable to create the banking handle.\n");
    return 2;
  }
  return runCommand(banking.get(), args.get(), word, argc - rv, argv + rv);
}
