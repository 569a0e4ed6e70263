/*
 * Tests folder lookup and creation, path building, file searches, temporary files and the registry
 * of named search paths, largely against real folders on disk. Tests that need files build them
 * below a TempDir, and those that depend on HOME or TMPDIR set it through a ScopedEnv that has to
 * live until the call under test is done. Results arrive in buffers or string lists that the
 * caller owns; textsOf copies a list into a vector for comparison. Path definitions are shared by
 * the whole process, so the fixture gives each test its own library name and undefines it
 * afterwards.
 */
#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/stringlist.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

#include "testsupport.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

velk::BufferPtr newBuffer() { return velk::BufferPtr(VELK_Buffer_new(nullptr, 256, 0, 1)); }
velk::StringListPtr newList() { return velk::StringListPtr(VELK_StringList_new()); }

std::vector<std::string> textsOf(const VELK_STRINGLIST *list) {
  std::vector<std::string> texts;
  for (auto *e = VELK_StringList_FirstEntry(list); e; e = VELK_StringListEntry_Next(e))
    texts.push_back(VELK_StringListEntry_Data(e));
  return texts;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Uses lstat, so a link would be judged itself and not its target. The mask 07777 keeps the set-id
// and sticky bits, so a comparison with 0700 also proves that those are off.
mode_t permissionsOf(const std::string &path) {
  struct stat st;
  EXPECT_EQ(0, lstat(path.c_str(), &st)) << path;
  return st.st_mode & 07777;
}

std::string absoluteOf(const char *folder) {
  auto buf = newBuffer();
  EXPECT_EQ(0, VELK_Directory_GetAbsoluteFolderPath(folder, buf.get()));
  return VELK_Buffer_GetStart(buf.get());
}

}  // namespace

TEST(VelkDirectory, HomeFolderComesFromHomeOrTheAccount) {
  char buf[256];
  {
    ScopedEnv home("HOME", "/home/someone");
    ASSERT_EQ(0, VELK_Directory_GetHomeDirectory(buf, sizeof buf));
    EXPECT_EQ(std::string("/home/someone"), buf);
    // The path needs 13 characters and a terminating zero, so 5 bytes are refused; a cut path
    // would name another folder.
    EXPECT_GT(0, VELK_Directory_GetHomeDirectory(buf, 5));  // does not fit
  }
  ScopedEnv noHome("HOME", nullptr);
  ASSERT_EQ(0, VELK_Directory_GetHomeDirectory(buf, sizeof buf));
  // The folder found without HOME differs from machine to machine, so only its leading slash is
  // checked.
  EXPECT_EQ('/', buf[0]);
}

TEST(VelkDirectory, PrefixIsTheFolderAboveTheProgramsFolder) {
  char buf[1024];
  ASSERT_EQ(0, VELK_Directory_GetPrefixDirectory(buf, sizeof buf));
  // On Linux this link names the running program; two steps up turn /opt/x/bin/prog into /opt/x.
  const fs::path program = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(program.parent_path().parent_path().string(), buf);
  EXPECT_GT(0, VELK_Directory_GetPrefixDirectory(buf, 2));
}

TEST(VelkDirectory, TemporaryFolderHonoursAUsableTmpdir) {
  TempDir dir;
  char buf[300];
  {
    // The slash at the end must not come back in the result, or paths joined to it would hold two.
    ScopedEnv tmp("TMPDIR", (dir.path() + "/").c_str());
    ASSERT_EQ(0, VELK_Directory_GetTmpDirectory(buf, sizeof buf));
    EXPECT_EQ(dir.path(), buf);
  }
  for (const char *unusable : {"relative/tmp", "/no/such/folder/here", ""}) {
    ScopedEnv tmp("TMPDIR", unusable);
    ASSERT_EQ(0, VELK_Directory_GetTmpDirectory(buf, sizeof buf));
    EXPECT_EQ(std::string("/tmp"), buf) << unusable;
  }
}

