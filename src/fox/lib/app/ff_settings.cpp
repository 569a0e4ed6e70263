/*
 * Wraps the settings store so that failures are logged here and come back as codes or a null
 * holder. A write takes the group's lock, replaces the group and releases the lock; adding an
 * entry first obtains a fresh id and then goes the same way. Notes about damaged groups gather in
 * one string shared by the whole process until they are taken. The last function tests the data
 * folder directly on the file system, without the store.
 */
#include <app/ff_settings.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <app/ff_tr.h>

#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include <app/ff_tr.h>

namespace {

// The notes of damaged groups not yet told to the user.
FXString &damagedSettingsNote() {
  // Made at first use and shared by the functions that note and take; there is no lock around it.
  static FXString note;
  return note;
}

}  // namespace

velk::DbNodePtr FF_ReadSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id) {
  if (mgr == nullptr) return velk::DbNodePtr();
  VELK_DB_NODE *raw = nullptr;
  const int rv = VELK_ConfigMgr_GetGroup(mgr, group, id, &raw);
  // The holder takes raw before the code is checked, so a node handed out by a failing call is
  // freed too.
  velk::DbNodePtr node(raw);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error getting configuration group %s/%s (%d)", group, id, rv);
    // Of the failures, just damaged data is put into words for the user; the others are logged and
    // give null alone.
    if (rv == VELK_ERROR_BAD_DATA)
      FF_NoteDamagedSettings(
          FXStringFormat(FF_Tr("The settings \"%s/%s\" were damaged and are replaced by defaults; the damaged file "
                               "is kept beside, its name ending in \".damaged\"."),
                         group, id));
    return velk::DbNodePtr();
  }
  return node;
}

void FF_NoteDamagedSettings(const FXString &sentence) { damagedSettingsNote().append(sentence + "\n"); }

FXString FF_TakeDamagedSettingsNote() {
  // Copied before clearing, as both work on the same string; trimEnd then removes the line feed
  // after the last sentence.
  FXString note = damagedSettingsNote();
  damagedSettingsNote().clear();
  return note.trimEnd();
}

int FF_LockSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id) {
  if (mgr == nullptr) return VELK_ERROR_NOT_AVAILABLE;
  const int rv = VELK_ConfigMgr_LockGroup(mgr, group, id);
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to lock configuration group %s/%s (%d)", group, id, rv);
  return rv;
}

int FF_UnlockSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id) {
  if (mgr == nullptr) return VELK_ERROR_NOT_AVAILABLE;
  const int rv = VELK_ConfigMgr_UnlockGroup(mgr, group, id);
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to unlock configuration group %s/%s (%d)", group, id, rv);
  return rv;
}

int FF_ReplaceSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id, VELK_DB_NODE *node) {
  if (mgr == nullptr) return VELK_ERROR_NOT_AVAILABLE;
  const int rv = VELK_ConfigMgr_SetGroup(mgr, group, id, node);
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error setting configuration group %s/%s (%d)", group, id, rv);
  return rv;
}

int FF_WriteSettings(VELK_CONFIGMGR *mgr, const char *group, const char *id, VELK_DB_NODE *node) {
  int rv = FF_LockSettings(mgr, group, id);
  // Without the lock nothing is replaced, and there is nothing to unlock.
  if (rv < 0) return rv;
  rv = FF_ReplaceSettings(mgr, group, id, node);
  // Unlocking is tried after a failed replacement as well. Its error is returned only if the
  // replacement succeeded; otherwise the first error stays, as it names the real cause.
  if (int unlocked = FF_UnlockSettings(mgr, group, id); unlocked < 0 && rv >= 0) rv = unlocked;
  return rv;
}

int FF_AddSettings(VELK_CONFIGMGR *mgr, const char *group, VELK_DB_NODE *node, std::string *idOut) {
  if (mgr == nullptr) return VELK_ERROR_NOT_AVAILABLE;
  char id[256];
  const int rv = VELK_ConfigMgr_GetUniqueId(mgr, group, id, sizeof(id));
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error getting a unique id in configuration group %s (%d)", group, rv);
    return rv;
  }
  // Set before the write, so idOut holds the id even when the write then fails; the return code
  // decides whether the entry exists.
  if (idOut) *idOut = id;
  return FF_WriteSettings(mgr, group, id, node);
}

