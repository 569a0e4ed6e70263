#pragma once
// The program brindor of the build (or another program of the tests) run as a process of its
// own on the test's display and user data folder: started with its arguments, its standard
// error kept in a file, its main window found on the X server, closed as a user closes it,
// and its exit status.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "guitest.h"
#include "testsupport.h"

extern char **environ;

namespace foxtest {

// Libraries below the toolkit keep caches for the life of the process.
inline constexpr char kProgramLeakSuppressions[] =
    "leak:libfontconfig.so\nleak:libX11.so\nleak:libXft.so\nleak:libfreetype.so\nleak:libxcb.so\n"
    "leak:libFOX-1.6.so\n";

// Writes the suppressions to lsanFile and names it in LSAN_OPTIONS for the programs started
// after; call unsetenv("LSAN_OPTIONS") when done.
inline void suppressProgramLeaks(const std::string &lsanFile) {
  testsupport::writeFile(lsanFile, kProgramLeakSuppressions);
  setenv("LSAN_OPTIONS", ("suppressions=" + lsanFile).c_str(), 1);
}

class ProgramRun {
public:
  // Starts brindor with args (after the program's name); standard error goes to errFile.
  ProgramRun(const std::vector<std::string> &args, const std::string &errFile)
      : ProgramRun(testsupport::binPath("brindor"), args, errFile) {}
  // Starts program (a path) with args.
  ProgramRun(const std::string &program, const std::vector<std::string> &args, const std::string &errFile)
      : errFile_(errFile) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid_, all[0].c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&fa);
  }
  // A program still running is killed.
  ~ProgramRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ProgramRun(const ProgramRun &) = delete;
  ProgramRun &operator=(const ProgramRun &) = delete;

  bool started() const { return pid_ > 0; }
  // Waits (the test's application handling its events meanwhile) until a top-level window
  // titled with prefix shows that is not except → its X id, or 0 after about ms milliseconds.
  static unsigned long waitForWindow(const std::string &prefix, unsigned long except = 0, int ms = 30000) {
    unsigned long w = 0;
    guitest::user::waitUntil([&] { return (w = guitest::user::findProgramWindow(prefix, except)) != 0; }, ms);
    return w;
  }
  // Closes window (0: none, the program ends by itself) as a user does and waits for the end
  // of the program → its exit status, or 128 + the signal that ended it (SIGKILL after about
  // 30 seconds).
  int closeAndWait(unsigned long window) {
    if (window) guitest::user::closeProgramWindow(window);
    int status = -1;
    const bool ended = guitest::user::waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 30000);
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // What the program wrote to standard error so far.
  std::string errors() const { return testsupport::readFile(errFile_); }

private:
  pid_t pid_ = 0;
  std::string errFile_;
};

}  // namespace foxtest
