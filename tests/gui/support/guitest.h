#pragma once
// Support for tests that drive real FOX widgets: a display (the one in DISPLAY, or a
// private virtual X server started on first use), one application object per process,
// events sent the way the toolkit sends a user's clicks and keys, modal dialogs run with
// queued actions, and window pictures saved as PNG files.
#include <functional>
#include <string>

#include <fx.h>

class FXXApp;

namespace guitest {

// The process's application, created, with the display open and the theme applied. The
// program's icon folder of the build is registered.
FXXApp *app();
// Makes app() create its application with factory (for tests of an application class of
// their own); call before the first app(). The factory gets the name to give the object.
void setAppFactory(FXXApp *(*factory)(const FXString &name));

// Handles every pending event and repaint.
void flush();

// Sends a left click (press and release) at window coordinates x, y.
void click(FXWindow *w, FXint x, FXint y, FXuint state = 0, FXint clicks = 1);
void rightClick(FXWindow *w, FXint x, FXint y);
// Sends a key press and release with the key code and its text ("" for keys without).
void key(FXWindow *w, FXuint code, const char *text = "", FXuint state = 0);
// Types text character by character into w.
void type(FXWindow *w, const std::string &text);
// SEL_COMMAND with id to target, as a button with that target and id sends.
long command(FXObject *target, FXSelector id, void *data = nullptr);

// Runs dialog->execute() while action runs once the dialog is shown (from the event loop,
// as a user would act). action must end the dialog (Ok, Cancel, or a button's command).
// Returns what execute() returned.
FXuint runModal(FXDialogBox *dialog, const std::function<void(FXDialogBox *)> &action);
// Queues action to run from the event loop soon (used to answer modal dialogs that code
// under test opens itself). The active modal window is found with findModal().
void later(const std::function<void()> &action, FXuint ms = 20);
// Drops the queued actions that have not run yet, so that none outlives the test that
// queued it.
void dropPendingActions();
// The window of the innermost modal loop, or NULL.
FXWindow *findModal();
// The first child (depth-first) of w that is of class T and passes the test.
template <class T>
T *findChild(FXWindow *w, const std::function<bool(T *)> &test = nullptr) {
  for (FXWindow *c = w->getFirst(); c; c = c->getNext()) {
    if (auto *t = dynamic_cast<T *>(c))
      if (!test || test(t)) return t;
    if (auto *deeper = findChild<T>(c, test)) return deeper;
  }
  return nullptr;
}

// A top-level window of the given size to put widgets in; shown when show() is called.
FXMainWindow *newWindow(const char *title, FXint w, FXint h);
// Shows and lays out a top-level window and paints it.
void showWindow(FXTopWindow *w);

// Saves a picture of what window shows to path (PNG) → false on failure.
bool savePicture(FXWindow *window, const std::string &path);
// The same of the screen where the window lies, with the pop-up windows (open drop-down
// lists, menus) over it.
bool saveScreenPicture(FXWindow *window, const std::string &path);
// The folder for pictures: $BRINDOR_SCREENSHOTS, or NULL when pictures are not wanted.
const char *pictureFolder();

}  // namespace guitest
