// Engine start and stop: logging, the user data folder, the settings store, the installed
// data folders and the text domain.
#include "engine/be_engine.h"

#include <brindor_version.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <velkano/buffer.h>
#include <velkano/configmgr.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>
#include <velkano/i18n.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/private_path.h>
#include <velkano/stringlist.h>

#include "engine/be_engine_p.h"
#include "print/br_print_table_descr.h"

namespace {

// Serves as text domain and as the path manager's key; defining, reading and removing the paths
// must all use the same name.
constexpr const char *kLibName = "brindor";
constexpr const char *kHomeSubFolder = "/.brindor";

// Null before the first successful BE_Init, after a failed one and after BE_Fini; the getters
// below then return NULL.
std::unique_ptr<BeEngineState> g_state;
// States replaced by a later BE_Init: what callers got from them stays valid until BE_Fini.
std::vector<std::unique_ptr<BeEngineState>> g_retiredStates;

// The move leaves g_state null. The state object itself stays at its address, so pointers handed
// out earlier still hold.
void retireState() {
  if (g_state) g_retiredStates.push_back(std::move(g_state));
}

// An unset, empty or unknown level name gives Notice.
int levelFromEnvironment() {
  const char *name = std::getenv("BE_LOGLEVEL");
  if (name == NULL || *name == 0) return VELK_LoggerLevel_Notice;
  int level = VELK_Logger_Name2Level(name);
  return level < 0 ? VELK_LoggerLevel_Notice : level;
}

// The folder to use: the argument, else $BRINDOR_HOME, else ~/.brindor. The home folder is
// looked up only when it is needed, so a configured folder works without one.
int chooseFolder(const char *dataFolder, std::string &folder) {
  // Only NULL counts as not given: an empty argument is used as it stands, while an empty
  // BRINDOR_HOME falls through to the home folder.
  if (dataFolder != NULL) {
    folder = dataFolder;
    return 0;
  }
  const char *env = std::getenv("BRINDOR_HOME");
  if (env != NULL && *env != 0) {
    folder = env;
    return 0;
  }
  char home[256];
  if (VELK_Directory_GetHomeDirectory(home, sizeof(home)) < 0) {
    VELK_LOG_ERROR(NULL, "Could not determine home directory, aborting.");
    return VELK_ERROR_INTERNAL;
  }
  folder = std::string(home) + kHomeSubFolder;
  return 0;
}

// The steps build on each other: choose the folder, create it, check who may change it, make its
// path absolute, open the settings store in it. out is set only at the end, so a failure leaves
// the caller's pointer as it was.
int buildState(const char *dataFolder, std::unique_ptr<BeEngineState> &out) {
  auto state = std::make_unique<BeEngineState>();
  std::string folder;
  if (chooseFolder(dataFolder, folder) < 0) return VELK_ERROR_INTERNAL;
  // Missing folders are created owner-only (0700): they hold settings, passwords and logs.
  if (VELK_Directory_GetPath(folder.c_str(), VELK_PATH_FLAGS_CREATE) < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to acces/create folder [%s]. ", folder.c_str());
    VELK_Error_SetReasonf(
        "The data folder %s cannot be made or opened. Make sure your home folder can be "
        "written, or name a folder of your own in BRINDOR_HOME.",
        folder.c_str());
    return VELK_ERROR_INTERNAL;
  }
  // It holds the programs "View PDF" and "Email PDF" run and the update's server and key:
  // an own folder is made owner-only, one of another user or open to others is refused.
  if (VELK_PrivatePath_Check(folder.c_str(), 1) < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "The data folder [%s] is not used: other users may change it", folder.c_str());
    char why[512];
    // The check's own reason is taken out first, because it becomes part of the longer reason set
    // next.
    if (!VELK_Error_TakeReason(why, sizeof(why))) snprintf(why, sizeof(why), "It cannot be checked.");
    VELK_Error_SetReasonf(
        "The data folder %s holds your settings and passwords, so only you may own and change "
        "it. %s Start the program as that folder's owner, or name a folder of your own in "
        "BRINDOR_HOME.",
        folder.c_str(), why);
    return VELK_ERROR_INVALID;
  }
  // An absolute path keeps its meaning when the program later changes its working directory.
  velk::BufferPtr absolute(VELK_Buffer_new(NULL, 256, 0, 0));
  if (VELK_Directory_GetAbsoluteFolderPath(folder.c_str(), absolute.get()) < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to get the absolute folder for [%s]. ", folder.c_str());
    return VELK_ERROR_INTERNAL;
  }
  state->userDataFolder.assign(VELK_Buffer_GetStart(absolute.get()), VELK_Buffer_GetUsedBytes(absolute.get()));
  std::string url = "dir://" + state->userDataFolder + "/settings";
  state->configMgr = VELK_ConfigMgr_Factory(url.c_str());
  if (state->configMgr == NULL) {
    VELK_LOG_ERROR(NULL, "Could not create ConfigMgr[%s]. Maybe the velkano plugins are not installed?", url.c_str());
    return VELK_ERROR_INTERNAL;
  }
  out = std::move(state);
  return 0;
}

