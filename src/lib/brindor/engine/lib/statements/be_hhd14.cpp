// HHD 1.3/1.4 challenge to flicker code: the banking layer's translation, logged here.
#include <engine/lib/statements/be_hhd14.h>

#include <string>

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <zentavo/hhd.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

int BE_HHD14_Translate(const char *challenge, VELK_BUFFER *flickerCode) {
  if (!challenge || !flickerCode) return VELK_ERROR_INVALID;
  std::string code, error;
  // The buffer is touched only once the whole code is known, so a failure leaves it alone.
  if (!zv::hhdFlickerCode(challenge, &code, &error)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "%s", error.c_str());
    return VELK_ERROR_INVALID;
  }
  VELK_Buffer_AppendString(flickerCode, code.c_str());
  return 0;
}