TEST(VelkDirectory, GetPathTestsOrCreatesFoldersAsTheFlagsSay) {
  TempDir dir;
  fs::create_directories(dir.file("have/folder"));
  testsupport::writeFile(dir.file("have/folder/log"), "x");
  const struct {
    const char *path;
    uint32_t flags;
    int result;
  } cases[] = {
      {"have/folder", VELK_PATH_FLAGS_PATHMUSTEXIST, 0},
      {"have/folder/log", 129, 0},  // the file exists
      {"have/folder/nolog", 129, VELK_ERROR_NOT_FOUND},
      {"have/folder", 129, VELK_ERROR_NOT_FOUND},  // a folder is no file
      {"have/folder/nolog", 128, 0},               // its folder is usable
      {"have/none/log", 128, VELK_ERROR_NOT_FOUND},
      {"missing/x", 0, VELK_ERROR_NOT_FOUND},
      {"missing/x", VELK_PATH_FLAGS_PATHMUSTEXIST | VELK_PATH_FLAGS_CREATE, VELK_ERROR_NOT_FOUND},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.result, VELK_Directory_GetPath(dir.file(c.path).c_str(), c.flags)) << c.path;
  // The last case asks for creation and existence at once; the must-exist flag wins, so nothing is
  // made.
  EXPECT_FALSE(fs::exists(dir.file("missing"))) << "testing creates nothing";
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Directory_GetPath("", VELK_PATH_FLAGS_CREATE));
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Directory_GetPath(nullptr, 0));
}

TEST(VelkDirectory, GetPathCreatesMissingFoldersOwnerOnly) {
  TempDir dir;
  ASSERT_EQ(0, VELK_Directory_GetPath(dir.file("a/b/c").c_str(), VELK_PATH_FLAGS_CREATE));
  for (const char *made : {"a", "a/b", "a/b/c"})
    EXPECT_EQ(0700u, permissionsOf(dir.file(made))) << made;
  ASSERT_EQ(0, VELK_Directory_GetPath(dir.file("a/b/c").c_str(), VELK_PATH_FLAGS_CREATE));  // again

  // Here the last part counts as a file name: folders are made up to x/y, and the file itself is
  // not.
  ASSERT_EQ(0, VELK_Directory_GetPath(dir.file("x/y/file.txt").c_str(),
                                      VELK_PATH_FLAGS_CREATE | VELK_PATH_FLAGS_NAMEISFILE));
  EXPECT_TRUE(fs::is_directory(dir.file("x/y")));
  EXPECT_FALSE(fs::exists(dir.file("x/y/file.txt")));

  testsupport::writeFile(dir.file("plain"), "");
  EXPECT_GT(0, VELK_Directory_GetPath(dir.file("plain/sub").c_str(), VELK_PATH_FLAGS_CREATE));
}

TEST(VelkDirectory, AbsoluteFolderPathsResolveDotsAsText) {
  const std::string cwd = fs::current_path().string();
  // The paths need not exist: a dot is dropped and .. removes the part before it, so /a/./b/../c
  // becomes /a/c. Above the root .. has no effect.
  EXPECT_EQ("/a/c", absoluteOf("/a/./b/../c"));
  EXPECT_EQ("/", absoluteOf("/.."));
  EXPECT_EQ("/a", absoluteOf("//a//"));
  EXPECT_EQ(cwd + "/x/y", absoluteOf("x/y"));
  EXPECT_EQ(cwd, absoluteOf(""));
  auto buf = newBuffer();
  // Text already in the buffer stays, and the path is appended to it.
  VELK_Buffer_AppendString(buf.get(), "url:");
  ASSERT_EQ(0, VELK_Directory_GetAbsoluteFolderPath("/q", buf.get()));
  EXPECT_EQ(std::string("url:/q"), VELK_Buffer_GetStart(buf.get()));
}

