/*
 * Appends log records to a file in the user data folder and shifts older logs aside at setup.
 * setupLogFile has to run first: until it has set the path and turned file logging on,
 * writeLogMessage drops each record. A later failure to write turns file logging off again, with a
 * note on stderr, and it stays off until the next setup.
 */
#include <gui/ff_gui.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <velkano/directory.h>
#include <velkano/fslock.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

namespace {

constexpr const char *kLogDomain = "brindor";
constexpr int kBackups = 5;
using FSLockPtr = velk::Owned<VELK_FSLOCK, VELK_FSLock_free>;

bool fileExists(const FXString &path) {
  return access(path.text(), F_OK) == 0;
}

}  // namespace

FF_Gui::FF_Gui(FXApp *app, const FXString &folder) : FOX16_Gui(app), userDataFolder(folder) {}

FF_Gui::~FF_Gui() = default;

void FF_Gui::setupLogFile(bool debug) {
  logFilePath = userDataFolder + "/log";
  levelLimit = debug ? VELK_LoggerLevel_Verbous : VELK_LoggerLevel_Info;
  // Works from the oldest slot down, so each rename finds its target vacated: log.4.bak becomes
  // log.5.bak first, and log becomes log.1.bak last. Counting upwards would carry the current log
  // through all the slots.
  for (int i = kBackups; i >= 1; i--) {
    const FXString target = logFilePath + FXStringFormat(".%d.bak", i);
    const FXString source = i == 1 ? logFilePath : logFilePath + FXStringFormat(".%d.bak", i - 1);
    if (fileExists(target))
      unlink(target.text());
    if (fileExists(source) && rename(source.text(), target.text()) != 0) {
      VELK_LOG_ERROR(kLogDomain, "Unable to rename [%s] to [%s]: %s", source.text(), target.text(),
                     strerror(errno));
      return;
    }
  }
  fileLogging = true;
}

int FF_Gui::writeLogMessage(const char *logDomain, int level, const char *text) {
  // Higher levels are more detailed: with the limit 6 a record of level 7 is dropped.
  if (!fileLogging || level > levelLimit)
    return 0;
  velk::BufferPtr record = velk::newBuffer(256);
  if (VELK_Logger_CreateLogMessage(logDomain, level, text, record.get()) < 0) {
    fileLogging = false;
    fprintf(stderr, "Unable to generate log message, turning off logging.\n");
    return 0;
  }
  if (VELK_Directory_GetPath(logFilePath.text(), VELK_PATH_FLAGS_NAMEISFILE) < 0) {
    fileLogging = false;
    fprintf(stderr, "Unable to get logfile, turning off logging.\n");
    return 0;
  }
  FSLockPtr lock(VELK_FSLock_new(logFilePath.text(), VELK_FSLOCK_TYPE_FILE));
  if (!lock || VELK_FSLock_Lock(lock.get(), 30) < 0) {
    fileLogging = false;
    fprintf(stderr, "Unable to lock logfile, turning off logging.\n");
    return 0;
  }
  // Owner-only from its creation on: the log may hold account data.
  int fd = open(logFilePath.text(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    fileLogging = false;
    fprintf(stderr, "Unable to open logfile, turning off logging.\n");
    return 0;
  }
  const char *bytes = VELK_Buffer_GetStart(record.get());
  size_t left = VELK_Buffer_GetUsedBytes(record.get());
  bool ok = true;
  // write may take only a part: of 300 bytes it may accept 200, leaving 100 for the next round.
  while (left > 0) {
    ssize_t n = write(fd, bytes, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    bytes += n;
    left -= (size_t)n;
  }
  // close stands first in the condition, so the descriptor is closed after a failed write too.
  if (close(fd) != 0 || !ok) {
    fileLogging = false;
    fprintf(stderr, "Unable to close logfile, turning off logging.\n");
    return 0;
  }
  return 1;
}
