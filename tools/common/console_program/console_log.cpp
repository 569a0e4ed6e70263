// The console log and the text domain of a command-line program.
#include "console_program/console_log.h"

#include <velkano/i18n.h>
#include <velkano/logger.h>

namespace console_program {

// The null first argument selects the default log, the same one the error lines below write to, so
// call this before the binding functions.
void openConsoleLog(const char *ident) {
  VELK_Logger_Open(nullptr, ident, nullptr, VELK_LoggerType_Console, VELK_LoggerFacility_User);
  VELK_Logger_SetLevel(nullptr, VELK_LoggerLevel_Warning);
}

bool bindTextDomainFolder(const char *domain) {
  int rv = VELK_I18N_BindTextDomain_Dir(domain, "share/locale");
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Could not bind textdomain (%d)", rv);
    return false;
  }
  return true;
}

void setTextDomainCodeset(const char *domain) {
  int rv = VELK_I18N_BindTextDomain_Codeset(domain, "UTF-8");
  // Only logged and not returned: the caller carries on and cannot tell that it failed.
  if (rv < 0) VELK_LOG_ERROR(nullptr, "Could not set codeset (%d)", rv);
}

}  // namespace console_program
