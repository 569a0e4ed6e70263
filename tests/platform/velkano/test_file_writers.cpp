// Every writer that replaces a file by writing beside it and renaming (configuration-tree
// files, settings, the password store, output files) refuses a target that is not a regular
// file: a pipe or a device stays what it is, and no temporary file is left beside it. Also
// the names of those temporary files: a user's file that merely looks like one is never
// swept away, and a long target name still leaves room for one. And the readers of such
// files, which refuse a pipe or a folder instead of waiting on it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <velkano/configmgr.h>
#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/outfile.h>
#include <velkano/passwordstore.h>
#include <velkano/regular_file.h>
#include <velkano/syncio.h>
#include <velkano/xml.h>

#include "testsupport.h"

using testsupport::listFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

int answerMaster(VELK_GUI *, uint32_t, const char *, const char *, const char *, char *buffer, int, int maxLen,
                 VELK_GUI_PASSWORD_METHOD, VELK_DB_NODE *, uint32_t) {
  std::snprintf(buffer, maxLen, "%s", "correct horse");
  return 0;
}

// A writer that puts something at the path (a file in folder) → its result.
struct Writer {
  const char *name;
  // Where the writer puts its file below folder.
  std::function<std::string(const std::string &folder)> target;
  std::function<int(const std::string &folder)> write;
};

std::vector<Writer> writers() {
  return {
      {"configuration tree file", [](const std::string &f) { return f + "/tree.conf"; },
       [](const std::string &f) {
         velk::DbNodePtr node(VELK_DB_Group_new("tree"));
         VELK_DB_SetCharValue(node.get(), 0, "name", "value");
         return VELK_DB_WriteFile(node.get(), (f + "/tree.conf").c_str(), 0);
       }},
      {"settings group", [](const std::string &f) { return f + "/main/window.conf"; },
       [](const std::string &f) {
         velk::ConfigMgrPtr mgr(VELK_ConfigMgr_Factory(("dir://" + f).c_str()));
         velk::DbNodePtr node(VELK_DB_Group_new("window"));
         VELK_DB_SetIntValue(node.get(), 0, "width", 800);
         return VELK_ConfigMgr_SetGroup(mgr.get(), "main", "window", node.get());
       }},
      {"password store", [](const std::string &f) { return f + "/passwd.db"; },
       [](const std::string &f) {
         velk::PasswordStorePtr store(VELK_PasswordStore_new((f + "/passwd.db").c_str()));
         return VELK_PasswordStore_SetPassword(store.get(), "PIN_1", "s3cretPIN");
       }},
      {"output file", [](const std::string &f) { return f + "/out.txt"; },
       [](const std::string &f) { return VELK_OutFile_WriteWhole((f + "/out.txt").c_str(), "x", 1); }},
  };
}

class FileWritersTest : public ::testing::Test {
protected:
  void SetUp() override {
    gui_.reset(VELK_Gui_new());
    VELK_Gui_SetGetPasswordFn(gui_.get(), answerMaster);
    VELK_Gui_SetPasswordDb(gui_.get(), VELK_DB_Group_new("TempPasswords"), 0);
    VELK_Gui_SetGui(gui_.get());
  }
  void TearDown() override { VELK_Gui_SetGui(nullptr); }
  velk::GuiPtr gui_;
};

// A pipe (made by anyone) and a character device (made only where the test runs as root;
// the same kind of node as /dev/null, but in a private folder) in place of each writer's
// file: the writer fails, the node keeps its type and the folder gains nothing.
TEST_F(FileWritersTest, NoWriterReplacesAPipeOrADevice) {
  struct Node {
    const char *kind;
    mode_t type;
  };
  for (const Writer &writer : writers()) {
    for (Node node : {Node{"pipe", S_IFIFO}, Node{"character device", S_IFCHR}}) {
      SCOPED_TRACE(std::string(writer.name) + " onto a " + node.kind);
      testsupport::TempDir dir;
      const std::string target = writer.target(dir.path());
      const std::string folder = target.substr(0, target.rfind('/'));
      ASSERT_EQ(0, system(("mkdir -p '" + folder + "'").c_str()));
      int made =
          node.type == S_IFIFO ? mkfifo(target.c_str(), 0600) : mknod(target.c_str(), S_IFCHR | 0600, makedev(1, 3));
      if (made != 0) {
        ASSERT_EQ(S_IFCHR, node.type) << strerror(errno);
        continue;  // no device nodes without root
      }
      EXPECT_GT(0, writer.write(dir.path()));
      struct stat st {};
      ASSERT_EQ(0, lstat(target.c_str(), &st));
      EXPECT_EQ(node.type, st.st_mode & S_IFMT);
      EXPECT_EQ(1u, listFolder(folder).size()) << "no temporary file left";
    }
  }
}

