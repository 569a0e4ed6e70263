/*
 * Writes log messages to stderr, filtered by a level kept per domain, and passes them to one
 * replaceable hook. A lower number is more severe, and a message is written when its level does
 * not exceed its domain's. The hook is served first and regardless of that level, so it can
 * receive messages that never reach stderr. One non-recursive mutex guards the domain table and
 * the hook pointers: the small lookup helpers expect the caller to hold it, while hook code runs
 * with it released.
 */
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/logger_hook.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "text_internal.h"

namespace {

// An entry can come from setting a level alone, so its presence does not mean the domain was
// opened; the open flag tells the two apart.
struct LogDomain {
  bool open = false;
  std::string ident;
  int level = VELK_LOGGER_DEFAULT_LEVEL;
};

// The index is the numeric level, used in both directions, so the order must stay: "warning" is 4.
const char *const kLevelNames[] = {"emergency", "alert",  "critical", "error", "warning",
                                   "notice",    "info",   "debug",    "verbous"};
constexpr int kLevelCount = sizeof kLevelNames / sizeof kLevelNames[0];

const char *levelName(int level) {
  return (level >= 0 && level < kLevelCount) ? kLevelNames[level] : "unknown";
}

std::mutex loggerMutex;
VELK_LOGGER_HOOK_FN loggerHook = nullptr;
VELK_LOGGER_HOOK_WANTS_FN loggerHookWants = nullptr;
// Set while the hook runs, so a hook that logs does not call itself again.
thread_local bool insideHook = false;

// Domains by name; the default domain (NULL) is the empty name. Guarded by loggerMutex.
// Never destroyed, so code running at process exit can still log.
std::map<std::string, LogDomain> &domains() {
  static auto &all = *new std::map<std::string, LogDomain>;
  return all;
}

// NULL and "" give the same key, and a std::string is never built from a null pointer.
std::string domainKey(const char *domain) { return domain ? domain : ""; }

// Name shown for a domain: its ident when open, else the domain's name or the program's.
std::string identOf(const std::string &key) {
  // The caller holds loggerMutex. A domain opened without an ident falls through to its own name.
  auto it = domains().find(key);
  if (it != domains().end() && it->second.open && !it->second.ident.empty()) return it->second.ident;
  if (!key.empty()) return key;
  return program_invocation_short_name;
}

// Looks up with find, so asking for a level adds no entry. The caller holds loggerMutex.
int levelOf(const std::string &key) {
  auto it = domains().find(key);
  return it == domains().end() ? VELK_LOGGER_DEFAULT_LEVEL : it->second.level;
}

// The installed hook when it wants a message of this domain and level, else NULL.
VELK_LOGGER_HOOK_FN wantingHook(const char *domain, int level) {
  VELK_LOGGER_HOOK_FN hook;
  VELK_LOGGER_HOOK_WANTS_FN wants;
  {
    // Both pointers are copied under one lock so they belong together; the filter is then called
    // unlocked, since it may call back into the logger.
    std::lock_guard<std::mutex> lock(loggerMutex);
    hook = loggerHook;
    wants = loggerHookWants;
  }
  if (!hook || insideHook || (wants && !wants(domain, level))) return nullptr;
  return hook;
}

void callHook(const char *domain, int level, const char *text) {
  VELK_LOGGER_HOOK_FN hook = wantingHook(domain, level);
  if (!hook) return;
  // The flag is per thread: messages the hook logs still go to stderr, and other threads still
  // reach the hook.
  insideHook = true;
  hook(domain, level, text);
  insideHook = false;
}

int writeMessage(const char *domain, int level, const char *text, bool always) {
  if (!text) return VELK_ERROR_INVALID;
  callHook(domain, level, text);
  std::lock_guard<std::mutex> lock(loggerMutex);
  const std::string key = domainKey(domain);
  // With a domain level of 4, a message of level 4 is written and one of level 5 is dropped, which
  // still counts as success.
  if (!always && level > levelOf(key)) return 0;
  fprintf(stderr, "%s:%s: %s\n", identOf(key).c_str(), levelName(level), text);
  fflush(stderr);
  return 0;
}

// Whether a message of this domain and level is written or handed to a hook that wants it.
bool messageWanted(const char *domain, int level) {
  {
    std::lock_guard<std::mutex> lock(loggerMutex);
    // The lock must end with this block, because wantingHook takes the same mutex.
    if (level <= levelOf(domainKey(domain))) return true;
  }
  return wantingHook(domain, level) != nullptr;
}

std::string formatArgs(const char *format, va_list args) {
  va_list copy;
  // Measuring uses up an argument list, so the first pass works on a copy and the second on the
  // original.
  va_copy(copy, args);
  const int needed = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return std::string();
  std::string out(static_cast<size_t>(needed), '\0');
  // For "abc", needed is 3 and the size passed is 4; the terminator lands on the string's own.
  vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

}  // namespace

int VELK_Logger_Open(const char *domain, const char *ident, const char *logFile, int logType,
                     int facility) {
  (void)facility;
  if (logType != VELK_LoggerType_Console || logFile) return VELK_ERROR_NOT_SUPPORTED;
  std::lock_guard<std::mutex> lock(loggerMutex);
  // A level set before opening is kept, and opening again replaces only the ident.
  LogDomain &d = domains()[domainKey(domain)];
  d.open = true;
  d.ident = ident ? ident : "";
  return 0;
}

void VELK_Logger_Close(const char *domain) {
  std::lock_guard<std::mutex> lock(loggerMutex);
  // This drops the level too, so the domain falls back to the default.
  domains().erase(domainKey(domain));
}

int VELK_Logger_IsOpen(const char *domain) {
  std::lock_guard<std::mutex> lock(loggerMutex);
  auto it = domains().find(domainKey(domain));
  return it != domains().end() && it->second.open;
}

void VELK_Logger_SetLevel(const char *domain, int level) {
  std::lock_guard<std::mutex> lock(loggerMutex);
  domains()[domainKey(domain)].level = level;
}

int VELK_Logger_GetLevel(const char *domain) {
  std::lock_guard<std::mutex> lock(loggerMutex);
  return levelOf(domainKey(domain));
}

int VELK_Logger_Name2Level(const char *name) {
  if (!name) return VELK_LoggerLevel_Unknown;
  for (int level = 0; level < kLevelCount; ++level)
    if (velk_text::compareNoCaseAscii(name, kLevelNames[level]) == 0) return level;
  return VELK_LoggerLevel_Unknown;
}

int VELK_Logger_Log(const char *domain, int level, const char *text) {
  return writeMessage(domain, level, text, false);
}

int VELK_Logger_Logf(const char *domain, int level, const char *format, ...) {
  if (!format) return VELK_ERROR_INVALID;
  // Skips the formatting when nobody would receive the text. writeMessage tests the level again,
  // as perhaps only the hook wanted it.
  if (!messageWanted(domain, level)) return 0;
  va_list args;
  va_start(args, format);
  const std::string text = formatArgs(format, args);
  va_end(args);
  return writeMessage(domain, level, text.c_str(), false);
}

int VELK_Logger_LogAlwaysf(const char *domain, int level, const char *format, ...) {
  if (!format) return VELK_ERROR_INVALID;
  va_list args;
  va_start(args, format);
  const std::string text = formatArgs(format, args);
  va_end(args);
  // The last argument bypasses the domain's level only; the hook's filter still applies.
  return writeMessage(domain, level, text.c_str(), true);
}

int VELK_Logger_CreateLogMessage(const char *domain, int level, const char *text, VELK_BUFFER *buf) {
  if (!buf || !text) return VELK_ERROR_INVALID;
  const time_t now = time(nullptr);
  struct tm local {};
  if (!localtime_r(&now, &local)) return VELK_ERROR_GENERIC;
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  std::string ident;
  {
    std::lock_guard<std::mutex> lock(loggerMutex);
    // The ident is copied so that the buffer is filled without holding the lock.
    ident = identOf(domainKey(domain));
  }
  return VELK_Buffer_AppendArgs(buf, "%s:%s:%s:%s:%s\n", levelName(level), stamp,
                                ident.c_str(), domain ? domain : "", text);
}

VELK_LOGGER_HOOK_FN VELK_Logger_SetHookFnWithWants(VELK_LOGGER_HOOK_FN fn, VELK_LOGGER_HOOK_WANTS_FN wants) {
  std::lock_guard<std::mutex> lock(loggerMutex);
  VELK_LOGGER_HOOK_FN previous = loggerHook;
  loggerHook = fn;
  // The filter goes with its hook. Only the previous hook is returned, so a caller restoring it
  // must supply its filter again.
  loggerHookWants = fn ? wants : nullptr;
  return previous;
}

VELK_LOGGER_HOOK_FN VELK_Logger_SetHookFn(VELK_LOGGER_HOOK_FN fn) {
  return VELK_Logger_SetHookFnWithWants(fn, nullptr);
}
