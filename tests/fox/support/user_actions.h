#pragma once
// Steps of a user in the tests of modules, views, editors, tables and the main window, made of
// the clicks and keys of guitest::user: pressing a dialog's button by a click.
#include <string>

#include <fx.h>
#include <fxkeys.h>

#include <gtest/gtest.h>

#include "../lib/dialogs/user_steps.h"

namespace useractions {

// Clicks the button below w that sends id (Ok: FXDialogBox::ID_ACCEPT, Cancel: ID_CANCEL, a
// question's Yes: FXMessageBox::ID_CLICKED_YES, ...) → whether there was one to click.
inline bool press(FXWindow *w, FXSelector id) {
  FXButton *button = usersteps::buttonWithId(w, id);
  EXPECT_NE(nullptr, button) << "no button with id " << id;
  if (button == nullptr) return false;
  usersteps::bringOnScreen(button);
  guitest::user::click(button);
  return true;
}
inline bool clickOk(FXWindow *dialog) { return press(dialog, FXDialogBox::ID_ACCEPT); }
inline bool clickCancel(FXWindow *dialog) { return press(dialog, FXDialogBox::ID_CANCEL); }

}  // namespace useractions
