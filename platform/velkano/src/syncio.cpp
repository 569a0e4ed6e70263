// Synchronous file and standard-output streams. Writes go straight to the system, so a
// failed write is reported by the call that made it.
#include <velkano/error.h>
#include <velkano/regular_file.h>
#include <velkano/syncio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

// The stream is connected exactly while fd is 0 or more. An empty path is what marks standard
// output, which works because VELK_SyncIo_File_new refuses empty paths.
struct VELK_SYNCIO {
  std::string path;  // empty for standard output
  int creationMode = VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING;
  uint32_t flags = 0;
  int fd = -1;
};

namespace {

bool isStdout(const VELK_SYNCIO *io) { return io->path.empty(); }

// Loops because write may take only part of the data: if 10 bytes are asked for and 4 are taken,
// the next round starts at the fifth with 6 left. A call interrupted by a signal is repeated.
// After an error, the bytes already written stay written.
int writeAll(int fd, const uint8_t *bytes, size_t len) {
  while (len > 0) {
    const ssize_t n = write(fd, bytes, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return VELK_ERROR_IO;
    }
    bytes += n;
    len -= static_cast<size_t>(n);
  }
  return 0;
}

int openFlagsOf(const VELK_SYNCIO *io) {
  const bool reads = io->flags & VELK_SYNCIO_FILE_FLAGS_READ;
  bool writes = io->flags & VELK_SYNCIO_FILE_FLAGS_WRITE;
  // Without a direction flag the creation mode decides: opening an existing file reads, both
  // creating modes write.
  if (!reads && !writes) writes = io->creationMode != VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING;
  int flags = O_CLOEXEC | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
  if (io->creationMode == VELK_SYNCIO_FILE_CREATIONMODE_CREATENEW)
    flags |= O_CREAT | O_EXCL;  // with O_EXCL an existing link is never followed
  else if (io->creationMode == VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS)
    flags |= O_CREAT | O_TRUNC;
  return flags;
}

mode_t createModeOf(uint32_t flags) {
  mode_t mode = 0;
  if (flags & VELK_SYNCIO_FILE_FLAGS_UREAD) mode |= S_IRUSR;
  if (flags & VELK_SYNCIO_FILE_FLAGS_UWRITE) mode |= S_IWUSR;
  if (flags & VELK_SYNCIO_FILE_FLAGS_GREAD) mode |= S_IRGRP;
  if (flags & VELK_SYNCIO_FILE_FLAGS_GWRITE) mode |= S_IWGRP;
  // When no permission flag was added, the owner gets read and write access and nobody else gets
  // any.
  return mode ? mode : S_IRUSR | S_IWUSR;
}

}  // namespace

VELK_SYNCIO *VELK_SyncIo_File_new(const char *path, int creationMode) {
  if (!path || !*path || creationMode < VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING ||
      creationMode > VELK_SYNCIO_FILE_CREATIONMODE_CREATEALWAYS)
    return nullptr;
  auto *io = new VELK_SYNCIO;
  io->path = path;
  io->creationMode = creationMode;
  return io;
}

VELK_SYNCIO *VELK_SyncIo_File_fromStdout(void) {
  auto *io = new VELK_SYNCIO;
  io->flags = VELK_SYNCIO_FILE_FLAGS_WRITE;
  return io;
}

// Flags accumulate and cannot be cleared. They are looked at only while connecting, so adding some
// to an open stream has no effect until it is connected again.
void VELK_SyncIo_AddFlags(VELK_SYNCIO *io, uint32_t flags) {
  if (io) io->flags |= flags;
}

int VELK_SyncIo_Connect(VELK_SYNCIO *io) {
  if (!io) return VELK_ERROR_INVALID;
  if (io->fd >= 0) return VELK_ERROR_FOUND;
  if (isStdout(io)) {
    io->fd = STDOUT_FILENO;
    return 0;
  }
  const int fd = VELK_RegularFile_Open(io->path.c_str(), openFlagsOf(io), createModeOf(io->flags));
  // errno must be read before any other call can change it. VELK_ERROR_FOUND here means that the
  // file exists, while above it means that the stream is already connected.
  if (fd < 0)
    return errno == ENOENT   ? VELK_ERROR_NOT_FOUND
           : errno == EEXIST ? VELK_ERROR_FOUND
                             : VELK_ERROR_IO;
  io->fd = fd;
  return 0;
}

int VELK_SyncIo_Disconnect(VELK_SYNCIO *io) {
  if (!io) return VELK_ERROR_INVALID;
  if (io->fd < 0) return VELK_ERROR_NOT_OPEN;
  // Standard output is not closed, since the rest of the process shares that descriptor; it is
  // only detached from the stream.
  const int rc = isStdout(io) || close(io->fd) == 0 ? 0 : VELK_ERROR_IO;
  // Reset even when close failed, so that the same number is not closed twice, by which time it
  // might belong to another file.
  io->fd = -1;
  return rc;
}

int VELK_SyncIo_WriteForced(VELK_SYNCIO *io, const uint8_t *bytes, uint32_t len) {
  if (!io || (!bytes && len)) return VELK_ERROR_INVALID;
  if (io->fd < 0) return VELK_ERROR_NOT_OPEN;
  // Text printed through stdio before must not come after ours.
  if (isStdout(io)) fflush(stdout);
  return writeAll(io->fd, bytes, len);
}

int VELK_SyncIo_WriteString(VELK_SYNCIO *io, const char *text) {
  if (!text) return VELK_ERROR_INVALID;
  return VELK_SyncIo_WriteForced(io, reinterpret_cast<const uint8_t *>(text), strlen(text));
}

int VELK_SyncIo_Read(VELK_SYNCIO *io, uint8_t *buf, uint32_t size) {
  if (!io || !buf) return VELK_ERROR_INVALID;
  if (io->fd < 0) return VELK_ERROR_NOT_OPEN;
  // The count is returned as int, so one read stays below 2 GiB.
  const size_t wanted = size > 0x7fffffffu ? 0x7fffffffu : size;
  ssize_t n;
  while ((n = read(io->fd, buf, wanted)) < 0 && errno == EINTR) {
  }
  // 0 means end of file. A positive result may be smaller than size, so a caller that needs a full
  // buffer has to call again.
  return n < 0 ? VELK_ERROR_IO : static_cast<int>(n);
}

// Files have no buffer in this process, so for them there is nothing to do; this does not force
// data to the disk.
int VELK_SyncIo_Flush(VELK_SYNCIO *io) {
  if (!io) return VELK_ERROR_INVALID;
  if (io->fd < 0) return VELK_ERROR_NOT_OPEN;
  if (isStdout(io)) fflush(stdout);
  return 0;
}

void VELK_SyncIo_free(VELK_SYNCIO *io) {
  if (!io) return;
  // The result of closing is dropped here. A caller that must know about it calls
  // VELK_SyncIo_Disconnect first.
  if (io->fd >= 0) VELK_SyncIo_Disconnect(io);
  delete io;
}
