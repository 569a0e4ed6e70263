// Several handles on one database: who else holds it open, its change counter, and what the
// last failure was about (busy, disk full, read-only storage).
#include "stvtest.h"

#include <strovia/sharing.h>

#include <velkano/logger.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace stvtest;

namespace {

DbPtr openSecond(const Book &book) {
  DbPtr other = Factory(book.url());
  EXPECT_EQ(0, STV_DB_Open(other.get(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE));
  return other;
}

// A folder mounted for the test (tmpfs of size, or a read-only bind of itself), unmounted
// when it ends; mounted() is false where the test may not mount.
class Mount {
public:
  Mount(const std::string &folder, const char *tmpfsSize) : folder_(folder) {
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, tmpfsSize) == 0;
  }
  explicit Mount(const std::string &folder) : folder_(folder) {
    mounted_ = mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (mounted_ && mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      umount(folder.c_str());
      mounted_ = false;
    }
  }
  ~Mount() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace

TEST(Sharing, AHandleSeesAnotherHandleOpenOnTheSameDatabase) {
  Book book;
  EXPECT_EQ(0, STV_DB_OpenElsewhere(book.db()));
  DbPtr other = openSecond(book);
  EXPECT_EQ(1, STV_DB_OpenElsewhere(book.db()));
  EXPECT_EQ(1, STV_DB_OpenElsewhere(other.get()));
  ASSERT_EQ(0, STV_DB_Close(other.get(), 0));
  EXPECT_EQ(0, STV_DB_OpenElsewhere(book.db()));
}

// The import mark: another handle's is seen, a handle's own is not, and it ends with its
// release or the closing of the handle that holds it.
TEST(Sharing, AHandleSeesTheImportMarkOfAnotherUntilItIsReleasedOrClosed) {
  Book book;
  DbPtr other = openSecond(book);
  EXPECT_EQ(0, STV_DB_ImportingElsewhere(book.db()));
  ASSERT_EQ(0, STV_DB_HoldImportMark(other.get()));
  EXPECT_EQ(1, STV_DB_ImportingElsewhere(book.db()));
  EXPECT_EQ(0, STV_DB_ImportingElsewhere(other.get()));
  // Both import: each sees the other, and its own mark stays through the look.
  ASSERT_EQ(0, STV_DB_HoldImportMark(book.db()));
  EXPECT_EQ(1, STV_DB_ImportingElsewhere(book.db()));
  EXPECT_EQ(1, STV_DB_ImportingElsewhere(other.get()));
  EXPECT_EQ(1, STV_DB_ImportingElsewhere(other.get()));
  STV_DB_ReleaseImportMark(book.db());
  EXPECT_EQ(0, STV_DB_ImportingElsewhere(other.get()));
  EXPECT_EQ(1, STV_DB_ImportingElsewhere(book.db()));
  ASSERT_EQ(0, STV_DB_Close(other.get(), 0));
  EXPECT_EQ(0, STV_DB_ImportingElsewhere(book.db()));
}

TEST(Sharing, TheChangeCounterMovesWithTheWritesOfAnotherHandleOnly) {
  Book book;
  DbPtr other = openSecond(book);
  uint32_t table = 0;
  ASSERT_EQ(0, STV_DB_OpenTable(other.get(), "records", 0x60000, &table));
  uint64_t first = 0, second = 0, third = 0;
  ASSERT_EQ(0, STV_DB_GetChangeCounter(book.db(), &first));
  book.add(1);
  ASSERT_EQ(0, STV_DB_GetChangeCounter(book.db(), &second));
  EXPECT_EQ(first, second);
  ASSERT_EQ(0, STV_DB_BeginEdit(other.get(), 0));
  stv::ObjectPtr object = MakeObject(table, 0, kFieldCount);
  STV_Object_SetFieldInt64(object.get(), kId, 2);
  ASSERT_EQ(0, STV_DB_AddObject(other.get(), table, object.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(other.get(), 0));
  ASSERT_EQ(0, STV_DB_GetChangeCounter(book.db(), &third));
  EXPECT_NE(second, third);
}

TEST(Sharing, AnEditWhileAnotherHandleWritesIsBusy) {
  Book book;
  DbPtr other = openSecond(book);
  ASSERT_EQ(0, STV_DB_SetBusyTimeout(book.db(), 20));
  ASSERT_EQ(0, STV_DB_BeginEdit(other.get(), 0));
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(STV_FAULT_BUSY, STV_LastFault());
  ASSERT_EQ(0, STV_DB_EndEdit(other.get(), 0));
  EXPECT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(STV_FAULT_NONE, STV_LastFault());
  EXPECT_EQ(0, STV_DB_EndEdit(book.db(), 0));
}

// A database on a small file system filled up: the write fails as a full disk; with room made
// again the same write goes through.
TEST(Sharing, AWriteOnAFullDiskSaysSo) {
  testsupport::TempDir dir;
  Mount small(dir.path(), "size=1m");
  if (!small.mounted()) GTEST_SKIP() << "no tmpfs mount here";
  const std::string url = "file://" + dir.file("book.db");
  DbPtr db = Factory(url);
  ASSERT_EQ(0, STV_DB_Create(db.get(), 0));
  ASSERT_EQ(0, STV_DB_Open(db.get(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE));
  auto columns = MakeColumns(RecordColumns());
  ASSERT_EQ(0, STV_DB_CreateTable(db.get(), "records", 0x60000, columns.get()));
  uint32_t table = 0;
  ASSERT_EQ(0, STV_DB_OpenTable(db.get(), "records", 0x60000, &table));
  // The rest of the file system is taken by a filler file.
  const std::string filler = dir.file("filler");
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  close(fd);
  auto addBigObjects = [&] {
    int rv = STV_DB_BeginEdit(db.get(), 0);
    for (int i = 0; rv == 0 && i < 64; i++) {
      stv::ObjectPtr object = MakeObject(table, 0, kFieldCount);
      STV_Object_SetFieldInt64(object.get(), kId, i);
      STV_Object_SetFieldString(object.get(), kName, std::string(30, 'n').c_str());
      rv = STV_DB_AddObject(db.get(), table, object.get());
    }
    if (rv == 0) return STV_DB_EndEdit(db.get(), 0);
    STV_DB_EndEdit(db.get(), STV_DB_FLAG_ABORT);
    return rv;
  };
  EXPECT_EQ(VELK_ERROR_IO, addBigObjects());
  EXPECT_EQ(STV_FAULT_DISK_FULL, STV_LastFault());
  unlink(filler.c_str());
  EXPECT_EQ(0, addBigObjects());
  ASSERT_EQ(0, STV_DB_Close(db.get(), 0));
}

TEST(Sharing, OpeningForWritingOnReadOnlyStorageSaysSo) {
  Book book;
  const std::string folder = book.dir().path();
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  Mount readOnly(folder);
  if (!readOnly.mounted()) GTEST_SKIP() << "no read-only mount here";
  DbPtr db = Factory(book.url());
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, STV_DB_Open(db.get(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE));
  EXPECT_EQ(STV_FAULT_READ_ONLY, STV_LastFault());
}

namespace {

std::vector<std::string> warnings;
void recordWarnings(const char *, int level, const char *text) {
  if (level <= VELK_LoggerLevel_Warning) warnings.emplace_back(text);
}

}  // namespace

// In a folder other users may write (played by mode 0777), links planted at the names of
// the markers are never followed: opening the book and marking an import make nothing
// where they point, and the book is named in a warning.
TEST(Sharing, LinksPlantedAtTheMarkersAreNotFollowed) {
  Book book;
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  const std::string folder = book.dir().path();
  ASSERT_EQ(0, chmod(folder.c_str(), 0777));
  const std::string openTarget = folder + "/planted-open", importTarget = folder + "/planted-import";
  ::unlink((book.path() + "-open").c_str());
  ASSERT_EQ(0, symlink(openTarget.c_str(), (book.path() + "-open").c_str()));
  warnings.clear();
  VELK_LOGGER_HOOK_FN previous = VELK_Logger_SetHookFn(recordWarnings);
  book.reopen();
  // The import marker, with the presence marker a plain file again.
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  ASSERT_EQ(0, ::unlink((book.path() + "-open").c_str()));
  ::unlink((book.path() + "-import").c_str());
  ASSERT_EQ(0, symlink(importTarget.c_str(), (book.path() + "-import").c_str()));
  book.reopen();
  EXPECT_EQ(0, STV_DB_HoldImportMark(book.db()));  // the import goes on without its mark
  VELK_Logger_SetHookFn(previous);
  EXPECT_NE(0, access(openTarget.c_str(), F_OK));
  EXPECT_NE(0, access(importTarget.c_str(), F_OK));
  std::string all;
  for (const std::string &line : warnings) all += line + "\n";
  EXPECT_NE(std::string::npos, all.find("lies in a folder other users may write")) << all;
  EXPECT_NE(std::string::npos, all.find(book.path())) << all;
  EXPECT_NE(std::string::npos, all.find("book.db-import\" is no plain file")) << all;
  ASSERT_EQ(0, chmod(folder.c_str(), 0700));
}
