/*
 * Turns result codes into short texts and keeps one free-form failure reason per thread. The two
 * parts are independent: the first searches a constant table, the second sets, clears and takes a
 * thread-local string. A reason has to be taken on the thread that set it, as other threads see
 * their own.
 */
#include <velkano/error.h>
#include <velkano/error_reason.h>

#include "gui_internal.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

struct ErrorText {
  int code;
  const char *text;
};

const ErrorText kErrorTexts[] = {
    {VELK_SUCCESS, "success"},
    {VELK_ERROR_GENERIC, "generic error"},
    {VELK_ERROR_USER_ABORTED, "aborted by user"},
    {VELK_ERROR_FOUND, "already present"},
    {VELK_ERROR_INVALID, "invalid argument"},
    {VELK_ERROR_NOT_OPEN, "not open"},
    {VELK_ERROR_TIMEOUT, "timed out"},
    {VELK_ERROR_NOT_FOUND, "not found"},
    {VELK_ERROR_NO_DATA, "no data"},
    {VELK_ERROR_NOT_AVAILABLE, "not available"},
    {VELK_ERROR_NOT_SUPPORTED, "not supported"},
    {STV_ERROR_CHANGED, "changed since it was read"},
    {VELK_ERROR_BAD_DATA, "bad data"},
    {VELK_ERROR_IO, "input/output error"},
    {VELK_ERROR_INTERNAL, "internal object missing"},
};

}  // namespace

int VELK_Error_ToString(int code, char *buffer, int size) {
  if (!buffer || size <= 0) return VELK_ERROR_INVALID;
  for (const auto &e : kErrorTexts) {
    if (e.code == code) {
      // snprintf cuts a long text to size and still ends it with a NUL.
      snprintf(buffer, size, "%s", e.text);
      return 0;
    }
  }
  snprintf(buffer, size, "unknown error (%d)", code);
  return 0;
}

// The reason of the last failure, per thread (<velkano/error_reason.h>).

namespace {

thread_local std::string reason;

}  // namespace

void VELK_Error_SetReasonf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  // Replaces an earlier reason, so the latest one counts.
  reason = velk_gui::formatV(format, args);
  va_end(args);
}

void VELK_Error_ClearReason(void) { reason.clear(); }

// Taking empties the reason, so a second call returns 0. With size 0 nothing is written, but a
// pending reason is still dropped and reported as 1.
int VELK_Error_TakeReason(char *buffer, int size) {
  if (size > 0) buffer[0] = 0;
  if (reason.empty()) return 0;
  if (size > 0) snprintf(buffer, static_cast<size_t>(size), "%s", reason.c_str());
  reason.clear();
  return 1;
}
