/*
 * Tests the settings store, which keeps each group in a folder and each id in a ".conf" file, with
 * a ".lck" file beside it once it has been locked. The tests work in a temporary folder, mostly
 * through openStore() and load(), and look at the resulting files with treeOf() and modeOf(). They
 * cover reading and writing, names that must not lead out of the store, locks within one handle
 * and between processes, damaged files, access rights, and listing and deleting ids. Callers
 * normally lock a group, write it and unlock it, though a write without a lock is accepted too.
 */
#include <gtest/gtest.h>
#include <testsupport.h>
#include <velkano/configmgr.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/fslock.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <velkano/holders.h>
#include <velkano/stringlist.h>

namespace {

// The holder is empty when the factory refuses the address, and it frees the manager, with any
// locks still held, when it goes out of scope.
velk::ConfigMgrPtr openStore(const std::string &folder) {
  return velk::ConfigMgrPtr(VELK_ConfigMgr_Factory(("dir://" + folder).c_str()));
}

// A failed read is recorded but does not stop the test; the result is then whatever the call left
// in node, normally null. Tests that go on to use the node check it first. The caller owns the
// result.
velk::DbNodePtr load(VELK_CONFIGMGR *mgr, const char *group, const char *id) {
  VELK_DB_NODE *node = nullptr;
  EXPECT_EQ(0, VELK_ConfigMgr_GetGroup(mgr, group, id, &node));
  return velk::DbNodePtr(node);
}

// Every file and folder below root, as paths relative to it.
void listTree(const std::string &root, const std::string &rel, std::vector<std::string> &out) {
  velk::DirPtr dir(opendir((root + rel).c_str()));
  // Entries are not sorted into files and folders beforehand: opening a plain file as a folder
  // fails, and the recursion ends here.
  if (!dir) return;
  while (dirent *e = readdir(dir.get())) {
    std::string name = e->d_name;
    // Following these two would make the recursion run in circles.
    if (name == "." || name == "..") continue;
    out.push_back(rel + "/" + name);
    listTree(root, rel + "/" + name, out);
  }
}

// The order is that of the file system, so a test that compares several entries of one folder has
// to sort them. A missing root gives an empty list, which the tests use to show that nothing was
// created.
std::vector<std::string> treeOf(const std::string &root) {
  std::vector<std::string> entries;
  listTree(root, "", entries);
  return entries;
}

// Keeps the nine permission bits and drops the file type. If the path is missing, the failure is
// recorded and 0 comes back.
mode_t modeOf(const std::string &path) {
  struct stat st {};
  EXPECT_EQ(0, stat(path.c_str(), &st)) << path;
  return st.st_mode & 0777;
}

TEST(ConfigMgr, FactoryServesOnlyDirUrls) {
  testsupport::TempDir dir;
  EXPECT_NE(nullptr, openStore(dir.file("settings")));
  for (const char *url : {"file:///tmp/x", "dir://", "/tmp/x", "DIR:/x", ""})
    EXPECT_EQ(nullptr, velk::ConfigMgrPtr(VELK_ConfigMgr_Factory(url))) << url;
  EXPECT_EQ(nullptr, velk::ConfigMgrPtr(VELK_ConfigMgr_Factory(nullptr)));
  // Nothing is created before the first write.
  EXPECT_TRUE(treeOf(dir.path()).empty());
}

TEST(ConfigMgr, UnwrittenIdGivesAnEmptyGroup) {
  testsupport::TempDir dir;
  velk::ConfigMgrPtr mgr = openStore(dir.file("settings"));
  velk::DbNodePtr node = load(mgr.get(), "modules", "main");
  ASSERT_NE(nullptr, node);
  // Neither count can be negative, so a sum of 0 means there are no subgroups and no variables.
  EXPECT_EQ(0, VELK_DB_Groups_Count(node.get()) + VELK_DB_Variables_Count(node.get()));
  EXPECT_TRUE(treeOf(dir.path()).empty());
}

TEST(ConfigMgr, StoredGroupsReadBackAsPrivateCopies) {
  testsupport::TempDir dir;
  const std::string store = dir.file("settings");
  velk::ConfigMgrPtr mgr = openStore(store);
  velk::DbNodePtr node(VELK_DB_Group_new("main"));
  // The quotes and the line break need escaping in the stored file, and the read below has to give
  // them back unchanged.
  ASSERT_EQ(0, VELK_DB_SetCharValue(node.get(), 0, "recentFiles", "/a \"b\"\n"));
  ASSERT_EQ(0, VELK_DB_SetIntValue(node.get(), 0, "window/width", 800));
  ASSERT_EQ(0, VELK_ConfigMgr_LockGroup(mgr.get(), "main", "main"));
  ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr.get(), "main", "main", node.get()));
  ASSERT_EQ(0, VELK_ConfigMgr_UnlockGroup(mgr.get(), "main", "main"));

  // velk::DbNodePtr and id names ignore case; another handle sees the data.
  velk::ConfigMgrPtr other = openStore(store);
  velk::DbNodePtr back = load(other.get(), "MAIN", "Main");
  ASSERT_NE(nullptr, back);
  EXPECT_STREQ("/a \"b\"\n", VELK_DB_GetCharValue(back.get(), "recentFiles", 0, nullptr));
  EXPECT_EQ(800, VELK_DB_GetIntValue(back.get(), "window/width", 0, 0));
  // The copy belongs to the caller: changing it changes nothing stored.
  ASSERT_EQ(0, VELK_DB_SetIntValue(back.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "window/width", 1));
  // The temporary holder lives until the whole statement ends, so the number is read before the
  // node is freed.
  EXPECT_EQ(800, VELK_DB_GetIntValue(load(mgr.get(), "main", "main").get(), "window/width", 0, 0));

  EXPECT_EQ(0700u, modeOf(store));
  EXPECT_EQ(0700u, modeOf(store + "/main"));
  EXPECT_EQ(0600u, modeOf(store + "/main/main.conf"));
  // The lock file stays after unlocking, and like the settings file it is open to its owner alone.
  EXPECT_EQ(0600u, modeOf(store + "/main/main.lck"));
}

