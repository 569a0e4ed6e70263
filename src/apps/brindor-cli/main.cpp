// brindor-cli: runs one command of the engine on one book. Starts the libraries, reads
// the global options, installs the console GUI (with the PIN file), creates the banking
// handle and runs the command's handler.
#include <strings.h>

#include <cstdio>
#include <optional>

#include <console_program/command_line.h>
#include <console_program/console_libraries.h>
#include <console_program/console_log.h>
#include <console_program/console_output.h>
#include <engine/be_engine.h>
#include <velkano/args.h>
#include <velkano/buffer.h>
#include <velkano/gui.h>
#include <zentavo/banking.h>

#include <velkano/holders.h>
#include <zentavo/holders.h>
#include "commands.h"
#include "console_gui.h"
#include "options.h"

namespace {

using namespace brindorcli;

// The statuses the tool documents: 0 to 7; 4 also stands for output that did not reach its
// reader.
constexpr int kHighestStatus = 7;
constexpr int kStatusBookFailed = 4;
// Engine codes from -1 to this end with 255 to 8 (modulo 256).
constexpr int kLowestEngineCode = -(255 - kHighestStatus);

const VELK_ARGS kGlobalTable[] = {
    console_program::kNonInteractiveRow,
    console_program::kVersionRow,
    {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, "pinfile", 0, 1, "P", "pinfile", "Specify the PIN file",
     "Specify the PIN file"},
    {VELK_ARGS_FLAGS_LAST | VELK_ARGS_FLAGS_HELP, VELK_ARGS_TYPE_INT, "help", 0, 0, "h", "help",
     "Show this help screen. For help on commands, run brindor-cli <COMMAND> --help.",
     "Show this help screen. For help on commands, run brindor-cli <COMMAND> --help."},
};

// The libraries for the life of the program: the engine on top of the shared ones, ended
// first.
class Libraries {
public:
  Libraries() = default;
  ~Libraries() {
    if (engine_) BE_Fini();
  }
  Libraries(const Libraries &) = delete;
  Libraries &operator=(const Libraries &) = delete;

  bool init() {
    if (!consoleLibraries_.init()) return false;
    // The engine starts on its default user data folder; one it refuses (another user's,
    // or open to others) ends the program once the command line is read, so --help works.
    engineCode_ = BE_Init(nullptr);
    engine_ = true;
    return true;
  }
  // The engine's start code: 0, or why it could not start (told to the log already).
  int engineCode() const { return engineCode_; }

private:
  console_program::ConsoleLibraries consoleLibraries_;
  bool engine_ = false;
  int engineCode_ = 0;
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
  zv::BankingPtr banking_;
};

// Installs gui as the utility library's GUI and removes it again.
class InstalledGui {
public:
  explicit InstalledGui(VELK_GUI *gui) { VELK_Gui_SetGui(gui); }
  ~InstalledGui() { VELK_Gui_SetGui(nullptr); }
  InstalledGui(const InstalledGui &) = delete;
  InstalledGui &operator=(const InstalledGui &) = delete;
};

// Binds the text domain and its codeset, the codeset even when the folder is not bound.
void setUpTranslation() {
  console_program::bindTextDomainFolder(kTextDomain);
  console_program::setTextDomainCodeset(kTextDomain);
}

// The commands section of the usage text.
void writeCommands(VELK_BUFFER *usage) {
  for (const Command &command : commandTable()) {
    if (!command.description) continue;
    VELK_Buffer_AppendArgs(usage, " %s\n", command.word);
    VELK_Buffer_AppendString(usage, tr(command.description));
  }
}

// The process status of a command's status: an engine code (negative) modulo 256, as long as
// that cannot be mistaken for a status of the table (0 to 7); any other value the table does
// not hold becomes the book's failure status. A listing that did not reach its reader is a
// failure, not a success.
int processStatus(int status) {
  if (status < 0 && status >= kLowestEngineCode) return status + 256;
  return console_program::documentedStatus(status, kHighestStatus, kStatusBookFailed);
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
  console_program::openConsoleLog("brindor-cli");
  setUpTranslation();

  console_program::CommandLine commandLine;
  if (std::optional<int> status =
          console_program::readCommandLine(argc, argv, kGlobalTable, {kTextDomain, writeCommands}, commandLine))
    return *status;
  VELK_DB_NODE *args = commandLine.args.get();
  if (int rv = libraries.engineCode(); rv < 0) {
    fprintf(stderr, "ERROR: Brindor could not start (%d); the lines above say why\n", rv);
    return 2;
  }

  velk::GuiPtr gui = newConsoleGui(commandLine.nonInteractive);
  if (const char *pinFile = VELK_DB_GetCharValue(args, "pinFile", 0, nullptr)) {
    velk::DbNodePtr pins = readPinFile(pinFile);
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
  int at = commandLine.commandIndex;
  const int status = processStatus(runCommand(banking.get(), args, commandLine.word, argc - at, argv + at));
  return console_program::finishStandardOutput(status, kStatusBookFailed);
}
