// The GUI program brindor: brings up the libraries, the engine, the application object, the
// GUI callbacks, the main window and the modules in a fixed order, opens a book, runs the
// event loop and takes everything down again. Exit code 77 asks a wrapper for a restart
// after an installed update.
#include <cstdio>
#include <cstring>
#include <string>

#include <engine/be_engine.h>
#include <strovia/init.h>
#include <velkano/args.h>
#include <velkano/dbnode.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/passwordstore.h>
#include <widgora/app.h>
#include <zentavo/banking.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_settings.h>
#include <app/ff_tr.h>
#include <flows/ff_gui.h>

#include <brindor_version.h>

#include "mainwindow.h"
#include "module_table.h"

#ifndef BRINDOR_FINTS_REGISTRATION_KEY
#error "the build sets BRINDOR_FINTS_REGISTRATION_KEY"
#endif

namespace {

constexpr int kExitRestart = 77;

const VELK_ARGS kOptions[] = {
    {0, VELK_ARGS_TYPE_INT, "debug", 0, 1, nullptr, "debug", "Increase the loglevel", "Increase the loglevel"},
    {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, "database", 0, 1, "D", "database",
     "Specify the database to open", "Specify the database to open"},
    {0, VELK_ARGS_TYPE_INT, "version", 0, 1, nullptr, "version", "Show the version of this program",
     "Show the version of this program"},
    {VELK_ARGS_FLAGS_HELP | VELK_ARGS_FLAGS_LAST, VELK_ARGS_TYPE_INT, "help", 0, 0, "h", "help",
     "Show this help screen. For help on commands, run brindor-cli <COMMAND> --help.",
     "Show this help screen. For help on commands, run brindor-cli <COMMAND> --help."},
};

int printHelp(const char *programPath) {
  velk::BufferPtr help = velk::newBuffer(1024);
  VELK_Buffer_AppendString(help.get(), FF_Tr("Usage: "));
  VELK_Buffer_AppendString(help.get(), programPath);
  VELK_Buffer_AppendString(help.get(), FF_Tr(" [GLOBAL OPTIONS][LOCAL OPTIONS]\n"));
  VELK_Buffer_AppendString(help.get(), FF_Tr("\nGlobal Options:\n"));
  if (VELK_Args_Usage(kOptions, help.get(), 0) != 0) {
    fprintf(stderr, "ERROR: Could not create help string\n");
    return 1;
  }
  VELK_Buffer_AppendString(help.get(), "\n");
  fprintf(stdout, "%s\n", VELK_Buffer_GetStart(help.get()));
  return 0;
}

int printVersion() {
  fprintf(stdout, "brindor %s\n", BRINDOR_VERSION);
  return 0;
}

// What the command line asks for before the program starts.
enum class Request { Start, Help, Version };

// Whether the command line asks for the usage text or the version. The toolkit's own options
// (-display and its kin) are not known here, so a line holding them is left to the full check
// below. The check is quiet: its complaints about such options would be no error of the user's.
Request earlyRequest(int argc, char **argv) {
  const int level = VELK_Logger_GetLevel(VELK_LOGDOMAIN);
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, VELK_LoggerLevel_Emergency);
  velk::DbNodePtr arguments(VELK_DB_Group_new("arguments"));
  const int rv = VELK_Args_Check(argc, argv, 1, VELK_ARGS_MODE_ALLOW_FREEPARAM | VELK_ARGS_MODE_STOP_AT_FREEPARAM,
                                 kOptions, arguments.get());
  VELK_Logger_SetLevel(VELK_LOGDOMAIN, level);
  if (rv == VELK_ARGS_RESULT_HELP) return Request::Help;
  if (rv != VELK_ARGS_RESULT_ERROR && VELK_DB_GetIntValue(arguments.get(), "version", 0, 0)) return Request::Version;
  return Request::Start;
}

}  // namespace

