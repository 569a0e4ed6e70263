// Output files that replace their target only once they are complete.
#include <engine/lib/exchange/report/br_report_outfile.h>

#include <velkano/error.h>
#include <velkano/outfile.h>
#include <velkano/syncio.h>

namespace br_report {

OutFile::~OutFile() {
  // The stream is closed before the file object removes the uncommitted temporary file.
  VELK_SyncIo_free(io_);
}

int OutFile::create() {
  if (target_.empty() || target_.back() == '/')
    return VELK_ERROR_INVALID;
  file_.reset(VELK_OutFile_Open(target_.c_str()));
  if (!file_)
    return VELK_ERROR_IO;
  tmp_ = VELK_OutFile_GetTempPath(file_.get());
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
  if (!file_)
    return VELK_ERROR_IO;
  return VELK_OutFile_Commit(file_.get());
}

}  // namespace br_report
