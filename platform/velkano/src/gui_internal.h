#pragma once
// Shared inside the GUI family: the GUI structure and small text helpers.
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <velkano/holders.h>

namespace velk_gui {

// printf-style formatting into a string.
std::string formatV(const char *format, va_list args);
// text converted from UTF-8 to the GUI's output character set.
std::string toOutputCharSet(const VELK_GUI *gui, std::string_view text);
}  // namespace velk_gui

struct VELK_GUI {
  VELK_INHERIT_ELEMENT(VELK_GUI);
  uint32_t flags = 0;
  std::string charSet;
  velk::DbNodePtr passwordDb;
  bool passwordDbPersistent = false;
  std::vector<uint32_t> openProgress;  // ids of open progress displays, innermost last

  VELK_GUI_MESSAGEBOX_FN messageBoxFn = nullptr;
  VELK_GUI_INPUTBOX_FN inputBoxFn = nullptr;
  VELK_GUI_PROGRESS_START_FN progressStartFn = nullptr;
  VELK_GUI_PROGRESS_ADVANCE_FN progressAdvanceFn = nullptr;
  VELK_GUI_PROGRESS_LOG_FN progressLogFn = nullptr;
  VELK_GUI_PROGRESS_END_FN progressEndFn = nullptr;
  VELK_GUI_PRINT_FN printFn = nullptr;
  VELK_GUI_GETPASSWORD_FN getPasswordFn = nullptr;
  VELK_GUI_SETPASSWORDSTATUS_FN setPasswordStatusFn = nullptr;
  VELK_GUI_CHECKCERT_FN checkCertFn = nullptr;
  VELK_GUI_LOG_HOOK_FN logHookFn = nullptr;
  VELK_GUI_EXEC_DIALOG_FN execDialogFn = nullptr;
};