int main(int argc, char **argv) {
  FF_App app("Brindor", "Fenholt");
  if (VELK_Init() != 0) {
    fprintf(stderr, "ERROR: Unable to init Velk.\n");
    return 2;
  }
  if (STV_Init() != 0) {
    fprintf(stderr, "ERROR: Unable to init Strovia.\n");
    return 2;
  }
  VELK_Logger_Open(nullptr, "brindor", nullptr, VELK_LoggerType_Console, VELK_LoggerFacility_User);
  VELK_Logger_SetLevel(nullptr, VELK_LoggerLevel_Warning);

  // The usage and the version are shown before the toolkit opens the display, so that they
  // need none.
  const Request request = earlyRequest(argc, argv);
  if (request == Request::Help) return printHelp(argv[0]);
  if (request == Request::Version) return printVersion();
  app.init(argc, argv, true);

  velk::DbNodePtr arguments(VELK_DB_Group_new("arguments"));
  int rv = VELK_Args_Check(argc, argv, 1, VELK_ARGS_MODE_ALLOW_FREEPARAM | VELK_ARGS_MODE_STOP_AT_FREEPARAM, kOptions,
                           arguments.get());
  if (rv == VELK_ARGS_RESULT_ERROR) {
    fprintf(stderr, "ERROR: Could not parse arguments main\n");
    return 1;
  }
  if (rv == VELK_ARGS_RESULT_HELP) return printHelp(argv[0]);

  const bool debug = VELK_DB_GetIntValue(arguments.get(), "debug", 0, 0) != 0;
  if (debug) VELK_Logger_SetLevel(nullptr, VELK_LoggerLevel_Info);
  const char *database = VELK_DB_GetCharValue(arguments.get(), "database", 0, nullptr);

  // Without its own data folder (one of another user or open to others is refused) the
  // program keeps no settings and no password store anywhere else.
  if (BE_Init(nullptr) < 0) {
    fprintf(stderr, "ERROR: Unable to init the engine: the data folder cannot be used (see above).\n");
    // Started from a desktop menu, nobody reads the console: the toolkit is up, a box says why.
    char reason[1024];
    const FXString text = VELK_Error_TakeReason(reason, sizeof(reason))
                              ? FXString(reason)
                              : FXString(FF_Tr("The program's data folder cannot be used."));
    app.create();
    FF_ShowErrorBox(&app, nullptr, FF_N_("Data Folder Not Usable"), text);
    return 2;
  }

  ZV_BANKING *banking = ZV_Banking_new("Brindor", nullptr, 0);
  ZV_Banking_RuntimeConfig_SetCharValue(banking, "fintsRegistrationKey", BRINDOR_FINTS_REGISTRATION_KEY);
  ZV_Banking_RuntimeConfig_SetCharValue(banking, "fintsApplicationVersionString", "0.9");
  app.setBanking(banking);

  const char *userDataFolder = BE_GetUserDataFolder();
  // The GUI callbacks live until the process ends (the utility library may log late).
  auto *gui = new FF_Gui(&app, userDataFolder ? userDataFolder : "");
  gui->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
  VELK_Gui_SetGui(gui->getCInterface());
  gui->setupLogFile(debug);
  init_theme(&app);

  auto *mainWindow = new MainWindow(&app, "Brindor", nullptr, nullptr, DECOR_ALL);
  app.create();

  rv = ZV_Banking_Init(banking);
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error initializing Zentavo (%d)", rv);
  ZV_Gui_Extend(gui->getCInterface(), banking);

  mainWindow->readConfig();
  rv = app.loadSettings();
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error loading settings: %d", rv);

  VELK_PASSWORD_STORE *passwordStore = nullptr;
  if (app.getUsePasswordStore()) {
    const std::string path = std::string(userDataFolder ? userDataFolder : ".") + "/passwd.db";
    passwordStore = VELK_PasswordStore_new(path.c_str());
    gui->setPasswordStore(passwordStore);
  } else {
    VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Not using password store.");
  }

  registerModules(&app, mainWindow->getModuleManager());
  mainWindow->showAsKept();
  // Settings that cannot be kept or were damaged are told once, before any book.
  const FXString settingsProblem = FF_SettingsFolderProblem(userDataFolder);
  if (!settingsProblem.empty()) FF_ShowErrorBox(&app, mainWindow, FF_N_("Settings Not Kept"), settingsProblem);
  const FXString damaged = FF_TakeDamagedSettingsNote();
  if (!damaged.empty()) FF_ShowErrorBox(&app, mainWindow, FF_N_("Damaged Settings"), damaged);

  mainWindow->openStartBook(database);

  app.run();
  // No PIN of the run outlives the event loop.
  gui->clearPinCache();

  const bool restart = app.getRestartRequested();
  app.fini();
  rv = app.saveSettings();
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error saving settings: %d", rv);
  ZV_Gui_Unextend(gui->getCInterface());
  rv = ZV_Banking_Fini(banking);
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error deinitializing Zentavo (%d)", rv);
  app.setBanking(nullptr);
  ZV_Banking_free(banking);
  VELK_Gui_SetGui(nullptr);
  gui->setPasswordStore(nullptr);
  VELK_PasswordStore_free(passwordStore);
  delete gui;
  STV_Fini();
  return restart ? kExitRestart : 0;
}
