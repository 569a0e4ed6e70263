// Start-up of the GUI program as a user starts it: "brindor -D <book>" on a book of 100,000
// transactions, from the exec of the program to its first idle shown main window with the
// book's name in its title (libraries loaded, engine, banking layer, GUI callbacks, password
// store, log file, main window and modules, the book opened with the accounts module's chart
// read and painted). Beside it, in turn, its floor: the smallest toolkit program, which only
// shows a titled main window, started and watched alike.
//
// The program is watched from outside through the X server: the moment its titled window is
// mapped, it is sent the window manager's ping; the answer comes from its event loop, once
// it has done what it does before taking events. It is idle when its main thread then sleeps.
// Goal: under 300 ms.
//
// bench_gui_startup [transactions]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/strovia.h>
#include <velkano/date.h>

#include "bench_book_support.h"
#include "bench_display.h"
#include "bench_pairs.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoalMs = 300;
// A start that shows no window within this long has failed.
constexpr double kGiveUpMs = 30000;

// A household chart of accounts and count transactions of two splits between them, with
// the balances of every account stored.
void fillBook(const std::string &folder, int count) {
  be::BookPtr book(bench::createBook(folder));
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  bench::check(BE_Book_AddCommodity(book.get(), BE_BOOK_TABLE_TYPE_COMMODITY, eur, 1), "commodity");
  BE_Commodity_free(eur);
  const struct {
    const char *name;
    int type;
  } accounts[] = {{"Giro", BE_AccountType_Bank},    {"Cash", BE_AccountType_Cash},    {"Salary", BE_AccountType_Income},
                  {"Rent", BE_AccountType_Expense}, {"Food", BE_AccountType_Expense}, {"Fuel", BE_AccountType_Expense}};
  for (const auto &a : accounts) {
    BE_ACCOUNT *acc = BE_Account_new();
    BE_Account_SetName(acc, a.name);
    BE_Account_SetType(acc, a.type);
    BE_Account_SetPrimaryCommodityId(acc, 1);
    bench::check(BE_Book_AddAccount(book.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, acc, 1), "account");
    BE_Account_free(acc);
  }
  be::EditGuard edit(book.get(), 1);
  bench::check(edit.begin(), "begin");
  for (int i = 1; i <= count; i++) {
    BE_TRANSACTION *t = BE_Transaction_new();
    VELK_DATE *d = VELK_Date_fromGregorian(2024, 1 + (i % 12), 1 + (i % 28));
    BE_Transaction_SetDate(t, d);
    VELK_Date_free(d);
    BE_Transaction_SetMemo(t, "bench");
    bench::check(BE_Book_AddTransaction(book.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, t, 0), "transaction");
    const uint32_t from = 1 + (uint32_t)(i % 2), to = 3 + (uint32_t)(i % 4);
    for (auto [account, amount] : {std::pair{from, "-12.50"}, std::pair{to, "12.50"}}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetTransactionId(s, BE_Transaction_GetId(t));
      BE_Split_SetAccountId(s, account);
      BE_Split_SetCommodityId(s, 1);
      STV_VALUE *v = STV_Value_fromString(amount);
      BE_Split_SetAmount(s, v);
      STV_Value_free(v);
      bench::check(BE_Book_AddSplit(book.get(), BE_BOOK_TABLE_TYPE_SPLIT, s, 0), "split");
      BE_Split_free(s);
    }
    BE_Transaction_free(t);
  }
  bench::check(edit.finish(), "end");
  bench::storeBalances(book.get());
  bench::check(BE_Book_Close(book.get(), 0), "close");
}

// The state letter of a process's main thread ('R' running, 'S' sleeping …), 0 when gone.
char mainThreadState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  const size_t close = text.rfind(')');  // the name in parentheses may hold spaces
  return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : 0;
}

// Watches one started program on the display: its top-level windows, their titles and the
// answer to a ping.
class StartWatch {
public:
  explicit StartWatch(Display *d) : d_(d) {
    root_ = DefaultRootWindow(d);
    protocols_ = XInternAtom(d, "WM_PROTOCOLS", False);
    ping_ = XInternAtom(d, "_NET_WM_PING", False);
    deleteWindow_ = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // Windows may be gone by the time they are looked at: such errors are no faults here.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    XSelectInput(d, root_, SubstructureNotifyMask);
    XSync(d, True);
  }