// Writes the same id five times. The folder may then hold the settings file and nothing else, with
// the value of the last round, 4. No lock is taken here, so there is no lock file either.
TEST(ConfigMgr, ReplacingLeavesNoTemporaryFiles) {
  testsupport::TempDir dir;
  velk::ConfigMgrPtr mgr = openStore(dir.path());
  velk::DbNodePtr node(VELK_DB_Group_new("x"));
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(0, VELK_DB_SetIntValue(node.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "round", i));
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr.get(), "accounts", "main", node.get()));
  }
  EXPECT_EQ(std::vector<std::string>({"/accounts", "/accounts/main.conf"}), treeOf(dir.path()));
  EXPECT_EQ(4, VELK_DB_GetIntValue(load(mgr.get(), "accounts", "main").get(), "round", 0, -1));
}

// Uses path parts, separators, the store's own suffix and an escape sequence as both group and id.
// They have to work as ordinary names and still stay inside the store folder.
TEST(ConfigMgr, NamesCannotLeaveTheStoreFolder) {
  testsupport::TempDir dir;
  const std::string store = dir.file("store");
  velk::ConfigMgrPtr mgr = openStore(store);
  velk::DbNodePtr node(VELK_DB_Group_new("x"));
  // "%2E%2E" looks like an encoded form of "..", so the pair also checks that the two names do not
  // end up in the same place.
  const char *hostile[] = {"..",     ".",       "../../escape", "a/b",
                           "/abs",   "x.conf",  "%2E%2E",       "\xc3\xa4 \n"};
  for (const char *name : hostile) {
    ASSERT_EQ(0, VELK_DB_SetCharValue(node.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "name", name));
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr.get(), name, name, node.get())) << name;
    ASSERT_EQ(0, VELK_ConfigMgr_LockGroup(mgr.get(), name, name)) << name;
    ASSERT_EQ(0, VELK_ConfigMgr_UnlockGroup(mgr.get(), name, name)) << name;
  }
  // Each entry holds its own name. If two names shared a file, the later write would show up under
  // the earlier one.
  for (const char *name : hostile)
    EXPECT_STREQ(name, VELK_DB_GetCharValue(load(mgr.get(), name, name).get(), "name", 0, ""));
  // Everything lies in the store folder, one folder per group, no name with "." but ours.
  for (const std::string &entry : treeOf(dir.path())) {
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    ASSERT_EQ(0u, entry.rfind("/store", 0)) << entry;
    // Three slashes are the deepest allowed form: store, group folder, file.
    EXPECT_LE(std::count(entry.begin(), entry.end(), '/'), 3) << entry;
  }
  // Eight names give a folder, a settings file and a lock file each, and the store folder adds
  // one, so 25 entries are expected.
  EXPECT_EQ(std::size(hostile) * 3 + 1, treeOf(dir.path()).size());

  VELK_DB_NODE *out = nullptr;
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_ConfigMgr_GetGroup(mgr.get(), "", "id", &out));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_ConfigMgr_SetGroup(mgr.get(), "g", nullptr, node.get()));
  // 300 characters are more than the 255 bytes that common Linux file systems allow for a file
  // name.
  const std::string tooLong(300, 'a');
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_ConfigMgr_LockGroup(mgr.get(), tooLong.c_str(), "x"));
}

