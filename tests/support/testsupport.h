#pragma once
// Helpers for tests: private temporary folders, scoped environment variables,
// running programs and reading files.
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder (mode 0700) removed with everything in it when the object dies; on a memory
// file system when the machine has one (BRINDOR_TEST_TMPDIR chooses another place).
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// Sets (or, with nullptr, unsets) an environment variable and restores it on destruction.
class ScopedEnv {
public:
  ScopedEnv(const char *name, const char *value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  std::string name_;
  std::string old_;
  bool had_;
};

// A temporary folder that is the user data folder (BRINDOR_HOME) while it lives; the
// online-banking layer's folder (ZENTAVO_HOME) is its subfolder "zentavo".
class TempHome {
public:
  TempHome()
      : env_("BRINDOR_HOME", dir_.path().c_str()),
        banking_("ZENTAVO_HOME", dir_.file("zentavo").c_str()) {}
  const std::string &path() const { return dir_.path(); }
  std::string file(const std::string &name) const { return dir_.file(name); }

private:
  TempDir dir_;
  ScopedEnv env_;
  ScopedEnv banking_;
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs a program with an argument vector (no shell), optional standard input. With outPath
// its standard output goes to that file (opened for writing, e.g. /dev/full) instead of out.
RunResult run(const std::vector<std::string> &argv, const std::string &input = "", const char *outPath = nullptr);

// One case of a command-line program's frame (global options, command word, help, exit
// status): its arguments, the exit status, texts standard error must hold and texts it must
// not; standard output stays empty. bankingTouched, for a program with a banking layer: its
// folder exists afterwards (a command got as far as its work).
struct FrameCase {
  const char *name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> errHas;
  std::vector<std::string> errLacks = {};
  bool bankingTouched = false;
};

// Checks a run of the case: its status, an empty standard output and the texts of standard
// error; for help or the version asked for (status 0), the texts of standard output and an
// empty standard error.
void expectFrameRun(const FrameCase &c, const RunResult &r);

// Regular expressions (ECMAScript grammar) for tests, compiled here once: <regex> in a test
// file costs more compile time than the rest of the file. matchesPattern: the whole text
// matches; replacePattern: each match (or only the first) replaced as std::regex_replace does.
bool matchesPattern(const std::string &text, const std::string &pattern);
std::string replacePattern(const std::string &text, const std::string &pattern, const std::string &replacement,
                           bool firstOnly = false);

std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &content);
// Names of the entries of a folder (hidden ones too), sorted.
std::vector<std::string> listFolder(const std::string &path);
std::string dataPath(const std::string &relative);  // file under tests/data
// The exit statuses that the README's table for program lists (its rows "| N | ..." below
// the heading "### `program`"), in ascending order.
std::vector<int> readmeExitStatuses(const std::string &program);
std::string binPath(const std::string &program);    // program under build/bin

// A FIFO at path that notes whether anything read it (opened it and waited on it) while the watch lived: a
// writer keeps trying to open its other end, so a reader blocked on it is let go at once
// (it reads an end of file) instead of hanging the test.
class FifoWatch {
public:
  explicit FifoWatch(const std::string &path);
  ~FifoWatch();
  FifoWatch(const FifoWatch &) = delete;
  FifoWatch &operator=(const FifoWatch &) = delete;
  // Stops watching → true when a reader opened the FIFO.
  bool readerCame();

private:
  std::string path_;
  struct State;
  State *state_;
};

}  // namespace testsupport
