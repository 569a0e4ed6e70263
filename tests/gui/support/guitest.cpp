#include "guitest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <velkano/directory.h>
#include <widgora/app.h>

#include <gtest/gtest.h>

#include <FXPNGImage.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fxkeys.h>

extern char **environ;

// Libraries below the toolkit keep caches for the whole process (fonts, the X
// connection's tables); they are not leaks of the code under test.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libX11.so\nleak:libXft.so\nleak:libfreetype.so\n"
         "leak:libxcb.so\nleak:libXrender.so\nleak:libFOX-1.6.so\n";
}

namespace guitest {
namespace {

pid_t serverPid = 0;

void stopServer() {
  if (serverPid > 0) {
    kill(serverPid, SIGTERM);
    waitpid(serverPid, nullptr, 0);
    serverPid = 0;
  }
}

// Starts a private virtual X server; it chooses a free display number and writes it to us.
void startServer() {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"};
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // No output pipe of the test may stay open in the server: a test that crashes would
  // leave it running and its runner waiting for the end of the output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&serverPid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start Xvfb");
  }
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb gave no display");
  setenv("DISPLAY", (":" + number).c_str(), 1);
}

struct AppHolder {
  std::unique_ptr<FXXApp> app;
  ~AppHolder() {
    app.reset();  // closes the display while the server still runs
    stopServer();
  }
};
AppHolder holder;
FXXApp *(*appFactory)(const FXString &name) = nullptr;

FXEvent event(FXuint type, FXint x, FXint y, FXuint state, FXint clicks) {
  FXEvent ev{};  // every field set: handlers test flags such as "moved"
  ev.type = type;
  ev.win_x = ev.last_x = ev.click_x = x;
  ev.win_y = ev.last_y = ev.click_y = y;
  ev.root_x = ev.rootclick_x = x;
  ev.root_y = ev.rootclick_y = y;
  ev.state = state;
  ev.click_count = clicks;
  ev.click_button = LEFTBUTTON;
  ev.code = LEFTBUTTON;
  return ev;
}

}  // namespace

FXXApp *app() {
  if (holder.app) return holder.app.get();
  const char *display = getenv("DISPLAY");
  if (!display || !*display) startServer();
  holder.app.reset(appFactory ? appFactory("BrindorTest") : new FXXApp("BrindorTest", "BrindorTest"));
  static char arg0[] = "guitest";
  static char *argv[] = {arg0, nullptr};
  int argc = 1;
  holder.app->init(argc, argv, true);
  init_theme(holder.app.get());
  holder.app->create();
  VELK_PathManager_AddRelPath("guitest", WIDGORA_PM_LIBNAME, WIDGORA_PM_RESSOURCES, BRINDOR_BUILD_SHARE,
                              VELK_PATHMANAGER_RELMODE_NONE);
  return holder.app.get();
}

void setAppFactory(FXXApp *(*factory)(const FXString &name)) { appFactory = factory; }

void flush() {
  FXApp *a = app();
  a->flush(true);
  a->runWhileEvents();
  // Chores (idle work) run when no event waits.
  for (int i = 0; i < 4; i++) a->runOneEvent(false);
  a->repaint();
  a->flush(true);
}

