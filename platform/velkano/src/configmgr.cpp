// Settings store with the "dir://" back end: FOLDER/<group>/<id>.conf holds a tree in the
// configuration-tree text form, FOLDER/<group>/<id>.lck is its lock file. Group and id
// names are encoded into file names that cannot leave the store folder.
#include "dbnode_tree.h"

#include <velkano/configmgr.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/fslock.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/private_path.h>

#include <openssl/rand.h>

#include <velkano/stringlist.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char dirScheme[] = "dir://";
// Longest encoded name; keeps every file name well below the usual 255-byte limit.
const size_t maxEncodedName = 200;

// ASCII letters folded to lower case (names ignore case); every byte outside a-z 0-9 _ -
// becomes "%XX", so neither "/" nor "." can reach the file name.
bool encodeName(const char *name, std::string &encoded) {
  static const char hex[] = "0123456789ABCDEF";
  if (!name || !*name) return false;
  encoded.clear();
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) {
    unsigned char c = (*p >= 'A' && *p <= 'Z') ? *p - 'A' + 'a' : *p;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      encoded += char(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 0xf];
    }
  }
  return encoded.size() <= maxEncodedName;
}

// The name encodeName made name of; false for a malformed one.
bool decodeName(const std::string &encoded, std::string &name) {
  name.clear();
  for (size_t i = 0; i < encoded.size(); i++) {
    if (encoded[i] != '%') {
      name += encoded[i];
      continue;
    }
    if (i + 2 >= encoded.size() || !isxdigit((unsigned char)encoded[i + 1]) ||
        !isxdigit((unsigned char)encoded[i + 2]))
      return false;
    name += char(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return !name.empty();
}

// Freeing a lock releases it.
using HeldLock = velk::FSLockPtr;

}  // namespace

struct VELK_CONFIGMGR {
  std::string folder;
  std::map<std::string, HeldLock> locks;  // by entry path

  // Folder of a group, "" for a bad group name.
  std::string groupFolder(const char *group) const {
    std::string encoded;
    if (!encodeName(group, encoded)) return {};
    return folder + "/" + encoded;
  }

  // Path of a group's id file without extension, "" for bad names.
  std::string entryBase(const char *group, const char *id) const {
    std::string folderPath = groupFolder(group);
    std::string encodedId;
    if (folderPath.empty() || !encodeName(id, encodedId)) return {};
    return folderPath + "/" + encodedId;
  }
};

namespace {

int makeFolder(const std::string &path) {
  int rv = VELK_Directory_GetPath(path.c_str(), VELK_PATH_FLAGS_CREATE);
  if (rv < 0) VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not create folder [%s] (%d)", path.c_str(), rv);
  return rv;
}

// The settings folder, the group's folder and the file are the user's and closed to
// others (own folders are made owner-only); what is missing is not checked further.
int checkPrivate(const std::string &settings, const std::string &groupFolder, const std::string &file) {
  for (const std::string *path : {&settings, &groupFolder, &file}) {
    int rv = VELK_PrivatePath_Check(path->c_str(), path != &file);
    if (rv == VELK_ERROR_NOT_FOUND) return 0;
    if (rv < 0) return rv;
  }
  return 0;
}

}  // namespace

VELK_CONFIGMGR *VELK_ConfigMgr_Factory(const char *url) {
  if (!url || strncmp(url, dirScheme, sizeof dirScheme - 1) != 0) return nullptr;
  std::string folder(url + sizeof dirScheme - 1);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return nullptr;
  auto mgr = std::make_unique<VELK_CONFIGMGR>();
  mgr->folder = folder;
  return mgr.release();
}

void VELK_ConfigMgr_free(VELK_CONFIGMGR *mgr) { delete mgr; }

int VELK_ConfigMgr_GetGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id,
                            VELK_DB_NODE **out) {
  VELK_ASSERT(mgr);
  VELK_ASSERT(out);
  *out = nullptr;
  const std::string base = mgr->entryBase(group, id);
  if (base.empty()) return VELK_ERROR_INVALID;
  int rv = checkPrivate(mgr->folder, mgr->groupFolder(group), base + ".conf");
  if (rv < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Settings [%s/%s] are not read: other users may change them", group, id);
    return rv;
  }
  std::string content;
  int systemError = 0;
  rv = velk_db::readWholeFile((base + ".conf").c_str(), content, systemError);
  if (rv == VELK_ERROR_NOT_FOUND) {
    content.clear();  // never written: an empty group
  } else if (rv < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not read settings [%s/%s]: %s", group, id,
                   strerror(systemError));
    return rv;
  }
  velk_db::NodePtr node = velk_db::newNode(velk_db::NodeKind::Group, id);
  rv = velk_db::readText(node.get(), content, VELK_DB_FLAGS_DEFAULT, (base + ".conf").c_str());
  if (rv == VELK_ERROR_BAD_DATA) {
    const std::string damaged = base + ".conf.damaged";
    if (rename((base + ".conf").c_str(), damaged.c_str()) == 0)
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Damaged settings [%s/%s] kept as [%s]", group, id, damaged.c_str());
    else
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Damaged settings [%s/%s] could not be kept aside: %s", group, id,
                     strerror(errno));
  }
  if (rv < 0) return rv;
  *out = node.release();
  return 0;
}

