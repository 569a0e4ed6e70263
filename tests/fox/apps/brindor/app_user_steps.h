#pragma once
// Steps of a user in the main window's tests, made of the clicks and keys of guitest::user:
// a command chosen from the window's menus with the mouse, a file chooser answered by
// typing the file's name, and the setup wizard's database page filled in.
#include <initializer_list>
#include <string>

#include <fx.h>
#include <fxkeys.h>
#include <gtest/gtest.h>

#include <dialogs/wizards/setup/ff_setupwiz_db.h>

#include "guitest.h"
#include "mainwindow.h"
#include "user_actions.h"
#include "user_windows.h"

namespace appsteps {

// Chooses the entry at the end of path ("Database Maintenance...", "Check Database") of the
// window's menu named menu ("Extra") with the mouse; the window is shown first when it is not.
inline void choose(MainWindow *win, const char *menu, std::initializer_list<const char *> path) {
  if (!win->shown()) guitest::showWindow(win);
  foxtest::clickMenuEntry(win->getMenuBar(), menu, path);
}

// Answers the next file chooser as a user: its name field retyped with path, then Return;
// an empty path clicks Cancel. *typed (when given) becomes true once the name was entered.
inline void answerFileChooser(const std::string &path, bool *typed = nullptr) {
  guitest::laterWithModal<FXFileDialog>([path, typed](FXFileDialog *chooser) {
    if (path.empty()) {
      usersteps::cancel(chooser);
      return;
    }
    auto *name = guitest::findChild<FXTextField>(chooser, [](FXTextField *f) { return f->isEditable(); });
    ASSERT_NE(nullptr, name);
    usersteps::retype(name, path);
    guitest::user::key(KEY_Return);
    if (typed) *typed = true;
  });
}

// Fills the setup wizard's database page as a user does: "Folder" chosen from the list of
// kinds, the folder's path typed → whether the kind was chosen.
inline bool enterDatabase(FF_SetupWiz_Db *db, const std::string &path) {
  const bool chosen = usersteps::pick(db->getModuleCombo(), "Folder");
  usersteps::retype(db->getPathField(), path);
  return chosen;
}

}  // namespace appsteps
