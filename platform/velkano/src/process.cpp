// Starting external programs: the argument line becomes an argument vector, the program
// is run by a grandchild (so no zombie is left behind for a caller that never waits) and
// a close-on-exec pipe reports whether exec succeeded.
#include <velkano/error.h>
#include <velkano/process.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char **environ;

struct VELK_PROCESS {
  bool started = false;
};

namespace {

// Characters a backslash makes literal. Blanks belong here so that a substituted value,
// escaped by its caller, stays inside its argument also where it stands outside quotes.
bool isEscapable(char c) { return c == '"' || c == '\\' || c == ' ' || c == '\t'; }

// Splits an argument line; nullopt for an unterminated quote.
std::optional<std::vector<std::string>> splitArguments(std::string_view line) {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false, inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && isEscapable(line[i + 1])) {
      current += line[++i];
      inArgument = true;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (inArgument) args.push_back(std::move(current));
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (inQuotes) return std::nullopt;
  if (inArgument) args.push_back(std::move(current));
  return args;
}

bool isExecutableFile(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file to execute: the name itself when it holds a "/", else the first match in PATH.
std::optional<std::string> resolveProgram(const std::string &program) {
  if (program.find('/') != std::string::npos)
    return isExecutableFile(program) ? std::optional(program) : std::nullopt;
  const char *searchPath = getenv("PATH");
  std::string_view folders(searchPath && *searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin");
  while (true) {
    const size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    if (!folder.empty()) {
      const std::string candidate = folder + "/" + program;
      if (isExecutableFile(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    folders.remove_prefix(colon + 1);
  }
}

// Runs path with argv in a grandchild process. Only async-signal-safe calls happen after
// fork. → 0 once exec succeeded, else the errno of the failure.
int spawnDetached(const std::string &path, const std::vector<char *> &argv) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t child = fork();
  if (child < 0) {
    const int err = errno;
    close(report[0]);
    close(report[1]);
    return err;
  }
  if (child == 0) {
    close(report[0]);
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      execve(path.c_str(), argv.data(), environ);
      const int err = errno;
      (void)!write(report[1], &err, sizeof err);
      _exit(127);
    }
    if (grandchild < 0) {
      const int err = errno;
      (void)!write(report[1], &err, sizeof err);
    }
    _exit(0);
  }
  close(report[1]);
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The pipe closes without data when exec succeeded.
  int err = 0;
  ssize_t got;
  while ((got = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return got == static_cast<ssize_t>(sizeof err) ? (err ? err : EIO) : 0;
}

}  // namespace

VELK_PROCESS *VELK_Process_new(void) { return new VELK_PROCESS; }

int VELK_Process_Start(VELK_PROCESS *process, const char *program, const char *argLine) {
  if (!process || !program || !*program) return VELK_ERROR_INVALID;
  if (process->started) return VELK_ERROR_FOUND;
  auto args = splitArguments(argLine ? argLine : "");
  if (!args) return VELK_ERROR_INVALID;
  const auto path = resolveProgram(program);
  if (!path) return VELK_ERROR_NOT_FOUND;

  args->insert(args->begin(), program);
  std::vector<char *> argv;
  for (auto &arg : *args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (spawnDetached(*path, argv) != 0) return VELK_ERROR_IO;
  process->started = true;
  return VELK_ProcessStateRunning;
}

void VELK_Process_free(VELK_PROCESS *process) { delete process; }