int VELK_ConfigMgr_SetGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id,
                            VELK_DB_NODE *node) {
  VELK_ASSERT(mgr);
  VELK_ASSERT(node);
  const std::string base = mgr->entryBase(group, id);
  if (base.empty()) return VELK_ERROR_INVALID;
  std::string text;
  int rv = velk_db::writeText(node, VELK_DB_FLAGS_DEFAULT, text);
  if (rv < 0) return rv;
  rv = makeFolder(mgr->groupFolder(group));
  if (rv < 0) return rv;
  return velk_db::writeFileAtomically(base + ".conf", text);
}

int VELK_ConfigMgr_LockGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id) {
  VELK_ASSERT(mgr);
  const std::string base = mgr->entryBase(group, id);
  if (base.empty()) return VELK_ERROR_INVALID;
  if (mgr->locks.count(base)) return VELK_ERROR_FOUND;
  int rv = makeFolder(mgr->groupFolder(group));
  if (rv < 0) return rv;
  // The lock file "<entry>.lck" sits beside the data and stays when the lock is released.
  HeldLock lock(VELK_FSLock_new(base.c_str(), VELK_FSLOCK_TYPE_FILE));
  if (!lock) return VELK_ERROR_INVALID;
  rv = VELK_FSLock_Lock(lock.get(), VELK_CONFIGMGR_LOCK_TIMEOUT);
  if (rv < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not lock settings [%s/%s] (%d)", group, id, rv);
    return rv;
  }
  mgr->locks.emplace(base, std::move(lock));
  return 0;
}

int VELK_ConfigMgr_UnlockGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id) {
  VELK_ASSERT(mgr);
  const std::string base = mgr->entryBase(group, id);
  if (base.empty()) return VELK_ERROR_INVALID;
  return mgr->locks.erase(base) ? 0 : VELK_ERROR_NOT_FOUND;
}

int VELK_ConfigMgr_GetUniqueId(VELK_CONFIGMGR *mgr, const char *group, char *buffer,
                               uint32_t size) {
  VELK_ASSERT(mgr);
  const size_t idLength = 32;  // 16 random bytes in hex
  if (!buffer || size < idLength + 1) return VELK_ERROR_INVALID;
  const std::string folderPath = mgr->groupFolder(group);
  if (folderPath.empty()) return VELK_ERROR_INVALID;
  int rv = makeFolder(folderPath);
  if (rv < 0) return rv;
  static const char hex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 16; ++attempt) {
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1) return VELK_ERROR_INTERNAL;
    std::string id;
    for (unsigned char c : random) {
      id += hex[c >> 4];
      id += hex[c & 0xf];
    }
    // Reserve the id by creating its (empty) file exclusively; an empty file reads as an
    // empty group.
    const std::string path = folderPath + "/" + id + ".conf";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not create [%s]: %s", path.c_str(), strerror(errno));
      return VELK_ERROR_IO;
    }
    ::close(fd);
    memcpy(buffer, id.c_str(), id.size() + 1);
    return 0;
  }
  return VELK_ERROR_INTERNAL;
}

int VELK_ConfigMgr_ListIds(VELK_CONFIGMGR *mgr, const char *group, VELK_STRINGLIST *ids) {
  VELK_ASSERT(mgr);
  if (!ids) return VELK_ERROR_INVALID;
  const std::string folderPath = mgr->groupFolder(group);
  if (folderPath.empty()) return VELK_ERROR_INVALID;
  velk::DirPtr dir(opendir(folderPath.c_str()));
  if (!dir) {
    if (errno == ENOENT) return 0;
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not list [%s]: %s", folderPath.c_str(), strerror(errno));
    return VELK_ERROR_IO;
  }
  struct Entry {
    struct timespec written;
    std::string id;
  };
  std::vector<Entry> entries;
  const std::string suffix = ".conf";
  while (const dirent *e = readdir(dir.get())) {
    const std::string file = e->d_name;
    if (file.size() <= suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::string id;
    if (!decodeName(file.substr(0, file.size() - suffix.size()), id)) continue;  // not one of ours
    struct stat st {};
    if (lstat((folderPath + "/" + file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    entries.push_back({st.st_mtim, id});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
    if (a.written.tv_sec != b.written.tv_sec) return a.written.tv_sec < b.written.tv_sec;
    if (a.written.tv_nsec != b.written.tv_nsec) return a.written.tv_nsec < b.written.tv_nsec;
    return a.id < b.id;
  });
  for (const Entry &e : entries) VELK_StringList_AppendString(ids, e.id.c_str(), 0, 0);
  return 0;
}

int VELK_ConfigMgr_DeleteGroup(VELK_CONFIGMGR *mgr, const char *group, const char *id) {
  VELK_ASSERT(mgr);
  const std::string base = mgr->entryBase(group, id);
  if (base.empty()) return VELK_ERROR_INVALID;
  if (mgr->locks.count(base)) return VELK_ERROR_FOUND;
  const std::string file = base + ".conf";
  struct stat st {};
  if (lstat(file.c_str(), &st) != 0) return VELK_ERROR_NOT_FOUND;
  int rv = VELK_ConfigMgr_LockGroup(mgr, group, id);
  if (rv < 0) return rv;
  rv = 0;
  if (unlink(file.c_str()) != 0) {
    rv = errno == ENOENT ? VELK_ERROR_NOT_FOUND : VELK_ERROR_IO;
    if (rv == VELK_ERROR_IO)
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Could not remove [%s]: %s", file.c_str(), strerror(errno));
  }
  // The lock file goes while the lock is held: a later locker starts on a fresh one.
  unlink((base + ".lck").c_str());
  VELK_ConfigMgr_UnlockGroup(mgr, group, id);
  return rv;
}
