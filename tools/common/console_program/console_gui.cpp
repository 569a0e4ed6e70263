// The console GUI with the character set and interaction a program asks for.
#include "console_program/console_gui.h"

#include <langinfo.h>
#include <locale.h>

#include <velkano/gui.h>

namespace console_program {

velk::GuiPtr newConsoleGui(const char *charSet, bool nonInteractive) {
  velk::GuiPtr gui(VELK_Gui_CGui_new());
  if (charSet) VELK_Gui_SetCharSet(gui.get(), charSet);
  if (nonInteractive)
    VELK_Gui_AddFlags(gui.get(), VELK_GUI_FLAGS_NONINTERACTIVE);
  else
    VELK_Gui_SubFlags(gui.get(), VELK_GUI_FLAGS_NONINTERACTIVE);
  return gui;
}

// Read from a locale object so that the program's own locale (and with it number formats and
// case folding) stays "C".
std::string terminalCharSet() {
  locale_t userLocale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (userLocale == static_cast<locale_t>(0)) return "";
  std::string codeset = nl_langinfo_l(CODESET, userLocale);
  freelocale(userLocale);
  return codeset;
}

velk::GuiPtr newTerminalConsoleGui(bool nonInteractive) {
  std::string charSet = terminalCharSet();
  // A set the converter does not know leaves the texts as they are (UTF-8).
  return newConsoleGui(charSet.empty() ? nullptr : charSet.c_str(), nonInteractive);
}

}  // namespace console_program
