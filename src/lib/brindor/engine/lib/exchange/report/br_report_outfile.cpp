// Output files that replace their target only once they are complete.
#include <engine/lib/exchange/report/br_report_outfile.h>

#include <cstdio>
#include <unistd.h>

#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/syncio.h>

namespace br_report {

OutFile::~OutFile() {
  VELK_SyncIo_free(io_);
  if (!committed_ && !tmp_.empty())
    unlink(tmp_.c_str());
}

int OutFile::create() {
  if (target_.empty())
    return VELK_ERROR_INVALID;
  const size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (base.empty())
    return VELK_ERROR_INVALID;
  velk::BufferPtr buf = velk::newBuffer(256);
  const int fd = VELK_Directory_CreateTempFile(folder.c_str(), ("." + base + ".").c_str(), buf.get());
  if (fd < 0)
    return fd;
  close(fd);
  tmp_ = VELK_Buffer_GetStart(buf.get());
  return 0;
}

int OutFile::open() {
  int rv = create();
  if (rv < 0)
    return rv;
  io_ = VELK_SyncIo_File_new(tmp_.c_str(), VELK_SYNCIO_FILE_CREATIONMODE_OPENEXISTING);
  if (io_ == nullptr)
    return VELK_ERROR_INVALID;
  VELK_SyncIo_AddFlags(io_, VELK_SYNCIO_FILE_FLAGS_WRITE);
  return VELK_SyncIo_Connect(io_);
}

int OutFile::commit() {
  if (io_) {
    int rv = VELK_SyncIo_Disconnect(io_);
    VELK_SyncIo_free(io_);
    io_ = nullptr;
    if (rv < 0)
      return rv;
  }
  if (tmp_.empty() || rename(tmp_.c_str(), target_.c_str()) != 0)
    return VELK_ERROR_IO;
  committed_ = true;
  return 0;
}

}  // namespace br_report