// The same writers still replace a regular file, owner-only.
TEST_F(FileWritersTest, EveryWriterReplacesARegularFile) {
  for (const Writer &writer : writers()) {
    SCOPED_TRACE(writer.name);
    testsupport::TempDir dir;
    ASSERT_EQ(0, writer.write(dir.path()));
    const std::string target = writer.target(dir.path());
    struct stat st {};
    ASSERT_EQ(0, lstat(target.c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_EQ(1u, listFolder(target.substr(0, target.rfind('/'))).size());
  }
}

// Files beside the target whose names only resemble a temporary file (".<target>." and
// six characters, as a user may name a backup) are the user's: a write leaves them.
TEST_F(FileWritersTest, FilesOfTheUserBesideTheTargetStay) {
  testsupport::TempDir dir;
  const std::vector<std::string> own = {".home.xml.backup", ".home.xml.2024v1", ".home.xml.XXXXXX",
                                        ".home.xml.out-tmp-Ab12.part"};
  for (const std::string &name : own) writeFile(dir.file(name), "mine");
  ASSERT_EQ(0, VELK_OutFile_WriteWhole(dir.file("home.xml").c_str(), "x", 1));
  for (const std::string &name : own) EXPECT_EQ("mine", readFile(dir.file(name))) << name;
  EXPECT_EQ(own.size() + 1, listFolder(dir.path()).size());
}

// A target name of up to 255 bytes (the file-name limit) can be written: the temporary
// name beside it is cut to fit, at a character boundary.
TEST_F(FileWritersTest, LongTargetNamesCanBeWritten) {
  for (size_t length : {247u, 248u, 250u, 255u}) {
    SCOPED_TRACE(length);
    testsupport::TempDir dir;
    std::string name;
    while (name.size() + 2 <= length - 4) name += "\xC3\xA4";  // a two-byte character
    name += std::string(length - 4 - name.size(), 'a') + ".xml";
    ASSERT_EQ(length, name.size());
    ASSERT_EQ(0, VELK_OutFile_WriteWhole(dir.file(name).c_str(), "x", 1));
    EXPECT_EQ("x", readFile(dir.file(name)));
    EXPECT_EQ(1u, listFolder(dir.path()).size());
  }
}

}  // namespace

// The readers of files named by a user or a setting (configuration trees, settings, XML, file
// streams) refuse a pipe or a folder at once instead of waiting on it or reading it as data;
// a regular file opens.
TEST(FileReaders, RefuseWhatIsNoRegularFile) {
  testsupport::TempDir dir;
  ASSERT_EQ(0, mkfifo(dir.file("pipe").c_str(), 0600));
  ASSERT_EQ(0, mkdir(dir.file("folder").c_str(), 0700));
  writeFile(dir.file("plain.conf"), "a = \"1\"\n");
  const std::function<int(const std::string &)> readers[] = {
      [](const std::string &path) {
        velk::DbNodePtr tree(VELK_DB_Group_new("t"));
        return VELK_DB_ReadFile(tree.get(), path.c_str(), 0);
      },
      [](const std::string &path) {
        velk::XmlNodePtr root(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
        return VELK_XML_ReadFile(root.get(), path.c_str(), 0);
      },
      [](const std::string &path) {
        velk::SyncIoPtr io(VELK_SyncIo_File_new(path.c_str(), VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING));
        VELK_SyncIo_AddFlags(io.get(), VELK_SYNCIO_FILE_FLAGS_READ);
        return VELK_SyncIo_Connect(io.get());
      },
      [](const std::string &path) {
        const int fd = VELK_RegularFile_Open(path.c_str(), O_RDONLY, 0);
        if (fd >= 0) close(fd);
        return fd < 0 ? -1 : 0;
      },
  };
  for (const auto &read : readers) {
    EXPECT_GT(0, read(dir.file("pipe")));
    EXPECT_GT(0, read(dir.file("folder")));
  }
  EXPECT_EQ(0, readers[0](dir.file("plain.conf")));
  EXPECT_EQ(0, readers[2](dir.file("plain.conf")));
  EXPECT_EQ(0, readers[3](dir.file("plain.conf")));
  errno = 0;
  EXPECT_EQ(nullptr, VELK_RegularFile_OpenForReading(dir.file("pipe").c_str()));
  EXPECT_EQ(EINVAL, errno);
}

