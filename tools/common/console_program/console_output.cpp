// The end of a command's standard output.
#include "console_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace console_program {

int finishStandardOutput(int status, int failureStatus) {
  errno = 0;
  const bool flushed = fflush(stdout) == 0;
  const int err = errno;
  if ((flushed && !ferror(stdout)) || status != 0)
    return status;
  fprintf(stderr, "ERROR: Could not write to standard output: %s\n", err ? strerror(err) : "write error");
  return failureStatus;
}

}  // namespace console_program
