/*
 * Counts initialisations under a mutex, sets the message locale when the count leaves zero, and
 * reports failed assertions.
 */
#include <velkano/error.h>
#include <velkano/init.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex initMutex;
int initCount = 0;

}  // namespace

int VELK_Init(void) {
  std::lock_guard<std::mutex> lock(initMutex);
  if (initCount == 0) {
    // Messages follow the user's language; numbers and the rest stay in the "C" forms.
    setlocale(LC_MESSAGES, "");
  }
  ++initCount;
  return 0;
}

int VELK_Fini(void) {
  std::lock_guard<std::mutex> lock(initMutex);
  // An unmatched call is refused, so the count cannot go below zero.
  if (initCount == 0) return VELK_ERROR_INVALID;
  --initCount;
  return 0;
}

int VELK_IsInitialised(void) {
  std::lock_guard<std::mutex> lock(initMutex);
  return initCount;
}

// Does not return: the message is flushed and the process aborted, so code after a failed check
// does not run.
void VELK_AssertFailed(const char *expression, const char *function, const char *file, int line) {
  fprintf(stderr, "Assertion failed in %s (%s:%d): %s\n", function ? function : "?",
          file ? file : "?", line, expression ? expression : "?");
  fflush(stderr);
  abort();
}
