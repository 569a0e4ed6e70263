#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/syncio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <velkano/holders.h>

#include "testsupport.h"

namespace {

velk::SyncIoPtr openFile(const std::string &path, int mode, uint32_t flags) {
  velk::SyncIoPtr io(VELK_SyncIo_File_new(path.c_str(), mode));
  if (io) VELK_SyncIo_AddFlags(io.get(), flags);
  return io;
}

std::string readAll(VELK_SYNCIO *io, uint32_t chunk) {
  std::string text;
  std::vector<uint8_t> buf(chunk);
  int n;
  while ((n = VELK_SyncIo_Read(io, buf.data(), chunk)) > 0)
    text.append(buf.begin(), buf.begin() + n);
  EXPECT_EQ(0, n);
  return text;
}

mode_t syncioPermissionsOf(const std::string &path) {
  struct stat st;
  EXPECT_EQ(0, stat(path.c_str(), &st));
  return st.st_mode & 0777;
}

class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
  ~ScopedUmask() { umask(old_); }

 private:
  mode_t old_;
};

}  // namespace

TEST(VelkSyncIo, CreateAlwaysHoldsExactlyWhatWasWritten) {
  testsupport::TempDir dir;
  ScopedUmask mask(022);
  const std::string path = dir.file("report.csv");
  testsupport::writeFile(path, "an older and much longer content\n");
  auto io = openFile(path, VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS, 0x3303);
  ASSERT_EQ(0, VELK_SyncIo_Connect(io.get()));
  EXPECT_EQ(0, VELK_SyncIo_WriteString(io.get(), "new;"));
  EXPECT_EQ(0, VELK_SyncIo_WriteForced(io.get(), reinterpret_cast<const uint8_t *>("bytes\0x"), 7));
  EXPECT_EQ(0, VELK_SyncIo_Flush(io.get()));
  EXPECT_EQ(0, VELK_SyncIo_Disconnect(io.get()));
  EXPECT_EQ(std::string("new;bytes\0x", 11), testsupport::readFile(path));

  const std::string created = dir.file("created.html");
  auto fresh = openFile(created, VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS, 0x3303);
  ASSERT_EQ(0, VELK_SyncIo_Connect(fresh.get()));
  EXPECT_EQ(0640u, syncioPermissionsOf(created));  // owner and group bits, less the umask
}

TEST(VelkSyncIo, CreateNewRefusesAnExistingFileAndALink) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.file("exists"), "keep");
  ASSERT_EQ(0, symlink(dir.file("target").c_str(), dir.file("link").c_str()));
  for (const char *name : {"exists", "link"}) {
    auto io = openFile(dir.file(name), VELK_SYNCIO_FILE_CREATIONMODE_CREATENEW, 0x3303);
    EXPECT_EQ(VELK_ERROR_FOUND, VELK_SyncIo_Connect(io.get())) << name;
  }
  EXPECT_EQ("keep", testsupport::readFile(dir.file("exists")));
  EXPECT_NE(0, access(dir.file("target").c_str(), F_OK)) << "the link was not followed";

  auto io = openFile(dir.file("update.sar"), VELK_SYNCIO_FILE_CREATIONMODE_CREATENEW, 0);
  ASSERT_EQ(0, VELK_SyncIo_Connect(io.get()));
  EXPECT_EQ(0600u, syncioPermissionsOf(dir.file("update.sar")));
  EXPECT_EQ(0, VELK_SyncIo_WriteString(io.get(), "data"));
}

TEST(VelkSyncIo, ReadsAnExistingFileToItsEnd) {
  testsupport::TempDir dir;
  std::string content;
  for (int i = 0; i < 5000; ++i) content += static_cast<char>(i % 251);
  testsupport::writeFile(dir.file("in"), content);
  auto io = openFile(dir.file("in"), VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING,
                     VELK_SYNCIO_FILE_FLAGS_READ);
  ASSERT_EQ(0, VELK_SyncIo_Connect(io.get()));
  EXPECT_EQ(content, readAll(io.get(), 333));
  EXPECT_EQ(0, VELK_SyncIo_Disconnect(io.get()));

  auto missing = openFile(dir.file("none"), VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING, 0);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, VELK_SyncIo_Connect(missing.get()));
  EXPECT_NE(0, access(dir.file("none").c_str(), F_OK));
}

TEST(VelkSyncIo, StateErrorsAndBadArguments) {
  testsupport::TempDir dir;
  auto io = openFile(dir.file("f"), VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS, 0x3303);
  uint8_t byte;
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, VELK_SyncIo_WriteString(io.get(), "x"));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, VELK_SyncIo_Read(io.get(), &byte, 1));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, VELK_SyncIo_Flush(io.get()));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, VELK_SyncIo_Disconnect(io.get()));
  ASSERT_EQ(0, VELK_SyncIo_Connect(io.get()));
  EXPECT_EQ(VELK_ERROR_FOUND, VELK_SyncIo_Connect(io.get()));
  EXPECT_EQ(0, VELK_SyncIo_WriteString(io.get(), "left open"));
  io.reset();  // free closes the file
  EXPECT_EQ("left open", testsupport::readFile(dir.file("f")));

  EXPECT_EQ(nullptr, VELK_SyncIo_File_new("", 2));
  EXPECT_EQ(nullptr, VELK_SyncIo_File_new(dir.file("g").c_str(), 3));
  EXPECT_EQ(nullptr, VELK_SyncIo_File_new(nullptr, 0));
  VELK_SyncIo_free(nullptr);
}

TEST(VelkSyncIo, StandardOutputStreamKeepsOrderAndStaysOpen) {
  testsupport::TempDir dir;
  const std::string captured = dir.file("stdout");
  fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_LE(0, file);
  dup2(file, STDOUT_FILENO);
  close(file);

  printf("first ");  // still in stdio's buffer
  velk::SyncIoPtr io(VELK_SyncIo_File_fromStdout());
  const int connected = VELK_SyncIo_Connect(io.get());
  const int written = VELK_SyncIo_WriteString(io.get(), "second");
  const int disconnected = VELK_SyncIo_Disconnect(io.get());
  io.reset();
  const bool stillOpen = write(STDOUT_FILENO, " third", 6) == 6;

  fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(0, connected);
  EXPECT_EQ(0, written);
  EXPECT_EQ(0, disconnected);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ("first second third", testsupport::readFile(captured));
}
