// The banking library initialised around the work of one command.
#include "banking_session.h"

#include <cstdio>

#include <velkano/logger.h>
#include <zentavo/banking.h>

namespace brindorcli {

int runWithBanking(ZV_BANKING *banking, const std::function<int()> &work) {
  int rv = ZV_Banking_Init(banking);
  if (rv != 0) {
    VELK_LOG_ERROR(nullptr, "Error on init (%d)", rv);
    return 2;
  }
  int status = work();
  // Ended on every path, so that no command leaves the library initialised.
  rv = ZV_Banking_Fini(banking);
  if (status != 0) return status;
  if (rv != 0) {
    fprintf(stderr, "ERROR: Error on deinit (%d)\n", rv);
    return 5;
  }
  return 0;
}

}  // namespace brindorcli
