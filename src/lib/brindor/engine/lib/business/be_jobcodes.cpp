// A new job number that no job of its type holds.
#include <engine/lib/business/be_jobcodes.h>

#include <engine/lib/book/be_book_jobcodes.h>
#include <engine/lib/business/be_idgen.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace {

// How many further seconds a new code tries when the one of this second is taken.
constexpr unsigned int kNewCodeTries = 100;

}  // namespace

int BE_Book_NewJobCode(BE_BOOK *book, int jobType, const char *prefix, VELK_BUFFER *buffer) {
  for (unsigned int step = 0; step < kNewCodeTries; step++) {
    velk::BufferPtr code = velk::newBuffer(64);
    if (int rv = BE_IdGen_MkIdAfter(prefix, step, code.get()); rv < 0) return rv;
    const int held = BE_Book_JobCodeHeld(book, jobType, 0, VELK_Buffer_GetStart(code.get()), nullptr);
    if (held < 0) return held;
    if (held == 0) {
      VELK_Buffer_AppendString(buffer, VELK_Buffer_GetStart(code.get()));
      return 0;
    }
  }
  VELK_LOG_ERROR(BE_LOGDOMAIN, "No free job code found with prefix [%s]", prefix ? prefix : "");
  return VELK_ERROR_FOUND;
}
