// The console GUI: output in the terminal's character set.
#include <langinfo.h>
#include <locale.h>

#include <string>

#include "console_gui.h"

namespace brindorcli {

namespace {

// The character set of the user's locale, e.g. "UTF-8"; read from a locale object so that
// the program's own locale (and with it number formats and case folding) stays "C".
std::string terminalCharSet() {
  locale_t userLocale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (userLocale == static_cast<locale_t>(0)) return "";
  std::string codeset = nl_langinfo_l(CODESET, userLocale);
  freelocale(userLocale);
  return codeset;
}

}  // namespace

GuiPtr newConsoleGui(bool nonInteractive) {
  GuiPtr gui(VELK_Gui_CGui_new());
  std::string charSet = terminalCharSet();
  // A set the converter does not know leaves the texts as they are (UTF-8).
  if (!charSet.empty()) VELK_Gui_SetCharSet(gui.get(), charSet.c_str());
  if (nonInteractive)
    VELK_Gui_AddFlags(gui.get(), VELK_GUI_FLAGS_NONINTERACTIVE);
  else
    VELK_Gui_SubFlags(gui.get(), VELK_GUI_FLAGS_NONINTERACTIVE);
  return gui;
}

}  // namespace brindorcli