// A second lock on the same id through the same handle is refused at once with an error, as
// waiting for itself could never end. Case does not matter, so "G" and "ID" mean the lock already
// held, while another id in the group can be locked beside it.
TEST(ConfigMgr, LockRulesWithinOneHandle) {
  testsupport::TempDir dir;
  velk::ConfigMgrPtr mgr = openStore(dir.path());
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_ConfigMgr_UnlockGroup(mgr.get(), "g", "id"));
  ASSERT_EQ(0, VELK_ConfigMgr_LockGroup(mgr.get(), "g", "id"));
  EXPECT_EQ(VELK_ERROR_FOUND, VELK_ConfigMgr_LockGroup(mgr.get(), "G", "ID"));
  EXPECT_EQ(0, VELK_ConfigMgr_LockGroup(mgr.get(), "g", "other"));
  EXPECT_EQ(0, VELK_ConfigMgr_UnlockGroup(mgr.get(), "g", "id"));
  EXPECT_EQ(0, VELK_ConfigMgr_LockGroup(mgr.get(), "g", "id"));
  // Freeing the handle with locks held releases them (checked by leak and fd hygiene).
}

// Parent and child take turns over two pipes, so the order of events does not depend on timing:
// the child reports on "locked" that it has the lock and waits on "go" until the parent has seen
// its own attempt refused.
TEST(ConfigMgr, LockHoldsAgainstAnotherProcess) {
  testsupport::TempDir dir;
  const std::string marker = dir.file("child-released");
  int locked[2], go[2];
  ASSERT_EQ(0, pipe(locked));
  ASSERT_EQ(0, pipe(go));
  pid_t pid = fork();
  ASSERT_NE(-1, pid);
  if (pid == 0) {
    // Child: take the lock, tell the parent, wait for its go (sent once the parent has been
    // refused the lock), then leave a marker and release.
    close(locked[0]);
    // Without closing its copy of the write end, the child would never see the end of the pipe if
    // the parent gave up, and it would wait forever.
    close(go[1]);
    VELK_CONFIGMGR *mgr = VELK_ConfigMgr_Factory(("dir://" + dir.path()).c_str());
    char c = VELK_ConfigMgr_LockGroup(mgr, "main", "main") == 0 ? 'L' : 'E';
    // _exit leaves without running the test framework's cleanup a second time in the child. The
    // codes tell the failures apart: 2 for the lock or the report, 3 for a missing go, 4 for the
    // unlock.
    if (write(locked[1], &c, 1) != 1 || c != 'L') _exit(2);
    if (read(go[0], &c, 1) != 1) _exit(3);
    // Written while the lock is still held, so whoever gets the lock next must find the marker.
    testsupport::writeFile(marker, "released");
    int rv = VELK_ConfigMgr_UnlockGroup(mgr, "main", "main");
    VELK_ConfigMgr_free(mgr);
    _exit(rv == 0 ? 0 : 4);
  }
  // With the parent's copy closed, a child that dies early ends the pipe. The read below then
  // returns 0 and the test fails instead of hanging.
  close(locked[1]);
  close(go[0]);
  char c = 0;
  ASSERT_EQ(1, read(locked[0], &c, 1));
  ASSERT_EQ('L', c);
  velk::ConfigMgrPtr mgr = openStore(dir.path());
  // The child's lock holds against this process: one try at the group's lock file is refused.
  velk::FSLockPtr probe(VELK_FSLock_new((dir.path() + "/main/main").c_str(), VELK_FSLOCK_TYPE_FILE));
  ASSERT_EQ(VELK_ERROR_NOT_AVAILABLE, VELK_FSLock_Lock(probe.get(), 0));
  // Sent after the refusal has been seen. If the child were let go earlier, it might release the
  // lock before the probe and the refusal could not be shown.
  ASSERT_EQ(1, write(go[1], "g", 1));
  // Waits until the child has released; the marker proves it did not get in earlier.
  ASSERT_EQ(0, VELK_ConfigMgr_LockGroup(mgr.get(), "main", "main"));
  EXPECT_EQ("released", testsupport::readFile(marker));
  EXPECT_EQ(0, VELK_ConfigMgr_UnlockGroup(mgr.get(), "main", "main"));
  int status = -1;
  // Collects the child, so that no dead process stays behind, and fetches the exit code that is
  // checked next.
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(locked[0]);
  close(go[1]);
}

