#pragma once
// Shared by the TAN dialog tests: a settings store for the dialog sizes, a record of every
// log message, and a picture reader for painted windows.
#include <string>
#include <vector>

#include <fx.h>
#include <fxkeys.h>
#include <FXPNGImage.h>

#include <velkano/configmgr.h>
#include <velkano/logger.h>
#include <widgora/app.h>

#include "guitest.h"
#include "testsupport.h"

namespace tantest {

inline std::vector<std::string> &logLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void recordLog(const char *, int, const char *text) { logLines().push_back(text ? text : ""); }

// While it lives: the application keeps dialog settings in a fresh store, and every log
// message is recorded.
class Fixture {
public:
  Fixture() {
    app = guitest::app();
    mgr = VELK_ConfigMgr_Factory(("dir://" + dir.path()).c_str());
    app->setConfigManager(mgr);
    logLines().clear();
    previousHook = VELK_Logger_SetHookFn(recordLog);
  }
  ~Fixture() {
    delete owner_;
    VELK_Logger_SetHookFn(previousHook);
    app->setConfigManager(nullptr);
    VELK_ConfigMgr_free(mgr);
  }
  bool logged(const std::string &text) const {
    for (const auto &line : logLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // A window of 100 × 100 to own the dialogs under test, shown when shown; it lives as long
  // as the fixture.
  FXMainWindow *owner(bool shown = true) {
    owner_ = guitest::newWindow("owner", 100, 100);
    if (shown) guitest::showWindow(owner_);
    return owner_;
  }
  FXXApp *app;
  testsupport::TempDir dir;
  VELK_CONFIGMGR *mgr;
  VELK_LOGGER_HOOK_FN previousHook;

private:
  FXMainWindow *owner_ = nullptr;
};

}  // namespace tantest