void click(FXWindow *w, FXint x, FXint y, FXuint state, FXint clicks) {
  FXEvent press = event(SEL_LEFTBUTTONPRESS, x, y, state, clicks);
  w->handle(w, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
  FXEvent release = event(SEL_LEFTBUTTONRELEASE, x, y, state | LEFTBUTTONMASK, clicks);
  w->handle(w, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &release);
}

void rightClick(FXWindow *w, FXint x, FXint y) {
  FXEvent press = event(SEL_RIGHTBUTTONPRESS, x, y, 0, 1);
  press.code = press.click_button = RIGHTBUTTON;
  w->handle(w, FXSEL(SEL_RIGHTBUTTONPRESS, 0), &press);
  FXEvent release = press;
  release.type = SEL_RIGHTBUTTONRELEASE;
  w->handle(w, FXSEL(SEL_RIGHTBUTTONRELEASE, 0), &release);
}

void key(FXWindow *w, FXuint code, const char *text, FXuint state) {
  FXEvent ev = event(SEL_KEYPRESS, 0, 0, state, 0);
  ev.code = code;
  ev.text = text;
  w->handle(w, FXSEL(SEL_KEYPRESS, 0), &ev);
  ev.type = SEL_KEYRELEASE;
  w->handle(w, FXSEL(SEL_KEYRELEASE, 0), &ev);
}

void type(FXWindow *w, const std::string &text) {
  for (char c : text) {
    char s[2] = {c, 0};
    key(w, static_cast<unsigned char>(c), s);
  }
}

long command(FXObject *target, FXSelector id, void *data) {
  return target->handle(nullptr, FXSEL(SEL_COMMAND, id), data);
}

namespace user {
namespace {

Display *display() { return static_cast<Display *>(app()->getDisplay()); }

// Sends what was queued to the server, waits until it handled it (so the events it made
// are on their way to us), then handles them and all that follows until nothing is pending.
void deliver() {
  XSync(display(), False);
  flush();
}

using Clock = std::chrono::steady_clock;

// When the last button press was sent, to keep single clicks apart.
Clock::time_point lastPress;

// How long a hand rests on an entry of a pop-up (a menu, a list) before it presses a button.
// Menus act on the motion that enters an entry (and open a submenu on a timer after it), so
// a press at once after the move may find the entry not yet active, as in the real program.
constexpr std::chrono::milliseconds kRest(200);

// Lets the application handle events, timers and idle work until due.
void handleUntil(Clock::time_point due) {
  while (Clock::now() < due) {
    flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Waits until a press now cannot join the one before into a double click.
void keepClicksApart() { handleUntil(lastPress + std::chrono::milliseconds(app()->getClickSpeed() + 50)); }

// Holds the modifier keys down (true) or lets them go.
void modifierKeys(FXuint modifiers, bool down) {
  const std::pair<FXuint, KeySym> keys[] = {{SHIFTMASK, XK_Shift_L}, {CONTROLMASK, XK_Control_L}, {ALTMASK, XK_Alt_L}};
  for (const auto &[mask, sym] : keys)
    if (modifiers & mask) XTestFakeKeyEvent(display(), XKeysymToKeycode(display(), sym), down, CurrentTime);
}

// The top-level window that holds w (pop-ups included).
FXWindow *topOf(FXWindow *w) {
  FXWindow *root = w->getRoot();
  while (w->getParent() && w->getParent() != root) w = w->getParent();
  return w;
}

// A pop-up (list, menu): no window manager gives it the focus.
bool isPopup(FXWindow *top) {
  XWindowAttributes attributes;
  return top->id() && XGetWindowAttributes(display(), static_cast<Window>(top->id()), &attributes) &&
         attributes.override_redirect;
}

bool hasXFocus(FXWindow *top) {
  Window focus;
  int revert;
  XGetInputFocus(display(), &focus, &revert);
  return top->id() && focus == static_cast<Window>(top->id());
}

// As a window manager gives a shown modal dialog the keyboard focus.
void focusModal() {
  FXWindow *modal = findModal();
  if (modal && modal->shown() && !hasXFocus(modal)) activate(modal);
}

void pointerTo(FXWindow *w, FXint x, FXint y) {
  FXint rx = 0, ry = 0;
  w->translateCoordinatesTo(rx, ry, w->getRoot(), x, y);
  XTestFakeMotionEvent(display(), DefaultScreen(display()), rx, ry, CurrentTime);
  deliver();
}

// A window manager that binds clicks (focus and raise on a press) holds each press in a grab
// and replays it to the window when it has handled it: waits until the releases of the clicks
// just sent stand in the application's queue (at once without a window manager; at most 2 s,
// for a click that the manager keeps).
void awaitReleases(int count) {
  const auto due = Clock::now() + std::chrono::seconds(2);
  for (;;) {
    XSync(display(), False);
    int found = 0;
    XEvent ev;
    // Counts the queued releases and removes nothing.
    XCheckIfEvent(
        display(), &ev,
        [](Display *, XEvent *e, XPointer arg) -> Bool {
          if (e->type == ButtonRelease) ++*reinterpret_cast<int *>(arg);
          return False;
        },
        reinterpret_cast<XPointer>(&found));
    if (found >= count || Clock::now() >= due) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void button(FXWindow *w, FXint x, FXint y, unsigned int number, FXint clicks, FXuint modifiers) {
  keepClicksApart();
  FXWindow *top = topOf(w);
  const bool popup = isPopup(top);
  if (!popup && !hasXFocus(top)) activate(top);
  pointerTo(w, x, y);
  if (popup) handleUntil(Clock::now() + kRest);
  modifierKeys(modifiers, true);
  for (FXint i = 0; i < clicks; i++) {
    XTestFakeButtonEvent(display(), number, True, CurrentTime);
    XTestFakeButtonEvent(display(), number, False, CurrentTime);
    XSync(display(), False);
  }
  awaitReleases(clicks);
  modifierKeys(modifiers, false);
  deliver();
  lastPress = Clock::now();
}

// The keysym of a Unicode character.
KeySym keysymOf(char32_t c) {
  if (c == '\n') return XK_Return;
  if (c == '\t') return XK_Tab;
  if (c < 0x100) return c;  // Latin-1 keysyms are the characters themselves
  return 0x01000000 | c;
}

// Decodes UTF-8 text into characters.
std::u32string decode(const std::string &text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
    char32_t c = extra ? b & (0x3f >> extra) : b;
    for (int k = 1; k <= extra && i + k < text.size(); k++) c = (c << 6) | (text[i + k] & 0x3f);
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// A key code without symbols, which a character missing from the keyboard map borrows.
KeyCode spareKeyCode() {
  static KeyCode spare = 0;
  if (spare) return spare;
  int min = 0, max = 0, per = 0;
  XDisplayKeycodes(display(), &min, &max);
  KeySym *map = XGetKeyboardMapping(display(), min, max - min + 1, &per);
  for (int code = max; code >= min && !spare; code--) {
    bool empty = true;
    for (int k = 0; k < per; k++) empty = empty && map[(code - min) * per + k] == NoSymbol;
    if (empty) spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  return spare;
}

// Presses and releases code with Shift held when shifted.
void strike(KeyCode code, bool shifted) {
  if (shifted) modifierKeys(SHIFTMASK, true);
  XTestFakeKeyEvent(display(), code, True, CurrentTime);
  XTestFakeKeyEvent(display(), code, False, CurrentTime);
  if (shifted) modifierKeys(SHIFTMASK, false);
  deliver();
}

// Strikes the key that gives sym: its own key (with Shift where the map puts it there),
// else the spare key mapped to it for this stroke.
void strikeSymbol(KeySym sym) {
  KeyCode code = XKeysymToKeycode(display(), sym);
  if (code) {
    bool shifted = XkbKeycodeToKeysym(display(), code, 0, 0) != sym && XkbKeycodeToKeysym(display(), code, 0, 1) == sym;
    return strike(code, shifted);
  }
  KeyCode spare = spareKeyCode();
  if (!spare) {
    ADD_FAILURE() << "no spare key for keysym " << sym;
    return;
  }
  KeySym syms[2] = {sym, sym};
  XChangeKeyboardMapping(display(), spare, 2, syms, 1);
  XSync(display(), False);
  strike(spare, false);
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(display(), spare, 2, none, 1);
  XSync(display(), False);
}

}  // namespace

void click(FXWindow *w, FXint x, FXint y, FXint clicks, FXuint modifiers) { button(w, x, y, 1, clicks, modifiers); }

void doubleClick(FXWindow *w, FXint x, FXint y) { button(w, x, y, 1, 2, 0); }

void rightClick(FXWindow *w, FXint x, FXint y) { button(w, x, y, 3, 1, 0); }

void click(FXWindow *w) { click(w, w->getWidth() / 2, w->getHeight() / 2); }

void move(FXWindow *w, FXint x, FXint y) {
  pointerTo(w, x - 1, y - 1);
  pointerTo(w, x, y);
}

void key(FXuint keysym, FXuint modifiers) {
  focusModal();
  KeyCode code = XKeysymToKeycode(display(), keysym);
  if (!code) {
    ADD_FAILURE() << "no key for keysym " << keysym;
    return;
  }
  modifierKeys(modifiers, true);
  XTestFakeKeyEvent(display(), code, True, CurrentTime);
  XTestFakeKeyEvent(display(), code, False, CurrentTime);
  modifierKeys(modifiers, false);
  deliver();
}

void type(const std::string &text) {
  for (char32_t c : decode(text)) {
    focusModal();
    strikeSymbol(keysymOf(c));
  }
}

void activate(FXWindow *w) {
  FXWindow *top = topOf(w);
  if (!top->id()) return;
  XSetInputFocus(display(), static_cast<Window>(top->id()), RevertToParent, CurrentTime);
  deliver();
}

namespace {

// Below w (depth first): the first window titled with prefix that is not except, or 0.
Window findTitled(Display *d, Window w, const std::string &prefix, Window except) {
  char *name = nullptr;
  if (w != except && XFetchName(d, w, &name) && name) {
    const bool match = std::string(name).rfind(prefix, 0) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; i++) found = findTitled(d, children[i], prefix, except);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

unsigned long findProgramWindow(const std::string &prefix, unsigned long except) {
  XSync(display(), False);
  return findTitled(display(), DefaultRootWindow(display()), prefix, static_cast<Window>(except));
}

void activateProgramWindow(unsigned long window) {
  XSetInputFocus(display(), static_cast<Window>(window), RevertToParent, CurrentTime);
  deliver();
}

void closeProgramWindow(unsigned long window) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = static_cast<Window>(window);
  ev.xclient.message_type = XInternAtom(display(), "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display(), "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(display(), static_cast<Window>(window), False, NoEventMask, &ev);
  XFlush(display());
}

bool waitUntil(const std::function<bool()> &cond, int ms) {
  auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    flush();
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= due) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool waitForFocus(FXWindow *w, int ms) {
  return waitUntil([w] { return w->hasFocus(); }, ms);
}

}  // namespace user

namespace {
class Runner;
// Actions queued and not run yet.
std::set<Runner *> pendingActions;

// The failed parts of the running test's result so far (0 outside a test).
int failedParts() {
  const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return 0;
  const testing::TestResult *result = info->result();
  int failed = 0;
  for (int i = 0; i < result->total_part_count(); i++)
    if (result->GetTestPartResult(i).failed()) failed++;
  return failed;
}

// Ends the modal loops one after the other, innermost first: a loop ends only once its
// handler returns, so each outer one is stopped from a timer that its own loop runs.
class ModalStopper : public FXObject {
  FXDECLARE(ModalStopper)
public:
  enum { ID_STOP = 1 };
  long onStop(FXObject *, FXSelector, void *) {
    if (FXWindow *modal = findModal()) {
      std::fprintf(stderr, "guitest: a queued action failed; ending the modal loop of %s\n", modal->getClassName());
      app()->stopModal(modal, 0);
      app()->addTimeout(this, ID_STOP, 1);
    }
    return 1;
  }
};
FXDEFMAP(ModalStopper) ModalStopperMap[] = {FXMAPFUNC(SEL_TIMEOUT, ModalStopper::ID_STOP, ModalStopper::onStop)};
FXIMPLEMENT(ModalStopper, FXObject, ModalStopperMap, ARRAYNUMBER(ModalStopperMap))
ModalStopper modalStopper;

void endEveryModalLoop() { modalStopper.onStop(nullptr, 0, nullptr); }

// Runs an action; a failure inside it ends every modal loop.
void runWatched(const std::function<void()> &action) {
  int before = failedParts();
  try {
    action();
  } catch (const std::exception &e) {
    ADD_FAILURE() << "a queued test action threw: " << e.what();
  } catch (...) {
    ADD_FAILURE() << "a queued test action threw";
  }
  if (failedParts() > before) endEveryModalLoop();
}

// Runs queued actions from a timer of the event loop.
class Runner : public FXObject {
  FXDECLARE(Runner)
public:
  enum { ID_RUN = 1 };
  std::function<void()> action;
  long onRun(FXObject *, FXSelector, void *) {
    auto a = std::move(action);
    pendingActions.erase(this);
    delete this;
    runWatched(a);
    return 1;
  }
};
FXDEFMAP(Runner) RunnerMap[] = {FXMAPFUNC(SEL_TIMEOUT, Runner::ID_RUN, Runner::onRun)};
FXIMPLEMENT(Runner, FXObject, RunnerMap, ARRAYNUMBER(RunnerMap))
}  // namespace

void later(const std::function<void()> &action, FXuint ms) {
  auto *r = new Runner;
  r->action = action;
  pendingActions.insert(r);
  app()->addTimeout(r, Runner::ID_RUN, ms);
}

void dropPendingActions() {
  for (Runner *r : pendingActions) {
    app()->removeTimeout(r, Runner::ID_RUN);
    delete r;
  }
  pendingActions.clear();
}

FXWindow *findModal() { return app()->getModalWindow(); }

void laterWithModal(const std::function<bool(FXWindow *)> &isIt, const std::function<void(FXWindow *)> &action,
                    int triesLeft) {
  later([isIt, action, triesLeft] {
    FXWindow *modal = findModal();
    if (modal && isIt(modal)) return action(modal);
    if (triesLeft > 0) return laterWithModal(isIt, action, triesLeft - 1);
    std::fprintf(stderr, "guitest: the expected modal window never came up\n");
    std::abort();  // a failed test, not one that waits for its time limit
  });
}

FXuint runModal(FXDialogBox *dialog, const std::function<void(FXDialogBox *)> &action) {
  later([dialog, action] {
    flush();
    action(dialog);
  });
  return dialog->execute(PLACEMENT_DEFAULT);
}

FXMainWindow *newWindow(const char *title, FXint w, FXint h) {
  auto *win = new FXMainWindow(app(), title, nullptr, nullptr, DECOR_ALL, 0, 0, w, h);
  win->create();
  return win;
}

void showWindow(FXTopWindow *w) {
  w->create();  // also creates children added since
  w->show(PLACEMENT_DEFAULT);
  w->layout();
  flush();
}

void setServerWorkArea(FXint x, FXint y, FXint w, FXint h) {
  Display *d = static_cast<Display *>(app()->getDisplay());
  const Atom atom = XInternAtom(d, "_NET_WORKAREA", False);
  if (w <= 0 || h <= 0) {
    XDeleteProperty(d, DefaultRootWindow(d), atom);
  } else {
    const long area[4] = {x, y, w, h};
    XChangeProperty(d, DefaultRootWindow(d), atom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(area), 4);
  }
  XSync(d, False);
}

void setMaximisedState(FXTopWindow *w) {
  Display *d = static_cast<Display *>(app()->getDisplay());
  const Atom states[2] = {XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                          XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
  XChangeProperty(d, static_cast<Window>(w->id()), XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(states), 2);
  XSync(d, False);
}

const char *pictureFolder() {
  const char *f = getenv("BRINDOR_SCREENSHOTS");
  return f && *f ? f : nullptr;
}

namespace {

// Writes the w × h pixels of the drawable from x, y as PNG → false on failure.
bool saveArea(Drawable drawable, FXint x, FXint y, FXint w, FXint h, const std::string &path) {
  Display *display = static_cast<Display *>(app()->getDisplay());
  XImage *shot = XGetImage(display, drawable, x, y, w, h, AllPlanes, ZPixmap);
  if (!shot) return false;
  std::vector<FXColor> pixels(static_cast<std::size_t>(w) * h);
  for (FXint row = 0; row < h; row++)
    for (FXint col = 0; col < w; col++) {
      unsigned long p = XGetPixel(shot, col, row);
      pixels[static_cast<std::size_t>(row) * w + col] = FXRGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
  XDestroyImage(shot);
  FXPNGImage png(app(), nullptr, 0, w, h);
  png.setData(pixels.data(), 0, w, h);
  FXFileStream stream;
  bool ok = stream.open(path.c_str(), FXStreamSave) && png.savePixels(stream);
  stream.close();
  png.setData(nullptr, 0, 0, 0);
  return ok;
}

}  // namespace

// Reads what the display shows of the window (children included) and writes it as PNG.
bool savePicture(FXWindow *window, const std::string &path) {
  if (!window->id() || window->getWidth() <= 0 || window->getHeight() <= 0) return false;
  flush();
  return saveArea(static_cast<Window>(window->id()), 0, 0, window->getWidth(), window->getHeight(), path);
}

bool saveScreenPicture(FXWindow *window, const std::string &path) {
  if (!window->id() || window->getWidth() <= 0 || window->getHeight() <= 0) return false;
  flush();
  FXint x = 0, y = 0;
  window->translateCoordinatesTo(x, y, window->getRoot(), 0, 0);
  return saveArea(static_cast<Window>(window->getRoot()->id()), x, y, window->getWidth(), window->getHeight(), path);
}

}  // namespace guitest