// Each path name is defined before a folder is added to it. The folders are relative to the
// installation prefix, so an installation may sit anywhere.
void registerInstalledPaths() {
  VELK_PathManager_DefinePath(kLibName, "localedir");
  VELK_PathManager_AddRelPath(kLibName, kLibName, "localedir", "share/locale", VELK_PATHMANAGER_RELMODE_PREFIX);
  VELK_PathManager_DefinePath(kLibName, "datadir");
  VELK_PathManager_AddRelPath(kLibName, kLibName, "datadir", "share/brindor", VELK_PATHMANAGER_RELMODE_PREFIX);
}

void bindTextDomain() {
  VELK_STRINGLIST *dirs = VELK_PathManager_GetPaths(kLibName, "localedir");
  if (dirs == NULL) return;
  // Only the first locale folder is bound. A failure here is logged and does not stop BE_Init.
  int rv = VELK_I18N_BindTextDomain_Dir(kLibName, VELK_StringList_FirstString(dirs));
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not bind textdomain (%d)", rv);
  } else {
    rv = VELK_I18N_BindTextDomain_Codeset(kLibName, "UTF-8");
    if (rv < 0) VELK_LOG_ERROR(BE_LOGDOMAIN, "Could not set codeset (%d)", rv);
  }
  VELK_StringList_free(dirs);
}

}  // namespace

// Frees the settings store and the templates the state holds; this needs the utility library, so
// states must go before VELK_Fini.
BeEngineState::~BeEngineState() {
  VELK_ConfigMgr_free(configMgr);
  for (BR_PRINT_TABLEDESCR *t : templates) BR_PrintTableDescr_free(t);
}

BeEngineState *BE_Engine_GetState(void) { return g_state.get(); }

int BE_Init(const char *dataFolder) {
  int rv = VELK_Init();
  if (rv != 0) {
    // The log domain is opened and its level set only further down, so this message cannot rely on
    // either.
    char text[256];
    VELK_Error_ToString(rv, text, sizeof(text));
    VELK_LOG_ALWAYS(VELK_LoggerLevel_Error, BE_LOGDOMAIN, "%s", text);
    return rv;
  }
  // A domain that is already open is kept, as on a second BE_Init; its level is still set anew
  // from the environment.
  if (!VELK_Logger_IsOpen(BE_LOGDOMAIN))
    VELK_Logger_Open(BE_LOGDOMAIN, "brindor", NULL, VELK_LoggerType_Console, VELK_LoggerFacility_User);
  VELK_Logger_SetLevel(BE_LOGDOMAIN, levelFromEnvironment());
  VELK_LOG_INFO(BE_LOGDOMAIN, "Brindor v%s: initialising", BRINDOR_VERSION);

  // Retired before the new state is built: if that fails, the getters return NULL instead of going
  // on with the former folder.
  retireState();
  std::unique_ptr<BeEngineState> state;
  rv = buildState(dataFolder, state);
  if (rv < 0) return rv;
  g_state = std::move(state);

  registerInstalledPaths();
  bindTextDomain();
  return 0;
}

// Takes down in reverse: the states are freed while the logger and the utility library still run.
// Pointers from the getters, those of retired states included, end here.
int BE_Fini(void) {
  VELK_PathManager_UndefinePath(kLibName, "localedir");
  VELK_PathManager_UndefinePath(kLibName, "datadir");
  VELK_PathManager_RemovePaths(kLibName);
  g_state.reset();
  g_retiredStates.clear();
  VELK_Logger_Close(BE_LOGDOMAIN);
  VELK_Fini();
  return 0;
}

// After another BE_Init this gives the new folder, while a pointer fetched earlier still reads the
// former one.
const char *BE_GetUserDataFolder(void) { return g_state ? g_state->userDataFolder.c_str() : NULL; }

VELK_CONFIGMGR *BE_GetConfigManager(void) { return g_state ? g_state->configMgr : NULL; }

VELK_STRINGLIST *BE_GetGlobalDataDirs(void) { return VELK_PathManager_GetPaths(kLibName, "datadir"); }
