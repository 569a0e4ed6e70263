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

// The window as a failure message names it: "title" (class), or the class of a window
// without a title (a menu, a list).
std::string describe(FXWindow *w) {
  std::string out;
  if (auto *top = dynamic_cast<FXTopWindow *>(w)) out = "\"" + std::string(top->getTitle().text()) + "\" ";
  return out + "(" + w->getClassName() + ")";
}

// The double-click time of the test application, in milliseconds (FOX's default is 400).
constexpr FXuint kTestClickSpeedMs = 150;

// Starts the watchdog of modal loops (below).
void startModalWatchdog();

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
  // Single clicks are kept apart by the double-click time (keepClicksApart); a short one lets
  // the tests wait less between clicks, while the two presses of a double click, sent at once,
  // still join.
  holder.app->setClickSpeed(kTestClickSpeedMs);
  init_theme(holder.app.get());
  holder.app->create();
  VELK_PathManager_AddRelPath("guitest", WIDGORA_PM_LIBNAME, WIDGORA_PM_RESSOURCES, BRINDOR_BUILD_SHARE,
                              VELK_PATHMANAGER_RELMODE_NONE);
  startModalWatchdog();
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

// The parent of an X window (None for the root or when it is gone).
Window parentOf(Window w) {
  Window root = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display(), w, &root, &parent, &children, &count)) return None;
  if (children) XFree(children);
  return parent;
}

// Whether top stands on the screen where a user would click it: viewable and, under a
// window manager, inside the manager's frame (it reparents a window before it maps and places
// it). A click or focus sent earlier goes to whatever lies there meanwhile, or nowhere.
bool onScreen(FXWindow *top) {
  XWindowAttributes attributes;
  if (!top->id() || !XGetWindowAttributes(display(), static_cast<Window>(top->id()), &attributes) ||
      attributes.map_state != IsViewable)
    return false;
  if (attributes.override_redirect || !windowManagerRuns()) return true;
  return parentOf(static_cast<Window>(top->id())) != DefaultRootWindow(display());
}

// Waits until top stands on the screen → false when it was hidden meanwhile (test code run
// during the wait closed it), or, with a failure of the running test, when it does not come
// within the bound.
bool waitOnScreen(FXWindow *top) {
  if (onScreen(top)) return true;
  if (waitUntil([top] { return !top->shown() || onScreen(top); }, 10000)) {
    deliver();  // what the manager told meanwhile (the size and place it gave)
    return top->shown();
  }
  ADD_FAILURE() << "the window " << describe(top) << " did not come up on the screen";
  return false;
}

// A pop-up (list, menu): no window manager gives it the focus.
bool isPopup(FXWindow *top) {
  XWindowAttributes attributes;
  return top->id() && XGetWindowAttributes(display(), static_cast<Window>(top->id()), &attributes) &&
         attributes.override_redirect;
}

// Whether the X keyboard focus is on window.
bool focusIsOn(Window window) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display(), &focus, &revert);
  return focus == window;
}

bool hasXFocus(FXWindow *top) { return top->id() && focusIsOn(static_cast<Window>(top->id())); }

// Asks for the X keyboard focus on the viewable top-level window: a window manager is asked to
// activate it, as when the user clicks it (it raises it too, and sets the focus after what it
// still does of its own, such as focusing a window just shown or the next one when one
// closes); without one, or for a pop-up, which no manager handles, it is set directly.
void askForFocus(Window window, bool popup) {
  if (windowManagerRuns() && !popup) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(display(), "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 2;  // asked for by the user's tools, not an application
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(display(), DefaultRootWindow(display()), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ev);
  } else {
    XSetInputFocus(display(), window, RevertToParent, CurrentTime);
  }
  XFlush(display());
}

// The same, and waits until the focus is there and the application handled what followed.
void giveFocus(Window window, bool popup) {
  askForFocus(window, popup);
  deliver();
  if (focusIsOn(window)) return;
  if (!waitUntil([window] { return focusIsOn(window); }, 5000))
    ADD_FAILURE() << "the keyboard focus did not come to window " << window;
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

// The top-level X window (a child of the root: a window manager's frame, a pop-up) that holds
// the deepest window under the pointer, and whether the pointer is inside top.
struct UnderPointer {
  Window topLevel = None;
  bool insideTop = false;
};
UnderPointer underPointer(Window top) {
  UnderPointer found;
  const Window root = DefaultRootWindow(display());
  Window deepest = root;
  for (;;) {
    Window pointerRoot = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display(), deepest, &pointerRoot, &child, &rootX, &rootY, &x, &y, &mask) || child == None)
      break;
    deepest = child;
  }
  for (Window w = deepest; w != None && w != root; w = parentOf(w)) {
    found.insideTop = found.insideTop || w == top;
    found.topLevel = w;
  }
  return found;
}