TEST(ConfigMgr, UniqueIdsDifferAndAreReserved) {
  testsupport::TempDir dir;
  velk::ConfigMgrPtr mgr = openStore(dir.path());
  std::set<std::string> ids;
  for (int i = 0; i < 20; ++i) {
    char buf[256] = {};
    ASSERT_EQ(0, VELK_ConfigMgr_GetUniqueId(mgr.get(), "bankingctx", buf, sizeof buf));
    EXPECT_FALSE(std::string(buf).empty());
    // Inserting reports false for an id that is already in the set, so a repeated id fails here.
    EXPECT_TRUE(ids.insert(buf).second) << buf;
    // A fresh id reads as an empty group.
    velk::DbNodePtr node = load(mgr.get(), "bankingctx", buf);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(0, VELK_DB_Variables_Count(node.get()));
  }
  // Too small for an id: the call has to fail and not hand out a shortened one, which might no
  // longer be unique.
  char small[8];
  EXPECT_EQ(VELK_ERROR_INVALID,
            VELK_ConfigMgr_GetUniqueId(mgr.get(), "bankingctx", small, sizeof small));
  // Every id handed out left one entry in the group folder, which keeps it reserved. The refused
  // call added none.
  EXPECT_EQ(20u, treeOf(dir.path() + "/bankingctx").size());
}

TEST(ConfigMgr, BadStoredFileIsAnErrorNotAnEmptyGroup) {
  testsupport::TempDir dir;
  velk::ConfigMgrPtr mgr = openStore(dir.path());
  velk::DbNodePtr node(VELK_DB_Group_new("x"));
  ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr.get(), "g", "id", node.get()));
  testsupport::writeFile(dir.file("g/id.conf"), "broken = \n");
  // Starts with a pointer that is not null, so that the check below proves the failing call set it
  // to null. The holder still owns the node.
  VELK_DB_NODE *out = node.get();  // must be overwritten
  EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_ConfigMgr_GetGroup(mgr.get(), "g", "id", &out));
  EXPECT_EQ(nullptr, out);
}

// A damaged file is moved aside with its content, so that the next read is a fresh group
// and the next write does not destroy what the user may still want to look at.
TEST(ConfigMgr, DamagedStoredFileIsKeptBesideAndTheNextReadIsEmpty) {
  // The length is passed along because the bytes contain a zero, at which a plain conversion from
  // the literal would stop.
  const std::string binary("\x7f\x45\x4c\x46\x02\x01\x00\xff\xfe{{{", 13);
  const struct {
    const char *what;
    std::string content;
  } cases[] = {
      {"truncated", "MainWin {\n  w = \"1366\"\n  h = \"7"},
      {"binary", binary},
  };
  for (const auto &c : cases) {
    testsupport::TempDir dir;
    velk::ConfigMgrPtr mgr = openStore(dir.path());
    // A proper write comes first, so that the folder and the file exist the way the store makes
    // them. Then the content is replaced.
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr.get(), "main", "main", velk::DbNodePtr(VELK_DB_Group_new("m")).get()));
    testsupport::writeFile(dir.file("main/main.conf"), c.content);
    // The first read does two things: it reports the bad data and moves the file aside. The second
    // read then finds no settings file and gives an empty group, so the order of the two reads
    // matters.
    VELK_DB_NODE *out = nullptr;
    EXPECT_EQ(VELK_ERROR_BAD_DATA, VELK_ConfigMgr_GetGroup(mgr.get(), "main", "main", &out)) << c.what;
    EXPECT_EQ(nullptr, out) << c.what;
    EXPECT_EQ(c.content, testsupport::readFile(dir.file("main/main.conf.damaged"))) << c.what;
    velk::DbNodePtr fresh = load(mgr.get(), "main", "main");
    ASSERT_NE(nullptr, fresh) << c.what;
    EXPECT_EQ(nullptr, VELK_DB_GetFirstVar(fresh.get())) << c.what;
  }
}

