#pragma once
// A program run as a process of its own, measured as a whole: its wall and processor seconds,
// page faults and peak resident memory (the kernel's high-water mark of the process alone).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct Measured {
  double seconds = 0;  // processor time of the work
  double wall = 0;
  double count = 0;
  long pageFaults = 0;
  long peakKb = 0;
};

// Runs the program (found on PATH unless the name has a slash) with its arguments in a new
// process, standard output into *out (NULL: to nowhere), standard input from inFile unless that
// is empty → its measures; ends the benchmark when it fails.
inline Measured runProcess(const std::vector<std::string> &args, std::string *out, const std::string &inFile = "") {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (!inFile.empty() && !std::freopen(inFile.c_str(), "r", stdin)) _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  Measured m;
  m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string line;
    for (const std::string &a : args) line += (line.empty() ? "" : " ") + a;
    std::fprintf(stderr, "benchmark: %s failed\n", line.c_str());
    std::exit(1);
  }
  m.seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m.pageFaults = usage.ru_minflt;
  m.peakKb = usage.ru_maxrss;
  if (out) *out = text;
  return m;
}

}  // namespace bench