  // Starts args and waits for its idle main window whose title begins with title → the
  // milliseconds from the exec, or -1 when it never came. The program is left running.
  double start(const std::vector<std::string> &args, const std::string &title, const std::string &errLog) {
    std::vector<char *> argv;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    window_ = 0;
    const Clock::time_point started = Clock::now();
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = 0;
      return -1;
    }
    auto elapsedMs = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); };
    bool pinged = false;
    while (elapsedMs() < kGiveUpMs) {
      if (!XPending(d_)) {
        pollfd fd{ConnectionNumber(d_), POLLIN, 0};
        poll(&fd, 1, 5);
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
          pid_ = 0;
          return -1;
        }
        continue;
      }
      XEvent ev;
      XNextEvent(d_, &ev);
      // A top-level window that is shown and titled is pinged, once.
      Window candidate = 0;
      if (ev.type == CreateNotify && ev.xcreatewindow.parent == root_) {
        // Its title may have been set before this selection: looked at once now.
        XSelectInput(d_, ev.xcreatewindow.window, PropertyChangeMask);
        candidate = ev.xcreatewindow.window;
      } else if (ev.type == MapNotify) {
        candidate = ev.xmap.window;
      } else if (ev.type == PropertyNotify) {
        candidate = ev.xproperty.window;
      }
      if (candidate && !pinged && isShownWithTitle(candidate, title)) {
        window_ = candidate;
        sendProtocol(ping_);
        pinged = true;
      } else if (ev.type == ClientMessage && pinged && ev.xclient.message_type == protocols_ &&
                 static_cast<Atom>(ev.xclient.data.l[0]) == ping_ &&
                 static_cast<Window>(ev.xclient.data.l[2]) == window_) {
        // Answered from the event loop; idle once its main thread sleeps.
        for (char state; (state = mainThreadState(pid_)) != 'S' && state != 0 && elapsedMs() < kGiveUpMs;)
          std::this_thread::yield();
        return elapsedMs();
      }
    }
    return -1;
  }

  // Closes the started program's window as a user does and waits for its end (ended by force
  // when it does not end in time) → its peak memory in KiB.
  long stop() {
    if (pid_ <= 0) return 0;
    if (window_) sendProtocol(deleteWindow_);
    struct rusage usage {};
    int status = 0;
    for (int i = 0; i < 200; i++) {
      if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
        pid_ = 0;
        return usage.ru_maxrss;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    kill(pid_, SIGKILL);
    wait4(pid_, &status, 0, &usage);
    pid_ = 0;
    return usage.ru_maxrss;
  }

private:
  bool isShownWithTitle(Window w, const std::string &title) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d_, w, &attributes) || attributes.map_state != IsViewable) return false;
    char *name = nullptr;
    bool match = false;
    if (XFetchName(d_, w, &name) && name) {
      match = std::string(name).rfind(title, 0) == 0;
      XFree(name);
    }
    return match;
  }
  // Sends the window a window manager's message of WM_PROTOCOLS (a ping or a close).
  void sendProtocol(Atom protocol) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window_;
    ev.xclient.message_type = protocols_;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(protocol);
    ev.xclient.data.l[1] = CurrentTime;
    ev.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(d_, window_, False, NoEventMask, &ev);
    XFlush(d_);
  }

  Display *d_;
  Window root_ = 0, window_ = 0;
  Atom protocols_ = 0, ping_ = 0, deleteWindow_ = 0;
  pid_t pid_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  char tmpl[] = "/tmp/bench-gui-startup-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string home = tmpl;
  setenv("BRINDOR_HOME", home.c_str(), 1);
  setenv("ZENTAVO_HOME", (home + "/zentavo").c_str(), 1);
  bench::PrivateDisplay display;
  Display *d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "bench_gui_startup: no display\n");
    return 1;
  }

  bench::check(STV_Init(), "strovia");
  bench::check(BE_Init(nullptr), "engine");
  const double fill = bench::secondsOf([&] { fillBook(home + "/book", count); });
  BE_Fini();
  STV_Fini();
  std::printf("book of %d transactions made in %.1f s\n", count, fill);

  const std::filesystem::path bin = std::filesystem::canonical("/proc/self/exe").parent_path();
  const std::vector<std::string> program = {bin / "brindor", "-D", "dir://" + home + "/book"};
  const std::vector<std::string> floorProgram = {bin / "gui_startup_floor", "Floor"};
  const std::string errLog = home + "/stderr.log";
  StartWatch watch(d);
  long peakKb = 0, floorPeakKb = 0;
  bool failed = false;
  auto run = [&](const std::vector<std::string> &args, const char *title, long &peak) {
    const double ms = watch.start(args, title, errLog);
    peak = std::max(peak, watch.stop());
    if (ms < 0) failed = true;
    return failed ? 1.0 : ms;
  };
  // A first start of each fills the system's file cache; it is not counted.
  run(program, "Brindor v", peakKb);
  run(floorProgram, "Floor", floorPeakKb);
  const bench::Pairs pairs =
      bench::measurePairs([&] { return run(program, "Brindor v", peakKb); },
                          [&] { return run(floorProgram, "Floor", floorPeakKb); }, bench::PairRule{7, 15, 60, 0.10});
  XCloseDisplay(d);
  if (failed) {
    std::ifstream log(errLog);
    std::fprintf(stderr, "bench_gui_startup: a start showed no idle titled window:\n%s",
                 std::string(std::istreambuf_iterator<char>(log), {}).c_str());
  }
  std::filesystem::remove_all(home);
  if (failed) return 1;
  const double ms = pairs.medianWork();
  char goal[32];
  std::snprintf(goal, sizeof(goal), "under %.0f ms", kGoalMs);
  std::printf(
      "brindor -D book, exec to its first idle titled main window: median %.1f ms (%.1f-%.1f), peak %.0f MB; floor "
      "(a toolkit program showing a titled window, started alike): median %.1f ms, peak %.0f MB; ratio %s %s\n",
      ms, *std::min_element(pairs.work.begin(), pairs.work.end()),
      *std::max_element(pairs.work.begin(), pairs.work.end()), static_cast<double>(peakKb) / 1024, pairs.medianFloor(),
      static_cast<double>(floorPeakKb) / 1024, pairs.ratioText().c_str(), bench::goalText(goal, ms < kGoalMs).c_str());
  return 0;
}
