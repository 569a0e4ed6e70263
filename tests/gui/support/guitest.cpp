#include "guitest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <velkano/directory.h>
#include <widgora/app.h>

#include <FXPNGImage.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

namespace {
class Runner;
// Actions queued and not run yet.
std::set<Runner *> pendingActions;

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
    a();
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
