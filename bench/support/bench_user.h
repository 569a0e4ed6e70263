#pragma once
// A user's keys and clicks for the GUI benchmarks that time a step as a user meets it: sent
// through the X server (XTest) to the benchmark's own windows, then the event loop run until
// the program and the X server are idle. Steps inside a modal loop (a pop-up menu, a dialog, a
// question) run from a timer once the window they act on is shown.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace bench::user {

inline Display *display(FXApp *app) { return static_cast<Display *>(app->getDisplay()); }

// Runs events, due timers and idle work, paints, and waits for the X server to have done all
// that was asked of it, until nothing more comes.
inline void settleIdle(FXApp *app) {
  Display *d = display(app);
  for (;;) {
    XSync(d, False);
    app->runWhileEvents();
    for (int i = 0; i < 4; i++) app->runOneEvent(false);
    app->repaint();
    XSync(d, False);
    if (XPending(d) == 0) return;
  }
}

// Milliseconds from sending what send sends to the settled program and server.
inline double settledMs(FXApp *app, const std::function<void()> &send) {
  const auto start = std::chrono::steady_clock::now();
  send();
  settleIdle(app);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The top-level window that holds w.
inline FXWindow *topOf(FXWindow *w) {
  FXWindow *root = w->getRoot();
  while (w->getParent() && w->getParent() != root) w = w->getParent();
  return w;
}

// The keyboard's focus to the top-level window of w (there is no window manager to give it).
inline void focus(FXWindow *w) {
  XSetInputFocus(display(w->getApp()), static_cast<Window>(topOf(w)->id()), RevertToPointerRoot, CurrentTime);
}

// Waits until the X server's keyboard focus is on the top-level window of w and the window
// stands where the server shows it: under a window manager a new window is placed and focused
// in the manager's own time, and a click sent before lands elsewhere → whether that came
// within 10 s.
inline bool waitForInputFocus(FXWindow *w) {
  Display *d = display(w->getApp());
  const Window top = static_cast<Window>(topOf(w)->id());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    settleIdle(w->getApp());
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(d, &focused, &revert);
    XWindowAttributes look{};
    if (focused == top && XGetWindowAttributes(d, top, &look) && look.map_state == IsViewable) return true;
    XFlush(d);
  }
  return false;
}

// Whether the top-level window of w is viewable and holds the keyboard's focus; when it is
// viewable without the focus it is given the focus (there may be no window manager to give it).
// A dialog a window manager has placed and focused is where the server shows it, so that a
// click lands on what it aims at.
inline bool viewableWithFocus(FXWindow *w) {
  Display *d = display(w->getApp());
  const Window top = static_cast<Window>(topOf(w)->id());
  XWindowAttributes look{};
  if (!XGetWindowAttributes(d, top, &look) || look.map_state != IsViewable) return false;
  Window focused = 0;
  int revert = 0;
  XGetInputFocus(d, &focused, &revert);
  if (focused == top) return true;
  focus(w);
  return false;
}

inline void pointerTo(FXWindow *w, FXint x, FXint y) {
  FXint rx = 0, ry = 0;
  w->translateCoordinatesTo(rx, ry, w->getRoot(), x, y);
  Display *d = display(w->getApp());
  XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
  XSync(d, False);
}

// Presses and lets go the button (1 left, 3 right) at (x, y) of w, clicks times in a row.
inline void click(FXWindow *w, FXint x, FXint y, int clicks = 1, unsigned button = 1) {
  pointerTo(w, x, y);
  Display *d = display(w->getApp());
  for (int i = 0; i < clicks; i++) {
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
  }
  XSync(d, False);
}
inline void click(FXWindow *w) { click(w, w->getWidth() / 2, w->getHeight() / 2); }

// Strikes the key of sym, with Control held when control is set.
inline void key(FXApp *app, KeySym sym, bool control = false) {
  Display *d = display(app);
  const KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L);
  if (control) XTestFakeKeyEvent(d, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), True, CurrentTime);
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), False, CurrentTime);
  if (control) XTestFakeKeyEvent(d, ctrl, False, CurrentTime);
  XSync(d, False);
}

// The first shown window below (and with) w of type T that test accepts; NULL for none.
template <class T>
T *findShown(FXWindow *w, const std::function<bool(T *)> &test = nullptr) {
  if (!w) return nullptr;
  if (auto *t = dynamic_cast<T *>(w); t && w->shown() && (!test || test(t))) return t;
  for (FXWindow *child = w->getFirst(); child; child = child->getNext())
    if (T *found = findShown<T>(child, test)) return found;
  return nullptr;
}

// A menu entry or button whose label (without its mnemonic mark) is text.
template <class T>
T *findLabelled(FXApp *app, const char *text) {
  return findShown<T>(app->getRootWindow(), [text](T *w) {
    FXString label = w->getText();
    label.substitute("&", "");
    return label == text;
  });
}

// Runs action from a timer once ready() holds, checked every 10 ms (for at most 30 s, then it
// gives up and the benchmark fails).
class Later : public FXObject {
public:
  Later(FXApp *app, std::function<bool()> ready, std::function<void()> action)
      : app_(app), ready_(std::move(ready)), action_(std::move(action)) {
    app_->addTimeout(this, 0, 10);
  }
  ~Later() override { app_->removeTimeout(this, 0); }
  Later(const Later &) = delete;
  Later &operator=(const Later &) = delete;

  long handle(FXObject *, FXSelector, void *) override {
    if (ready_()) {
      done_ = true;
      action_();
    } else if (++tries_ < 3000) {
      app_->addTimeout(this, 0, 10);
    } else {
      // The step's window never became ready: a modal loop waiting for the action would wait
      // for ever, so the benchmark ends and says so.
      fprintf(stderr, "bench: the window of a step was not ready within 30 s\n");
      std::exit(1);
    }
    return 1;
  }
  bool done() const { return done_; }

private:
  FXApp *app_;
  std::function<bool()> ready_;
  std::function<void()> action_;
  int tries_ = 0;
  bool done_ = false;
};

}  // namespace bench::user
