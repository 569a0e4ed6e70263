#pragma once
// Support for tests that drive real FOX widgets: a display (the one in DISPLAY, or a
// private virtual X server started on first use), one application object per process,
// a user's clicks and keys sent through the X server (namespace user), modal dialogs run
// with queued actions that end every modal loop when they fail, and window pictures saved
// as PNG files.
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

// ---- Direct events: not a user's step ----
// These hand an event or a command straight to one object, past the X server, the focus,
// grabs, modal loops and the window's parents: for messages the program or the toolkit
// sends itself. A test of what a user does uses namespace user below;
// scripts/check-user-steps refuses these in GUI tests unless the line or the one above says
// "// not a user's step: <why>".
// Sends a left click (press and release) at window coordinates x, y.
void click(FXWindow *w, FXint x, FXint y, FXuint state = 0, FXint clicks = 1);
void rightClick(FXWindow *w, FXint x, FXint y);
// Sends a key press and release with the key code and its text ("" for keys without).
void key(FXWindow *w, FXuint code, const char *text = "", FXuint state = 0);
// Types text character by character into w.
void type(FXWindow *w, const std::string &text);
// SEL_COMMAND with id to target, as a button with that target and id sends.
long command(FXObject *target, FXSelector id, void *data = nullptr);

// ---- Acting as a user: events through the X server ----
// The pointer moves, the buttons and the keys go to the X server (XTest) as a user's
// hands would send them; the server hands them to the window under the pointer or to the
// window with the keyboard focus, and the toolkit routes them from there (its focus chain,
// grabs, modal loops, default buttons). Each call then lets the application handle what
// followed until nothing is pending. Without a window manager, the X focus is given as a
// click-to-focus manager would: a click gives it to the clicked window's top-level window,
// a key given while a modal dialog is up goes to that dialog, and activate() gives it.
namespace user {
// Moves the pointer over x, y of w (window coordinates) and presses and releases the left
// button there; clicks 2 is a double click. Over a pop-up (a menu, a list) the pointer first
// rests a moment while the application handles what the move caused (a menu entry becomes
// active, a submenu opens), as a hand does. modifiers (SHIFTMASK, CONTROLMASK, ALTMASK)
// are held meanwhile. A single click never joins a click just before into a double click.
void click(FXWindow *w, FXint x, FXint y, FXint clicks = 1, FXuint modifiers = 0);
void doubleClick(FXWindow *w, FXint x, FXint y);
void rightClick(FXWindow *w, FXint x, FXint y);
// The same at the middle of w.
void click(FXWindow *w);
// Moves the pointer over x, y of w as a hand does, the last of two moves a pixel apart
// ending there; nothing is pressed.
void move(FXWindow *w, FXint x, FXint y);
// Presses and releases the key of keysym (KEY_Return, KEY_F2, KEY_a, ...) with the
// modifiers held.
void key(FXuint keysym, FXuint modifiers = 0);
// Types text (UTF-8) key by key; a character the keyboard map lacks gets a spare key.
void type(const std::string &text);
// Gives the X keyboard focus to the top-level window of w, as a window manager does when
// a window is shown or clicked.
void activate(FXWindow *w);
// The top-level windows of other programs, by their X ids (as a second program's main
// window): the first whose title begins with prefix and that is not except, or 0.
unsigned long findProgramWindow(const std::string &prefix, unsigned long except = 0);
// Gives the X keyboard focus to such a window, as a window manager does when the user clicks it.
void activateProgramWindow(unsigned long window);
// Asks it to close, as the window manager does for its close button.
void closeProgramWindow(unsigned long window);
// Lets the application handle events, timers and idle work until cond holds (true) or about
// ms milliseconds passed (false).
bool waitUntil(const std::function<bool()> &cond, int ms = 5000);
// Waits until w has the focus (w->hasFocus(): it is on the focus path of its top-level
// window, which has the X focus) → whether it came.
bool waitForFocus(FXWindow *w, int ms = 5000);
// Waits until the innermost modal window is a T → it, or NULL after ms milliseconds.
template <class T>
T *waitForModal(int ms = 5000);
// Whether a window manager manages the screen (it names its check window on the root): it
// then places, frames and maximises top-level windows itself.
bool windowManagerRuns();
}  // namespace user

// Runs dialog->execute() while action runs once the dialog is shown (from the event loop,
// as a user would act). action must end the dialog (Ok, Cancel, or a button's command).
// Returns what execute() returned.
FXuint runModal(FXDialogBox *dialog, const std::function<void(FXDialogBox *)> &action);
// Queues action to run from the event loop soon (used to answer modal dialogs that code
// under test opens itself). The active modal window is found with findModal().
// The watchdog: when a queued action fails (a failed ASSERT or EXPECT of the running test
// inside it, or an exception, which is reported as a failure), every running modal loop is
// ended (each returns 0), so the test goes on to its end and fails at once instead of
// waiting in a dialog nobody closes. The same happens, with a picture of the screen saved
// into the test's temporary folder, when a modal loop (a dialog, a message box the code under
// test opened, a menu run modally) waits for the modal wait limit with no queued action
// running over it: the click or key meant to end it went elsewhere, or nothing answers it.
void later(const std::function<void()> &action, FXuint ms = 20);
// Sets the modal wait limit (40 s at the start) → the limit before. For the tests of the
// watchdog itself.
int setModalWaitLimit(int ms);
// Drops the queued actions that have not run yet, so that none outlives the test that
// queued it.
void dropPendingActions();
// The window of the innermost modal loop, or NULL.
FXWindow *findModal();
// Queues action for the modal window once it is a T: a timer that fires while none is up
// (before the first run, or between two runs of a dialog that comes back) waits and tries
// again, up to about ten seconds, then the running test fails (naming the modal window that
// is up instead) and every modal loop is ended.
void laterWithModal(const std::function<bool(FXWindow *)> &isIt, const std::function<void(FXWindow *)> &action,
                    int triesLeft = 500);
template <class T>
void laterWithModal(const std::function<void(T *)> &action) {
  laterWithModal([](FXWindow *w) { return dynamic_cast<T *>(w) != nullptr; },
                 [action](FXWindow *w) { action(static_cast<T *>(w)); });
}
namespace user {
template <class T>
T *waitForModal(int ms) {
  T *found = nullptr;
  waitUntil([&found] { return (found = dynamic_cast<T *>(findModal())) != nullptr; }, ms);
  return found;
}
}  // namespace user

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
// Shows and lays out a top-level window and paints it, and waits until it stands on the
// screen (under a window manager: mapped in the manager's frame).
void showWindow(FXTopWindow *w);

// Sets the root window's _NET_WORKAREA on the server to x, y, w, h, as a window manager
// with panels does; a width or height of 0 deletes it again.
void setServerWorkArea(FXint x, FXint y, FXint w, FXint h);
// Sets the window's _NET_WM_STATE to maximised, as a window manager does when the toolkit
// asks for it (the virtual server has none); under a window manager, waits for its answer.
void setMaximisedState(FXTopWindow *w);

// Saves a picture of what window shows to path (PNG) → false on failure.
bool savePicture(FXWindow *window, const std::string &path);
// The same of the screen where the window lies, with the pop-up windows (open drop-down
// lists, menus) over it.
bool saveScreenPicture(FXWindow *window, const std::string &path);
// The folder for pictures: $BRINDOR_SCREENSHOTS, or NULL when pictures are not wanted.
const char *pictureFolder();

}  // namespace guitest