int FF_KeepNewestSettings(VELK_CONFIGMGR *mgr, const char *group, unsigned int keep) {
  if (mgr == nullptr) return VELK_ERROR_NOT_AVAILABLE;
  velk::StringListPtr ids(VELK_StringList_new());
  int rv = VELK_ConfigMgr_ListIds(mgr, group, ids.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error listing configuration group %s (%d)", group, rv);
    return rv;
  }
  // The comparison guards an unsigned subtraction: 3 entries with keep 10 would wrap to a huge
  // surplus instead of 0. With 12 entries and keep 10, two are removed.
  unsigned int surplus = VELK_StringList_Count(ids.get()) > keep ? VELK_StringList_Count(ids.get()) - keep : 0;
  // Removes from the front of the list, so it relies on the store listing the least recently
  // written ids first.
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(ids.get()); e && surplus > 0;
       e = VELK_StringListEntry_Next(e), surplus--) {
    rv = VELK_ConfigMgr_DeleteGroup(mgr, group, VELK_StringListEntry_Data(e));
    if (rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error removing %s from configuration group %s (%d)", VELK_StringListEntry_Data(e),
                     group, rv);
      return rv;
    }
  }
  return 0;
}

FXString FF_SettingsNotWrittenText(int code) {
  return FXStringFormat(FF_Tr("Your settings could not be written (error %d): the disk may be full or the settings "
                              "folder cannot be written.\nWhat you changed in them is lost when Brindor quits."),
                        code);
}

FXString FF_SettingsFolderProblem(const char *folder) {
  const FXString after =
      FF_Tr("Brindor runs with its defaults; what you change in its settings is lost when it quits.");
  // This text is used as a format later, with the folder and the system's reason for its two %s.
  // The sentence in after is part of it, so neither it nor its translations may contain a stray
  // percent sign.
  const FXString what =
      FXString(FF_Tr("Your settings cannot be kept: the folder \"%s\" cannot be written (%s).")) + "\n" + after;
  if (folder == nullptr || *folder == 0)
    return FXString(FF_Tr("Your settings cannot be kept: there is no folder for your data.")) + "\n" + after;
  // The folder and its parents are made as the settings store makes them.
  std::string path(folder);
  // Starts at 1 to pass over a leading slash. For "/home/u/data" the parts are "/home", "/home/u"
  // and, once no slash is left, the whole path.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // A part that already exists is fine; new folders are open to their owner alone.
    if (::mkdir(part.c_str(), 0700) < 0 && errno != EEXIST) return FXStringFormat(what.text(), folder, strerror(errno));
    if (slash == std::string::npos) break;
  }
  // mkstemp writes the chosen name over the six X in place, so probe needs its own writable buffer
  // and afterwards names the file to unlink.
  std::string probe = path + "/.brindor-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return FXStringFormat(what.text(), folder, strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
  // The store locks each entry by a plain file "<entry>.lck" beside it and never follows a
  // link there: an entry whose lock is a link or a folder cannot be written.
  std::error_code error;
  // With an error code given, a missing settings folder yields an empty range and not an
  // exception, so a new data folder passes.
  for (const auto &group : std::filesystem::directory_iterator(path + "/settings", error)) {
    std::error_code inner;
    if (!group.is_directory(inner)) continue;
    for (const auto &entry : std::filesystem::directory_iterator(group.path(), inner)) {
      if (entry.path().extension() != ".lck") continue;
      std::error_code kind;
      // symlink_status looks at the entry itself; status would follow a link and report a regular
      // file for its target.
      if (entry.symlink_status(kind).type() == std::filesystem::file_type::regular) continue;
      return FXString(FXStringFormat(FF_Tr("Your settings cannot be kept: the lock file \"%s\" is a link or a "
                                           "folder, not a file Brindor made. Remove it; another program or user may "
                                           "have put it there."),
                                     entry.path().c_str())) +
             "\n" + after;
    }
  }
  return FXString();
}