TEST(VelkDirectory, FileEntriesMatchTheMask) {
  TempDir dir;
  for (const char *name : {"a.xml", "b.xml", "c.txt", ".hidden.xml"})
    testsupport::writeFile(dir.file(name), "");
  fs::create_directory(dir.file("sub"));
  auto list = newList();
  ASSERT_EQ(0, VELK_Directory_GetFileEntries(dir.path().c_str(), list.get(), "*.xml"));
  // The star also matches a leading dot, unlike in a shell by default. Folders list their entries
  // in no fixed order, hence the sorting.
  EXPECT_EQ((std::vector<std::string>{".hidden.xml", "a.xml", "b.xml"}),
            sorted(textsOf(list.get())));
  auto all = newList();
  ASSERT_EQ(0, VELK_Directory_GetFileEntries(dir.path().c_str(), all.get(), nullptr));
  // No mask means no filter: four files and the folder sub make 5.
  EXPECT_EQ(5u, textsOf(all.get()).size());
  EXPECT_EQ(VELK_ERROR_NOT_FOUND,
            VELK_Directory_GetFileEntries(dir.file("none").c_str(), all.get(), "*"));
}

TEST(VelkDirectory, MatchingFilesBelowAFolderAreSortedFullPaths) {
  TempDir dir;
  fs::create_directories(dir.file("sub/deeper"));
  for (const char *name : {"z.conf", "sub/b.conf", "sub/deeper/c.conf", "sub/x.txt", "a.conf"})
    testsupport::writeFile(dir.file(name), "");
  fs::create_directory(dir.file("folder.conf"));                   // a folder is no file
  fs::create_directory_symlink(dir.path(), dir.file("sub/loop"));  // never entered
  auto list = newList();
  ASSERT_EQ(0,
            VELK_Directory_GetMatchingFilesRecursively(dir.path().c_str(), list.get(), "*.conf"));
  // Compared without sorting, unlike the entries of a single folder: here the order is part of the
  // result.
  EXPECT_EQ((std::vector<std::string>{dir.file("a.conf"), dir.file("sub/b.conf"),
                                      dir.file("sub/deeper/c.conf"), dir.file("z.conf")}),
            textsOf(list.get()));

  // A missing folder yields success and an empty list, while GetFileEntries reports not found for
  // one. A file as the starting point is an error.
  auto none = newList();
  EXPECT_EQ(
      0, VELK_Directory_GetMatchingFilesRecursively(dir.file("missing").c_str(), none.get(), "*"));
  EXPECT_TRUE(textsOf(none.get()).empty());
  EXPECT_GT(
      0, VELK_Directory_GetMatchingFilesRecursively(dir.file("z.conf").c_str(), none.get(), "*"));
}

TEST(VelkDirectory, FindFileInPathsTakesTheFirstFolderAndStaysInside) {
  TempDir one, two;
  fs::create_directory(two.file("icons"));
  for (const auto &path : {one.file("both.png"), two.file("both.png"), two.file("second.png"),
                           two.file("icons/deep.png")})
    testsupport::writeFile(path, "");
  // The order of this list decides: both.png lies in both folders and is taken from the first. The
  // slash behind the second must not be doubled in the result.
  auto folders = newList();
  VELK_StringList_AppendString(folders.get(), one.path().c_str(), 0, 0);
  VELK_StringList_AppendString(folders.get(), (two.path() + "/").c_str(), 0, 0);
  const struct {
    const char *name;
    int result;
    std::string path;
  } cases[] = {{"both.png", 0, one.file("both.png")},
               {"second.png", 0, two.file("second.png")},
               {"icons/deep.png", 0, two.file("icons/deep.png")},
               {"icons", VELK_ERROR_NOT_FOUND, ""},
               {"none.png", VELK_ERROR_NOT_FOUND, ""},
               {"../x.png", VELK_ERROR_INVALID, ""},
               {"icons/../../x.png", VELK_ERROR_INVALID, ""},
               {"/etc/passwd", VELK_ERROR_INVALID, ""},
               {"", VELK_ERROR_INVALID, ""}};
  for (const auto &c : cases) {
    auto buf = newBuffer();
    EXPECT_EQ(c.result, VELK_Directory_FindFileInPaths(folders.get(), c.name, buf.get())) << c.name;
    EXPECT_EQ(c.path, VELK_Buffer_GetStart(buf.get())) << c.name;
  }
}

