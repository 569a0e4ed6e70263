/*
 * Gives tests their surroundings: temporary folders, changed environment variables, child programs
 * with captured output, and small file and text helpers. TempDir and ScopedEnv undo their work
 * when they die, so a test leaves its surroundings as it found them. run starts a program and
 * gathers its output and status in a RunResult, which expectFrameRun compares with a FrameCase.
 * FifoWatch uses a thread to find out whether some program really reads from a path.
 */
#include "testsupport.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

// POSIX leaves this declaration to the program. run passes it on, so a child sees the variables a
// ScopedEnv has set.
extern char **environ;

namespace testsupport {

namespace {

// Where test folders are made: BRINDOR_TEST_TMPDIR when set; else the memory file system
// /dev/shm when there is one, where the disk syncs of books and settings cost nothing while
// the engine runs exactly the code it runs on a disk; else TMPDIR or /tmp.
std::string tempBase() {
  // A variable that is set but empty counts as unset, here and for TMPDIR.
  if (const char *chosen = getenv("BRINDOR_TEST_TMPDIR"); chosen && *chosen) return chosen;
  if (access("/dev/shm", W_OK | X_OK) == 0 && std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
  const char *base = getenv("TMPDIR");
  return base && *base ? base : "/tmp";
}

}  // namespace

TempDir::TempDir() {
  std::string tmpl = tempBase() + "/brindor-test-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer ending in
  // NUL.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failure there instead of throwing, and an exception
  // leaving a destructor would end the process.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const char *name, const char *value) : name_(name) {
  const char *old = getenv(name);
  had_ = old != nullptr;
  // The old value is copied first, because setenv may invalidate the pointer getenv returned.
  if (had_) old_ = old;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

// had_ keeps a variable that was empty apart from one that was not set, so each returns to its
// former state.
ScopedEnv::~ScopedEnv() {
  if (had_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

// Both outputs are read as they become ready, so a child that fills one pipe is not held up while
// the other is read to its end. With outPath, standard output goes to that existing file and out
// stays empty. argv[0] must be a path, as posix_spawn does not search PATH.
RunResult run(const std::vector<std::string> &argv, const std::string &input, const char *outPath) {
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
  if (outPath)
    posix_spawn_file_actions_addopen(&fa, 1, outPath, O_WRONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&fa, errPipe[1], 2);
  // These run in the child after the copies to 0, 1 and 2. If the child kept the write end of its
  // own input, it would never see the end of that input.
  for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
    posix_spawn_file_actions_addclose(&fa, fd);
  std::vector<char *> args;
  for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent drops the child's ends. While it held a write end of an output pipe, reading there
  // would never reach the end.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  RunResult r;
  if (rc != 0) {
    close(inPipe[1]);
    close(outPipe[0]);
    close(errPipe[0]);
    r.err = "cannot start " + argv[0];
    return r;
  }
  size_t written = 0;
  // Without input the child sees end of file at once, and the loop below starts with the two
  // output pipes alone.
  if (input.empty()) {
    close(inPipe[1]);
    inPipe[1] = -1;
  }
  struct pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
  int open = 2;
  while (open > 0 || inPipe[1] >= 0) {
    // Once the input end is closed, its entry still holds the old descriptor number, so poll must
    // no longer be given it.
    int n = inPipe[1] >= 0 ? 3 : 2;
    if (poll(fds, n, -1) < 0) break;
    for (int i = 0; i < 2; i++) {
      // A hang-up can come while data is still in the pipe, so it leads to a read too, and the
      // pipe counts as finished when read returns 0 or an error. poll skips entries whose
      // descriptor is -1.
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP))) {
        char buf[4096];
        ssize_t got = read(fds[i].fd, buf, sizeof buf);
        if (got <= 0) {
          close(fds[i].fd);
          fds[i].fd = -1;
          open--;
        } else {
          (i == 0 ? r.out : r.err).append(buf, got);
        }
      }
    }
    if (inPipe[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = write(inPipe[1], input.data() + written, input.size() - written);
      if (w > 0) written += w;
      // Closing after the last byte gives the child its end of input; after a failed write the
      // rest is dropped.
      if (w <= 0 || written == input.size()) {
        close(inPipe[1]);
        inPipe[1] = -1;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gets 128 plus the signal number, as in a shell: SIGKILL, 9, gives
  // 137.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

void expectFrameRun(const FrameCase &c, const RunResult &r) {
  EXPECT_EQ(c.status, r.status) << r.err;
  // Usage and version asked for are the answer, on standard output; all else is said on
  // standard error.
  bool asked = false;
  for (const std::string &arg : c.args) asked = asked || arg == "-h" || arg == "--help" || arg == "--version";
  // An expected failure moves the text to standard error even when help was among the arguments.
  // The other stream must be empty in either case.
  asked = asked && c.status == 0;
  const std::string &said = asked ? r.out : r.err;
  EXPECT_EQ("", asked ? r.err : r.out);
  for (const std::string &text : c.errHas) EXPECT_NE(std::string::npos, said.find(text)) << text << "\n" << said;
  for (const std::string &text : c.errLacks) EXPECT_EQ(std::string::npos, said.find(text)) << text << "\n" << said;
}

// The pattern must cover the whole text: "b" does not match "abc", but ".*b.*" does.
bool matchesPattern(const std::string &text, const std::string &pattern) {
  return std::regex_match(text, std::regex(pattern));
}

// The replacement may refer to groups of the pattern, such as $1. Without firstOnly every match is
// replaced.
std::string replacePattern(const std::string &text, const std::string &pattern, const std::string &replacement,
                           bool firstOnly) {
  return std::regex_replace(text, std::regex(pattern), replacement,
                            firstOnly ? std::regex_constants::format_first_only : std::regex_constants::format_default);
}

// A file that cannot be opened gives an empty text, the same as an empty file.
std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string &path, const std::string &content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// Directory order is unspecified, so the names are sorted to compare reliably. Subfolders are
// listed by name but not entered.
std::vector<std::string> listFolder(const std::string &path) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(path))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string dataPath(const std::string &relative) { return std::string(BRINDOR_TEST_DATA) + "/" + relative; }

// Collects the numbers that open the table rows below the program's heading: "| 2 | ..." gives 2,
// while header and separator rows hold no number and are passed over. Any line starting with "#"
// ends the section unless it is that heading again. Duplicates are kept.
std::vector<int> readmeExitStatuses(const std::string &program) {
  std::istringstream readme(readFile(dataPath("../../README.md")));
  std::vector<int> statuses;
  bool inSection = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("#", 0) == 0) {
      inSection = line == "### `" + program + "`";
      continue;
    }
    int status = 0;
    if (inSection && sscanf(line.c_str(), "| %d |", &status) == 1) statuses.push_back(status);
  }
  std::sort(statuses.begin(), statuses.end());
  return statuses;
}
std::string binPath(const std::string &program) { return std::string(BRINDOR_BIN_DIR) + "/" + program; }

// The two flags are atomic because the watching thread and the test's thread both use them.
struct FifoWatch::State {
  std::atomic<bool> stop{false};
  std::atomic<bool> came{false};
  std::thread writer;
};

FifoWatch::FifoWatch(const std::string &path) : path_(path), state_(new State) {
  // The FIFO is made before the thread starts, so the thread's opens find it.
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path);
  state_->writer = std::thread([this] {
    while (!state_->stop) {
      // Without a reader a non-blocking open for writing fails at once (ENXIO). A reader that
      // only opens without waiting to look at what it is (and closes again) is no reader; one
      // that reads waits on this open end and is still there a moment later.
      const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int again = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (again >= 0) {
          state_->came = true;
          close(again);
        }
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
}

// The first call ends the watch and joins the thread, so the answer is final and later calls
// repeat it. Ask after the program under test has finished, because a reader that comes later is
// not seen.
bool FifoWatch::readerCame() {
  if (state_->writer.joinable()) {
    state_->stop = true;
    state_->writer.join();
  }
  return state_->came;
}

// The call is made for its join: destroying a running std::thread ends the process, and the thread
// uses state_ until it stops.
FifoWatch::~FifoWatch() {
  readerCame();
  delete state_;
}

}  // namespace testsupport
