/*
 * Gives a FOX application named icons and stored dialog settings. An icon is looked up in a cache
 * first and then as a PNG in the icons subfolder of each registered resource folder; the
 * application owns what it loaded and deletes it at its end. Dialog settings are groups of the
 * configuration manager, read as a whole and written under a lock. Without a configuration
 * manager, reading yields null and writing an error code.
 */
#include <widgora/app.h>

#include <velkano/configmgr.h>
#include <velkano/dbnode.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include <cctype>
#include <cstring>

#include <FXPNGIcon.h>

namespace {

constexpr const char *WIDGORA_LOGDOMAIN = "widgora";
constexpr std::size_t kMaxIconName = 64;

// Icon names come from the program, but a name must never reach outside the icon folders.
bool iconNameOk(const char *name) {
  std::size_t n = std::strlen(name);
  // Refusing a leading dot also rules out "." and "..", and the character list below admits no
  // slash or backslash.
  if (n == 0 || n > kMaxIconName || name[0] == '.') return false;
  for (std::size_t i = 0; i < n; i++) {
    // isalnum is undefined for negative values, which a plain char above 127 may have.
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '!' && c != '.') return false;
  }
  return true;
}

// Returns a new icon that the caller owns, or null if the file can't be opened or its pixels can't
// be read.
FXIcon *loadPng(FXApp *app, const FXString &path) {
  FXFileStream stream;
  if (!stream.open(path, FXStreamLoad)) return nullptr;
  auto *icon = new FXPNGIcon(app, nullptr, 0, IMAGE_KEEP | IMAGE_ALPHAGUESS);
  bool ok = icon->loadPixels(stream);
  stream.close();
  if (!ok) {
    delete icon;
    return nullptr;
  }
  return icon;
}

}  // namespace

FXIMPLEMENT(FXXTrayApp, FXApp, nullptr, 0)

FXXTrayApp::FXXTrayApp(const FXString &appName, const FXString &vendorKey) : FXApp(appName, vendorKey) {}

FXIMPLEMENT(FXXApp, FXXTrayApp, nullptr, 0)

FXXApp::FXXApp(const FXString &appName, const FXString &vendorKey) : FXXTrayApp(appName, vendorKey) {
  // The program registers its resource folders under this path.
  VELK_PathManager_DefinePath(WIDGORA_PM_LIBNAME, WIDGORA_PM_RESSOURCES);
}

FXXApp::~FXXApp() {
  for (auto &entry : icons) delete entry.second;
}

void FXXApp::init(int &argc, char **argv, bool connect) { FXXTrayApp::init(argc, argv, connect); }

void FXXApp::exit(FXint code) { FXXTrayApp::exit(code); }

void FXXApp::fini() {}

FXIcon *FXXApp::getIcon(const char *name) {
  if (!name || !iconNameOk(name)) {
    VELK_LOG_WARN(WIDGORA_LOGDOMAIN, "Invalid icon name");
    return nullptr;
  }
  auto it = icons.find(name);
  if (it != icons.end()) return it->second;
  FXIcon *icon = nullptr;
  velk::StringListPtr folders(VELK_PathManager_GetPaths(WIDGORA_PM_LIBNAME, WIDGORA_PM_RESSOURCES));
  if (folders) {
    // Folders are tried in list order and the first one with a readable file wins.
    for (auto *e = VELK_StringList_FirstEntry(folders.get()); e && !icon; e = VELK_StringListEntry_Next(e)) {
      FXString folder(VELK_StringListEntry_Data(e));
      icon = loadPng(this, folder + "/icons/" + name + ".png");
    }
  }
  if (!icon) {
    VELK_LOG_INFO(WIDGORA_LOGDOMAIN, "Icon \"%s\" not found", name);
    return nullptr;  // not remembered: folders may be registered later
  }
  // Creating the icon needs an open display; before that it is only kept in memory.
  if (getDisplay()) icon->create();
  icons[name] = icon;
  return icon;
}

VELK_CONFIGMGR *FXXApp::getConfigManager() { return configMgr; }

VELK_DB_NODE *FXXApp::getDialogConfig(const char *name) {
  VELK_CONFIGMGR *mgr = getConfigManager();
  if (!mgr || !name || !*name) return nullptr;
  VELK_DB_NODE *group = nullptr;
  if (VELK_ConfigMgr_GetGroup(mgr, WIDGORA_DIALOG_SETTINGS_GROUP, name, &group) < 0) return nullptr;
  // An empty group counts as no settings. It is freed here because the caller gets null and
  // couldn't do it.
  if (group && VELK_DB_Groups_Count(group) == 0 && VELK_DB_Variables_Count(group) == 0) {
    VELK_DB_Group_free(group);
    return nullptr;
  }
  return group;
}

int FXXApp::setDialogConfig(const char *name, VELK_DB_NODE *group) {
  VELK_CONFIGMGR *mgr = getConfigManager();
  if (!mgr) return VELK_ERROR_NOT_AVAILABLE;
  if (!name || !*name || !group) return VELK_ERROR_INVALID;
  int rv = VELK_ConfigMgr_LockGroup(mgr, WIDGORA_DIALOG_SETTINGS_GROUP, name);
  if (rv < 0) return rv;
  rv = VELK_ConfigMgr_SetGroup(mgr, WIDGORA_DIALOG_SETTINGS_GROUP, name, group);
  // The unlock runs even if storing failed, or the group would stay locked. The first error wins:
  // -5 from storing and 0 from unlocking give -5, while 0 and -3 give -3.
  int rv2 = VELK_ConfigMgr_UnlockGroup(mgr, WIDGORA_DIALOG_SETTINGS_GROUP, name);
  return rv < 0 ? rv : rv2;
}