TEST(VelkDirectory, TemporaryFilesAreNewOwnerOnlyAndUnique) {
  TempDir dir;
  ScopedEnv tmp("TMPDIR", dir.path().c_str());
  auto first = newBuffer(), second = newBuffer(), withSuffix = newBuffer();
  // A null folder means the temporary folder, here taken from TMPDIR. The second call names the
  // same folder and prefix, so only the generated part of the name can keep the two files apart.
  const int fd1 = VELK_Directory_CreateTempFile(nullptr, "brindor-ctx-", first.get());
  const int fd2 = VELK_Directory_CreateTempFile(dir.path().c_str(), "brindor-ctx-", second.get());
  const int fd3 = VELK_Directory_CreateTempFileWithSuffix(nullptr, "20260214-093000-", ".png",
                                                          withSuffix.get());
  ASSERT_LE(0, fd1);
  ASSERT_LE(0, fd2);
  ASSERT_LE(0, fd3);
  const std::string p1 = VELK_Buffer_GetStart(first.get()), p2 = VELK_Buffer_GetStart(second.get()),
                    p3 = VELK_Buffer_GetStart(withSuffix.get());
  EXPECT_NE(p1, p2);
  EXPECT_EQ(0, p1.rfind(dir.path() + "/brindor-ctx-", 0)) << p1;
  EXPECT_EQ(0, p3.rfind(dir.path() + "/20260214-093000-", 0)) << p3;
  EXPECT_EQ(".png", p3.substr(p3.size() - 4));
  for (const auto &p : {p1, p2, p3}) EXPECT_EQ(0600u, permissionsOf(p)) << p;
  // Proves that the descriptor is open for writing and belongs to the file whose path was
  // returned.
  EXPECT_EQ(5, write(fd1, "hello", 5));
  EXPECT_EQ("hello", testsupport::readFile(p1));
  for (int fd : {fd1, fd2, fd3}) close(fd);

  auto buf = newBuffer();
  // A prefix that leads out of the chosen folder is refused before a file is made.
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Directory_CreateTempFile(nullptr, "../escape", buf.get()));
  EXPECT_GT(0, VELK_Directory_CreateTempFile(dir.file("missing").c_str(), "x", buf.get()));
  EXPECT_EQ(0u, VELK_Buffer_GetUsedBytes(buf.get()));
}