// Settings another user owns or may write are refused, never read; own folders open to
// others are made owner-only. A second user is played by chown where the test runs as root.
TEST(ConfigMgr, SettingsOthersMayChangeAreRefused) {
  // Giving a file to another user needs root, so the cases with another owner are skipped
  // elsewhere.
  const bool root = geteuid() == 0;
  const struct {
    const char *what;
    const char *path;  // below the store's folder
    mode_t mode;
    bool otherOwner;
    // The result of reading the group. A file others can read is accepted; one that the group or
    // others may write, or that belongs to someone else, is refused.
    int expected;
  } cases[] = {
      {"file of mode 0644", "update/server.conf", 0644, false, 0},
      {"file others may write", "update/server.conf", 0666, false, VELK_ERROR_INVALID},
      {"file the group may write", "update/server.conf", 0620, false, VELK_ERROR_INVALID},
      {"file of another user", "update/server.conf", 0600, true, VELK_ERROR_INVALID},
      {"own group folder open to all", "update", 0777, false, 0},
      {"group folder of another user", "update", 0700, true, VELK_ERROR_INVALID},
      {"store folder of another user", "", 0755, true, VELK_ERROR_INVALID},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherOwner && !root) continue;  // no second user to play
    testsupport::TempDir dir;
    velk::ConfigMgrPtr mgr = openStore(dir.path());
    velk::DbNodePtr node(VELK_DB_Group_new("server"));
    VELK_DB_SetCharValue(node.get(), VELK_DB_FLAGS_DEFAULT, "url", "https://updates.example.org/");
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr.get(), "update", "server", node.get()));
    // An empty path means the store folder itself, and then no slash is added.
    const std::string path = dir.path() + (*c.path ? "/" : "") + c.path;
    // Sets the bits directly, as chmod is not subject to the umask that would apply when creating
    // a file.
    ASSERT_EQ(0, chmod(path.c_str(), c.mode));
    // Any id other than that of the running user will do; no account with this number has to
    // exist.
    if (c.otherOwner) ASSERT_EQ(0, chown(path.c_str(), 4242, 4242));
    VELK_DB_NODE *out = nullptr;
    EXPECT_EQ(c.expected, VELK_ConfigMgr_GetGroup(mgr.get(), "update", "server", &out));
    // Takes over the node if there is one. In the refused cases out stays null and there is
    // nothing to free.
    velk::DbNodePtr read(out);
    EXPECT_EQ(c.expected == 0, read != nullptr);
    // A path without a dot is a folder here. The group folder opened to 0777 must be back at 0700
    // after the read, whereas the file with 0644 is accepted without a check of its later mode.
    if (c.expected == 0 && !c.otherOwner && strchr(c.path, '.') == nullptr) EXPECT_EQ(0700u, modeOf(path));
  }
}

}  // namespace

namespace {

// Copies the ids into strings, because the entries belong to the list, which is freed on return.
std::vector<std::string> listedIds(VELK_CONFIGMGR *mgr, const char *group) {
  velk::StringListPtr ids(VELK_StringList_new());
  EXPECT_EQ(0, VELK_ConfigMgr_ListIds(mgr, group, ids.get()));
  std::vector<std::string> out;
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(ids.get()); e;
       e = VELK_StringListEntry_Next(e))
    out.push_back(VELK_StringListEntry_Data(e));
  return out;
}

