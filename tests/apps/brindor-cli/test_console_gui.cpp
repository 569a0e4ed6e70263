// The console GUI writes in the character set of the user's locale.
#include <gtest/gtest.h>

#include <string>

#include <velkano/gui.h>
#include <velkano/init.h>

#include "console_gui.h"
#include "testsupport.h"

namespace {

// LC_ALL is set before the GUI is built, and the result is copied into a string before the GUI
// goes out of scope.
std::string charSetUnder(const char *locale) {
  testsupport::ScopedEnv all("LC_ALL", locale);
  velk::GuiPtr gui = brindorcli::newConsoleGui(false);
  const char *charSet = VELK_Gui_GetCharSet(gui.get());
  // A null pointer cannot initialise a std::string; as "" it simply fails the comparison.
  return charSet ? charSet : "";
}

TEST(ConsoleGui, TakesTheCharacterSetOfTheLocale) {
  ASSERT_EQ(0, VELK_Init());
  EXPECT_EQ("UTF-8", charSetUnder("C.UTF-8"));
  // glibc's name for plain ASCII, its codeset in the C locale.
  EXPECT_EQ("ANSI_X3.4-1968", charSetUnder("C"));
  VELK_Fini();
}

TEST(ConsoleGui, NonInteractiveFlag) {
  velk::GuiPtr quiet = brindorcli::newConsoleGui(true);
  // Masked, so other flags cannot affect the result.
  EXPECT_EQ(VELK_GUI_FLAGS_NONINTERACTIVE, VELK_Gui_GetFlags(quiet.get()) & VELK_GUI_FLAGS_NONINTERACTIVE);
  velk::GuiPtr asking = brindorcli::newConsoleGui(false);
  EXPECT_EQ(0u, VELK_Gui_GetFlags(asking.get()) & VELK_GUI_FLAGS_NONINTERACTIVE);
}

}  // namespace
