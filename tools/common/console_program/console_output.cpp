// The end of a command's standard output.
#include "console_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <velkano/logger.h>

namespace console_program {

int finishStandardOutput(int status, int failureStatus) {
  // Cleared so that an old code is not blamed. If only an earlier write failed, the flush may
  // succeed and err stays 0, which gives the plain "write error" text.
  errno = 0;
  const bool flushed = fflush(stdout) == 0;
  const int err = errno;
  // A command that already failed keeps its own status.
  if ((flushed && !ferror(stdout)) || status != 0)
    return status;
  fprintf(stderr, "ERROR: Could not write to standard output: %s\n", err ? strerror(err) : "write error");
  return failureStatus;
}

int documentedStatus(int status, int highest, int fallback) {
  // With highest 3, a status of 2 stays, while -1 or 4 becomes fallback.
  if (status >= 0 && status <= highest) return status;
  VELK_LOG_ERROR(nullptr, "Command ended with status %d, reported as %d", status, fallback);
  return fallback;
}

}  // namespace console_program