// Sets the time the entry was last written.
void setWritten(const std::string &path, time_t when) {
  // Sets the access time and the modification time alike, to whole seconds.
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

// Writes four ids, gives their files fixed times and checks the order of the list. Files written
// in quick succession could otherwise carry times too close to tell apart.
TEST(ConfigMgr, IdsAreListedLeastRecentlyWrittenFirst) {
  testsupport::TempDir dir;
  velk::ConfigMgrPtr mgr = openStore(dir.file("settings"));
  EXPECT_TRUE(listedIds(mgr.get(), "archive").empty());  // never written
  velk::DbNodePtr node(VELK_DB_Group_new("entry"));
  // Names the store encodes come back as written (in lower case); lock files never count.
  const struct {
    const char *id;
    time_t written;
  } entries[] = {{"b-second", 2000}, {"A third/x", 3000}, {"c-first", 1000}, {"d-same", 2000}};
  for (const auto &e : entries)
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr.get(), "archive", e.id, node.get()));
  // Leaves a lock file in the folder during the listing, which must not show up as an id.
  ASSERT_EQ(0, VELK_ConfigMgr_LockGroup(mgr.get(), "archive", "c-first"));
  // These are the names on disk: "A third/x" is put in lower case, the blank becomes %20 and the
  // slash %2F.
  for (const char *file : {"b-second", "a%20third%2Fx", "c-first", "d-same"}) {
    const time_t when = std::string(file) == "c-first"         ? 1000
                        : std::string(file) == "a%20third%2Fx" ? 3000
                                                               : 2000;
    setWritten(dir.file("settings/archive/") + file + ".conf", when);
  }
  // The times 1000, 2000, 2000 and 3000 give this order. The two ids with equal times come in the
  // order of their names.
  EXPECT_EQ((std::vector<std::string>{"c-first", "b-second", "d-same", "a third/x"}),
            listedIds(mgr.get(), "archive"));
  VELK_ConfigMgr_UnlockGroup(mgr.get(), "archive", "c-first");
  velk::StringListPtr none(VELK_StringList_new());
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_ConfigMgr_ListIds(mgr.get(), "", none.get()));
}

// Deleting is refused while this handle holds the lock, works after the unlock, and reports "not
// found" when repeated. Another id in the group has to keep its content.
TEST(ConfigMgr, DeletedIdsAreGoneWithTheirLockFiles) {
  testsupport::TempDir dir;
  velk::ConfigMgrPtr mgr = openStore(dir.file("settings"));
  velk::DbNodePtr node(VELK_DB_Group_new("entry"));
  VELK_DB_SetCharValue(node.get(), 0, "kept", "yes");
  for (const char *id : {"one", "two"})
    ASSERT_EQ(0, VELK_ConfigMgr_SetGroup(mgr.get(), "archive", id, node.get()));
  // Locking also creates the lock file that must be gone after the deletion.
  ASSERT_EQ(0, VELK_ConfigMgr_LockGroup(mgr.get(), "archive", "one"));
  // Held by this handle: refused.
  EXPECT_EQ(VELK_ERROR_FOUND, VELK_ConfigMgr_DeleteGroup(mgr.get(), "archive", "one"));
  ASSERT_EQ(0, VELK_ConfigMgr_UnlockGroup(mgr.get(), "archive", "one"));
  EXPECT_EQ(0, VELK_ConfigMgr_DeleteGroup(mgr.get(), "archive", "one"));
  EXPECT_EQ(std::vector<std::string>{"two"}, listedIds(mgr.get(), "archive"));
  // Sorted first, as the order of folder entries is not fixed. The deleted id must leave neither
  // its settings file nor a lock file behind.
  EXPECT_EQ((std::vector<std::string>{"/archive", "/archive/two.conf"}), [&] {
    std::vector<std::string> t = treeOf(dir.file("settings"));
    std::sort(t.begin(), t.end());
    return t;
  }());
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_ConfigMgr_DeleteGroup(mgr.get(), "archive", "one"));
  // A name cannot reach beside the entry.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_ConfigMgr_DeleteGroup(mgr.get(), "archive", "../two"));
  // The other entry is untouched.
  EXPECT_STREQ("yes",
               VELK_DB_GetCharValue(load(mgr.get(), "archive", "two").get(), "kept", 0, nullptr));
}

}  // namespace
