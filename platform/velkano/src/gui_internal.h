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

// The callback slots of a GUI: the callback's type, the name its setter VELK_Gui_Set<Name>
// has, and the member that holds it (NULL: the library's default behaviour).
#define VELK_GUI_CALLBACKS(X)                                         \
  X(VELK_GUI_MESSAGEBOX_FN, MessageBoxFn, messageBoxFn)               \
  X(VELK_GUI_INPUTBOX_FN, InputBoxFn, inputBoxFn)                     \
  X(VELK_GUI_PROGRESS_START_FN, ProgressStartFn, progressStartFn)     \
  X(VELK_GUI_PROGRESS_ADVANCE_FN, ProgressAdvanceFn, progressAdvanceFn) \
  X(VELK_GUI_PROGRESS_LOG_FN, ProgressLogFn, progressLogFn)           \
  X(VELK_GUI_PROGRESS_END_FN, ProgressEndFn, progressEndFn)           \
  X(VELK_GUI_PRINT_FN, PrintFn, printFn)                              \
  X(VELK_GUI_GETPASSWORD_FN, GetPasswordFn, getPasswordFn)            \
  X(VELK_GUI_SETPASSWORDSTATUS_FN, SetPasswordStatusFn, setPasswordStatusFn) \
  X(VELK_GUI_CHECKCERT_FN, CheckCertFn, checkCertFn)                  \
  X(VELK_GUI_LOG_HOOK_FN, LogHookFn, logHookFn)                       \
  X(VELK_GUI_EXEC_DIALOG_FN, ExecDialogFn, execDialogFn)

struct VELK_GUI {
  VELK_INHERIT_ELEMENT(VELK_GUI);
  uint32_t flags = 0;
  std::string charSet;
  velk::DbNodePtr passwordDb;
  bool passwordDbPersistent = false;
  std::vector<uint32_t> openProgress;  // ids of open progress displays, innermost last

#define VELK_GUI_CALLBACK_MEMBER(Fn, Name, member) Fn member = nullptr;
  VELK_GUI_CALLBACKS(VELK_GUI_CALLBACK_MEMBER)
#undef VELK_GUI_CALLBACK_MEMBER
};
