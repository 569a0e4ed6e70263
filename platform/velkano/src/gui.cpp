// The GUI object: slots, flags, output character set, password group, and the
// installed GUI with its connection to the logger.
#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <cstdio>

#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/logger_hook.h>

#include "callback_slot.h"
#include "field_accessors.h"
#include "gui_internal.h"

VELK_INHERIT_FUNCTIONS(VELK_GUI)

namespace {

VELK_GUI *installedGui = nullptr;
VELK_LOGGER_HOOK_FN previousLoggerHook = nullptr;
bool loggerHookInstalled = false;

// Hands every logger message to the installed GUI's log slot (and to a hook installed
// before the GUI). A message logged by the slot itself is not handed back to it.
void dispatchLogMessage(const char *domain, int level, const char *text) {
  static thread_local bool inHook = false;
  if (previousLoggerHook) previousLoggerHook(domain, level, text);
  VELK_GUI *gui = installedGui;
  if (inHook || !gui || !gui->logHookFn) return;
  inHook = true;
  gui->logHookFn(gui, domain, level, text);
  inHook = false;
}

// The dispatcher does something with a message only for a hook before the GUI or the GUI's log slot.
int dispatcherWantsMessage(const char *, int) {
  return previousLoggerHook || (installedGui && installedGui->logHookFn);
}

bool isUtf8Name(const std::string &charSet) {
  return charSet.empty() || strcasecmp(charSet.c_str(), "UTF-8") == 0 ||
         strcasecmp(charSet.c_str(), "UTF8") == 0;
}

// iconv_t is a pointer to void.
using ConverterPtr = velk::Owned<void, iconv_close>;

ConverterPtr openConverter(const std::string &charSet) {
  iconv_t cd = iconv_open((charSet + "//TRANSLIT").c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return ConverterPtr(cd);
}

}  // namespace

namespace velk_gui {

std::string formatV(const char *format, va_list args) {
  if (!format) return std::string();
  va_list copy;
  va_copy(copy, args);
  int n = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string text(static_cast<size_t>(n) + 1, '\0');
  vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<size_t>(n));
  return text;
}

std::string toOutputCharSet(const VELK_GUI *gui, std::string_view text) {
  if (!gui || isUtf8Name(gui->charSet)) return std::string(text);
  auto cd = openConverter(gui->charSet);
  if (!cd) return std::string(text);
  std::string out;
  std::string input(text);
  char *in = input.data();
  size_t inLeft = input.size();
  char chunk[256];
  while (inLeft > 0) {
    char *o = chunk;
    size_t outLeft = sizeof chunk;
    size_t rv = iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &o, &outLeft);
    out.append(chunk, sizeof chunk - outLeft);
    if (rv == static_cast<size_t>(-1) && errno != E2BIG) {
      // A byte that cannot be converted shows as "?".
      out += '?';
      in++;
      inLeft--;
    }
  }
  return out;
}

}  // namespace velk_gui

VELK_GUI *VELK_Gui_new(void) {
  auto *gui = new VELK_GUI;
  VELK_INHERIT_INIT(VELK_GUI, gui);
  return gui;
}

void VELK_Gui_free(VELK_GUI *gui) {
  if (!gui) return;
  if (installedGui == gui) VELK_Gui_SetGui(nullptr);
  VELK_INHERIT_FINI(VELK_GUI, gui);
  delete gui;
}

// VELK_Gui_Set<Name> of every callback slot.
#define VELK_GUI_SETTER(Fn, Name, member) VELK_SLOT_SETTER(Fn, VELK_Gui_Set##Name, VELK_GUI, member)
VELK_GUI_CALLBACKS(VELK_GUI_SETTER)
#undef VELK_GUI_SETTER

void VELK_Gui_SetGui(VELK_GUI *gui) {
  installedGui = gui;
  if (gui && !loggerHookInstalled) {
    previousLoggerHook = VELK_Logger_SetHookFnWithWants(dispatchLogMessage, dispatcherWantsMessage);
    loggerHookInstalled = true;
  } else if (!gui && loggerHookInstalled) {
    VELK_Logger_SetHookFn(previousLoggerHook);
    previousLoggerHook = nullptr;
    loggerHookInstalled = false;
  }
}

VELK_GUI *VELK_Gui_GetGui(void) { return installedGui; }

VELK_FLAGS_ACCESSORS(VELK_Gui, VELK_GUI, flags)

int VELK_Gui_SetCharSet(VELK_GUI *gui, const char *charSet) {
  VELK_ASSERT(gui);
  std::string name = charSet ? charSet : "";
  if (!isUtf8Name(name) && !openConverter(name)) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Unknown character set \"%s\"", name.c_str());
    return VELK_ERROR_INVALID;
  }
  gui->charSet = name;
  return 0;
}

const char *VELK_Gui_GetCharSet(const VELK_GUI *gui) {
  VELK_ASSERT(gui);
  return gui->charSet.empty() ? nullptr : gui->charSet.c_str();
}

void VELK_Gui_SetPasswordDb(VELK_GUI *gui, VELK_DB_NODE *group, int persistent) {
  VELK_ASSERT(gui);
  if (gui->passwordDb.get() != group) gui->passwordDb.reset(group);
  gui->passwordDbPersistent = persistent != 0;
}

VELK_DB_NODE *VELK_Gui_GetPasswordDb(const VELK_GUI *gui) {
  VELK_ASSERT(gui);
  return gui->passwordDb.get();
}