namespace {

// Each path-manager test works on its own library names; the definitions are process-wide.
class VelkPathManager : public ::testing::Test {
 protected:
  void SetUp() override {
    dest_ = std::string("dest-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(0, VELK_PathManager_DefinePath(dest_.c_str(), "datadir"));
  }
  // The result is not checked, because a test may have undefined the path itself already.
  void TearDown() override { VELK_PathManager_UndefinePath(dest_.c_str(), "datadir"); }
  std::vector<std::string> paths() {
    velk::StringListPtr list(VELK_PathManager_GetPaths(dest_.c_str(), "datadir"));
    // A null list stands for no folders and becomes an empty vector, so tests can compare it
    // directly.
    return list ? textsOf(list.get()) : std::vector<std::string>{};
  }
  std::string dest_;
};

}  // namespace

TEST_F(VelkPathManager, DefinitionsAndRegistrationsKeepTheirOrder) {
  const char *d = dest_.c_str();
  EXPECT_EQ(VELK_ERROR_FOUND, VELK_PathManager_DefinePath(d, "datadir"));
  EXPECT_EQ(nullptr, VELK_PathManager_GetPaths(d, "datadir")) << "defined but empty";
  // Adding to an undefined name fails and does not define it.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_PathManager_AddRelPath("libA", d, "otherdir", "/x", 0));
  EXPECT_EQ(nullptr, VELK_PathManager_GetPaths(d, "otherdir"));

  ASSERT_EQ(0, VELK_PathManager_AddRelPath("libA", d, "datadir", "/first", 0));
  ASSERT_EQ(0, VELK_PathManager_AddRelPath("libB", d, "datadir", "/second", 0));
  ASSERT_EQ(0,
            VELK_PathManager_AddRelPath("libA", d, "datadir", "/first", 0));  // start-up ran again
  // The final 1 places the path below the program's prefix folder, while 0 takes it as given; 7 is
  // refused further down.
  ASSERT_EQ(0, VELK_PathManager_AddRelPath("libA", d, "datadir", "share/brindor", 1));
  char prefix[1024];
  ASSERT_EQ(0, VELK_Directory_GetPrefixDirectory(prefix, sizeof prefix));
  // The second registration of /first adds no entry and leaves the first in its place, so four
  // calls give three folders.
  EXPECT_EQ((std::vector<std::string>{"/first", "/second", std::string(prefix) + "/share/brindor"}),
            paths());
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_PathManager_AddRelPath("libA", d, "datadir", "x", 7));

  // Removal goes by the registering library, so both libA folders go and the one from libB stays.
  ASSERT_EQ(0, VELK_PathManager_RemovePaths("libA"));
  EXPECT_EQ((std::vector<std::string>{"/second"}), paths());
  ASSERT_EQ(0, VELK_PathManager_UndefinePath(d, "datadir"));
  EXPECT_EQ(nullptr, VELK_PathManager_GetPaths(d, "datadir"));
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_PathManager_UndefinePath(d, "datadir"));
}

TEST_F(VelkPathManager, MatchingFilesBelowEveryRegisteredFolder) {
  TempDir user, installed;
  fs::create_directories(user.file("pdfViewer/x"));
  fs::create_directories(installed.file("pdfViewer"));
  for (const auto &p : {user.file("pdfViewer/x/mine.conf"), installed.file("pdfViewer/evince.conf"),
                        installed.file("pdfViewer/notes.txt"), installed.file("top.conf")})
    testsupport::writeFile(p, "");
  const char *d = dest_.c_str();
  ASSERT_EQ(0, VELK_PathManager_AddRelPath("libA", d, "datadir", user.path().c_str(), 0));
  // A registered folder that does not exist is passed over without failing the search.
  ASSERT_EQ(0, VELK_PathManager_AddRelPath("libA", d, "datadir", "/no/such/folder", 0));
  ASSERT_EQ(0, VELK_PathManager_AddRelPath("libA", d, "datadir", installed.path().c_str(), 0));
  auto list = newList();
  ASSERT_EQ(0, VELK_PathManager_GetMatchingFilesRecursively(d, "datadir", "pdfViewer", "*.conf",
                                                            list.get()));
  // Folders keep their order of registration: mine.conf comes before evince.conf although its name
  // sorts later. top.conf lies outside the subfolder and is left out.
  EXPECT_EQ((std::vector<std::string>{user.file("pdfViewer/x/mine.conf"),
                                      installed.file("pdfViewer/evince.conf")}),
            textsOf(list.get()));
  auto whole = newList();
  ASSERT_EQ(0, VELK_PathManager_GetMatchingFilesRecursively(d, "datadir", nullptr, "*.conf",
                                                            whole.get()));
  // Without a subfolder top.conf counts as well, which makes three; notes.txt does not match the
  // mask.
  EXPECT_EQ(3u, textsOf(whole.get()).size());
  EXPECT_EQ(VELK_ERROR_NOT_FOUND,
            VELK_PathManager_GetMatchingFilesRecursively(d, "nodir", nullptr, "*", whole.get()));
}
