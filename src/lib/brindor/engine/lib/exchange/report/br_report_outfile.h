#pragma once
// An output file that appears whole or not at all: written under a unique temporary name in
// the target's folder and renamed onto the target only when everything was written. The
// temporary file is removed when the object dies uncommitted and when the process is ended
// by SIGINT, SIGTERM or SIGHUP.
#include <string>

#include <velkano/holders.h>

typedef struct VELK_SYNCIO VELK_SYNCIO;

namespace br_report {

class OutFile {
 public:
  explicit OutFile(std::string target) : target_(std::move(target)) {}
  ~OutFile();
  OutFile(const OutFile &) = delete;
  OutFile &operator=(const OutFile &) = delete;

  // Creates the temporary file (owner-only) → 0 or a negative code; path() names it.
  int create();
  // A connected stream on the temporary file → 0 or a negative code; stream() hands it out.
  int open();
  VELK_SYNCIO *stream() const { return io_; }
  const std::string &path() const { return tmp_; }
  // Closes the stream (when open) and moves the file onto the target → 0 or a negative code.
  int commit();

 private:
  std::string target_;
  std::string tmp_;
  velk::OutFilePtr file_;
  VELK_SYNCIO *io_ = nullptr;
};

}  // namespace br_report