// Whether a click at the pointer reaches top: the pointer is over it, or over a pop-up (a list,
// a menu, a tip), which the server hands the click to as to a user's.
bool clickReaches(Window top) {
  const UnderPointer under = underPointer(top);
  if (under.insideTop) return true;
  XWindowAttributes attributes;
  return under.topLevel != None && XGetWindowAttributes(display(), under.topLevel, &attributes) &&
         attributes.override_redirect;
}

// Moves the pointer over x, y of w and waits until a click there reaches w's top-level window
// top (a window manager raises a window it activates, after the request) → false, with a
// failure of the running test, when another window stays over the point: the click is not
// sent, so it cannot act on that window.
bool pointerOnto(FXWindow *w, FXint x, FXint y, FXWindow *top) {
  pointerTo(w, x, y);
  const Window id = static_cast<Window>(top->id());
  if (clickReaches(id)) return true;
  if (waitUntil(
          [&] {
            pointerTo(w, x, y);  // where the window stands now
            return clickReaches(id);
          },
          5000))
    return true;
  ADD_FAILURE() << "a click at " << x << "," << y << " of " << describe(w) << " in " << describe(top)
                << " would land on another window; it is not sent";
  return false;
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
  if (!waitOnScreen(top)) return;
  const bool popup = isPopup(top);
  if (!popup && !hasXFocus(top)) activate(top);
  if (!pointerOnto(w, x, y, top)) return;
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

bool windowManagerRuns() {
  const Atom check = XInternAtom(display(), "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  const bool runs = XGetWindowProperty(display(), DefaultRootWindow(display()), check, 0, 1, False, XA_WINDOW, &type,
                                       &format, &count, &after, &data) == Success &&
                    count == 1;
  if (data) XFree(data);
  return runs;
}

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
  if (!top->id() || !waitOnScreen(top)) return;
  giveFocus(static_cast<Window>(top->id()), isPopup(top));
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

void activateProgramWindow(unsigned long window) { giveFocus(static_cast<Window>(window), false); }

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

// Test code running from an event loop (the queued actions): for each, the modal window
// that was innermost when it began. A modal loop with no test code over it waits for the
// user's hands alone.
std::vector<FXWindow *> testCodeOver;

// Fails the running test with what, a picture of the screen for diagnosis, and ends every
// modal loop.
void failWithPicture(const std::string &what);

// Ends every running modal loop (each returns 0), the runs of pending events inside them
// too, so that the test goes on to its end: the toolkit's stop marks every loop of the
// process as done, and each ends as soon as the handler it runs returns.
void endEveryModalLoop() {
  if (FXWindow *modal = findModal())
    std::fprintf(stderr, "guitest: ending every modal loop, the innermost of %s\n", describe(modal).c_str());
  else
    std::fprintf(stderr, "guitest: ending every modal loop\n");
  app()->stop(0);
}

// Marks test code running over the innermost modal loop while it lives. Inside the toolkit's
// run of pending events (a flush) no modal window is named: test code that starts there runs
// over the loop of the test code that flushed.
struct TestCodeRunning {
  TestCodeRunning() {
    FXWindow *modal = findModal();
    testCodeOver.push_back(modal || testCodeOver.empty() ? modal : testCodeOver.back());
  }
  ~TestCodeRunning() { testCodeOver.pop_back(); }
  TestCodeRunning(const TestCodeRunning &) = delete;
  TestCodeRunning &operator=(const TestCodeRunning &) = delete;
};

// Runs an action; a failure inside it ends every modal loop, the one it ran over included.
void runWatched(const std::function<void()> &action) {
  int before = failedParts();
  TestCodeRunning running;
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
  // How the action waited in the queue for a window manager to bring up the modal window.
  int deferrals = 0;
  bool sawItOffScreen = false, sawItOnScreen = false, askedForFocus = false;
  long onRun(FXObject *, FXSelector, void *) {
    if (windowManagerStillBringsUpModal()) {
      deferrals++;
      app()->addTimeout(this, ID_RUN, 20);
      return 1;
    }
    auto a = std::move(action);
    pendingActions.erase(this);
    delete this;
    runWatched(a);
    return 1;
  }
  // A user acts on a modal dialog once it stands on the screen with the keyboard focus. Without
  // a window manager it is there when it is shown; a manager maps, frames, places and focuses
  // it in its own time and would undo a size or focus given before. Meanwhile the action stays
  // queued (about ten seconds at most), rather than waiting inside the loop, so that other
  // queued actions (one that answers a message box) go on.
  bool windowManagerStillBringsUpModal() {
    FXWindow *modal = findModal();
    if (!modal || !modal->shown() || deferrals >= 500) return false;
    if (!user::onScreen(modal)) {
      sawItOffScreen = true;
      return true;
    }
    if (!sawItOffScreen || user::isPopup(modal)) return false;
    if (!sawItOnScreen) {
      sawItOnScreen = true;  // once more round the loop: it handles what the manager told
      return true;
    }
    if (user::hasXFocus(modal)) return false;
    if (!askedForFocus) user::askForFocus(static_cast<Window>(modal->id()), false);
    askedForFocus = true;
    return true;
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

FXWindow *findModal() {
  // The toolkit names the window of the innermost loop; inside its run of pending events (a
  // flush) that is none. Test code started there runs over the loop of the test code that
  // flushed, which is still running.
  FXWindow *modal = app()->getModalWindow();
  if (!modal && !testCodeOver.empty() && testCodeOver.back() && app()->isModal(testCodeOver.back()))
    modal = testCodeOver.back();
  return modal;
}

void laterWithModal(const std::function<bool(FXWindow *)> &isIt, const std::function<void(FXWindow *)> &action,
                    int triesLeft) {
  later([isIt, action, triesLeft] {
    FXWindow *modal = findModal();
    if (modal && isIt(modal)) return action(modal);
    if (triesLeft > 0) return laterWithModal(isIt, action, triesLeft - 1);
    // A failed test, not one that waits for its time limit: the failure ends the loops.
    failWithPicture("the expected modal window never came up; " +
                    (modal ? "the modal window is " + describe(modal) : std::string("no modal window is up")));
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
  // A window manager maps, frames, places and focuses the window in its own time, and tells
  // its size then: a size or focus the test sets before that would be undone.
  if (user::waitOnScreen(w) && user::windowManagerRuns()) user::activate(w);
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
  // A window manager answers the toolkit's request itself and owns the state of a mapped
  // window: wait for its answer instead of writing over it.
  if (user::windowManagerRuns()) {
    user::waitUntil([w] { return w->isMaximized() != FALSE; });
    return;
  }
  Display *d = static_cast<Display *>(app()->getDisplay());
  const Atom states[2] = {XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                          XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
  XChangeProperty(d, static_cast<Window>(w->id()), XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(states), 2);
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

namespace {

// How long a modal loop may wait with no test code over it before the test fails.
int modalWaitLimitMs = 40000;

// Where the watchdog puts a picture of the screen: the test's temporary folder, named after
// the test and the process.
std::string failurePicturePath() {
  std::string name = "guitest";
  if (const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info())
    name += std::string("-") + info->test_suite_name() + "." + info->name();
  for (char &c : name)
    if (c == '/') c = '_';  // parameterised tests
  return testing::TempDir() + name + "-" + std::to_string(getpid()) + ".png";
}

// Writes the whole screen as PNG → false on failure.
bool saveWholeScreen(const std::string &path) {
  Display *display = static_cast<Display *>(app()->getDisplay());
  const int screen = DefaultScreen(display);
  return saveArea(RootWindow(display, screen), 0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen),
                  path);
}

// Looks at the innermost modal loop from a timer of the event loop: when the same modal window
// has waited for the limit with no test code running over it (the click or key meant to end it
// went elsewhere, or nothing was queued to answer a box the code under test opened), the
// running test fails at once instead of waiting for its time limit.
class ModalWatchdog : public FXObject {
  FXDECLARE(ModalWatchdog)
public:
  enum { ID_LOOK = 1 };
  static constexpr FXuint kLookEveryMs = 250;
  FXWindow *waiting = nullptr;
  const testing::TestInfo *test = nullptr;
  std::chrono::steady_clock::time_point since;
  long onLook(FXObject *, FXSelector, void *) {
    app()->addTimeout(this, ID_LOOK, kLookEveryMs);
    const testing::TestInfo *running = testing::UnitTest::GetInstance()->current_test_info();
    FXWindow *modal = findModal();
    const bool testCodeOverIt = !testCodeOver.empty() && testCodeOver.back() == modal;
    FXWindow *idle = running && modal && !testCodeOverIt ? modal : nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (idle != waiting || running != test) {
      waiting = idle;
      test = running;
      since = now;
      return 1;
    }
    if (!idle || now - since < std::chrono::milliseconds(modalWaitLimitMs)) return 1;
    waiting = nullptr;
    failWithPicture("the modal window " + describe(idle) + " waited " + std::to_string(modalWaitLimitMs / 1000) +
                    " s with no test action over it (a click or key meant for it went elsewhere, or nothing "
                    "answers it)");
    return 1;
  }
};
FXDEFMAP(ModalWatchdog) ModalWatchdogMap[] = {FXMAPFUNC(SEL_TIMEOUT, ModalWatchdog::ID_LOOK, ModalWatchdog::onLook)};
FXIMPLEMENT(ModalWatchdog, FXObject, ModalWatchdogMap, ARRAYNUMBER(ModalWatchdogMap))
ModalWatchdog modalWatchdog;

void failWithPicture(const std::string &what) {
  const std::string picture = failurePicturePath();
  const bool saved = saveWholeScreen(picture);
  ADD_FAILURE() << what << "; the modal loops are ended; screen: " << (saved ? picture : "no picture");
  endEveryModalLoop();
}

void startModalWatchdog() { app()->addTimeout(&modalWatchdog, ModalWatchdog::ID_LOOK, ModalWatchdog::kLookEveryMs); }

}  // namespace

int setModalWaitLimit(int ms) {
  const int before = modalWaitLimitMs;
  modalWaitLimitMs = ms;
  return before;
}

}  // namespace guitest
