#pragma once
// Logging by domain and level: console output (standard error) filtered by each
// domain's level, plus a hook that sees every message before the filter.

typedef struct VELK_BUFFER VELK_BUFFER;

enum {
  VELK_LoggerLevel_Emergency = 0,
  VELK_LoggerLevel_Alert = 1,
  VELK_LoggerLevel_Critical = 2,
  VELK_LoggerLevel_Error = 3,
  VELK_LoggerLevel_Warning = 4,
  VELK_LoggerLevel_Notice = 5,
  VELK_LoggerLevel_Info = 6,
  VELK_LoggerLevel_Debug = 7,
  VELK_LoggerLevel_Verbous = 8,
  VELK_LoggerLevel_Unknown = -1
};

// Log types: the console (standard error) is the only one.
enum { VELK_LoggerType_Console = 0 };
// Facility of the messages (accepted, not used by the console).
enum { VELK_LoggerFacility_User = 4 };

// Level of a domain that was never opened, and of a newly opened one.
#define VELK_LOGGER_DEFAULT_LEVEL VELK_LoggerLevel_Warning
// The library's own domain.
#define VELK_LOGDOMAIN "velkano"

// Opens a domain (NULL: the default domain) writing to the console; ident names the
// program in console lines. Another log type or a log file → VELK_ERROR_NOT_SUPPORTED.
int VELK_Logger_Open(const char *domain, const char *ident, const char *logFile, int logType,
                     int facility);
void VELK_Logger_Close(const char *domain);
int VELK_Logger_IsOpen(const char *domain);
void VELK_Logger_SetLevel(const char *domain, int level);
int VELK_Logger_GetLevel(const char *domain);
// "emergency" … "verbous" (any case) → level; unknown or NULL → -1.
int VELK_Logger_Name2Level(const char *name);

// Hands text to the hook, then writes it when level ≤ the domain's level.
int VELK_Logger_Log(const char *domain, int level, const char *text);
// printf-style form of VELK_Logger_Log, used by the macros below.
int VELK_Logger_Logf(const char *domain, int level, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
// The same, written whatever the domain's level (the hook sees it too).
int VELK_Logger_LogAlwaysf(const char *domain, int level, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Appends one complete record "level:YYYY/MM/DD hh:mm:ss:ident:domain:text\n" to buf.
int VELK_Logger_CreateLogMessage(const char *domain, int level, const char *text, VELK_BUFFER *buf);

// Receives every message of every domain and level before the level filter.
typedef void (*VELK_LOGGER_HOOK_FN)(const char *domain, int level, const char *text);
// Installs fn (NULL removes it) and returns the previous hook.
VELK_LOGGER_HOOK_FN VELK_Logger_SetHookFn(VELK_LOGGER_HOOK_FN fn);

// Messages carry their source position: "path:" line right-aligned in 5 places ": " text.
#define VELK_LOG_AT(domain, level, fmt, ...) \
  VELK_Logger_Logf((domain), (level), "%s:%5d: " fmt, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)
#define VELK_LOG_ERROR(domain, fmt, ...) \
  VELK_LOG_AT(domain, VELK_LoggerLevel_Error, fmt __VA_OPT__(, ) __VA_ARGS__)
#define VELK_LOG_WARN(domain, fmt, ...) \
  VELK_LOG_AT(domain, VELK_LoggerLevel_Warning, fmt __VA_OPT__(, ) __VA_ARGS__)
#define VELK_LOG_NOTICE(domain, fmt, ...) \
  VELK_LOG_AT(domain, VELK_LoggerLevel_Notice, fmt __VA_OPT__(, ) __VA_ARGS__)
#define VELK_LOG_INFO(domain, fmt, ...) \
  VELK_LOG_AT(domain, VELK_LoggerLevel_Info, fmt __VA_OPT__(, ) __VA_ARGS__)
#define VELK_LOG_DEBUG(domain, fmt, ...) \
  VELK_LOG_AT(domain, VELK_LoggerLevel_Debug, fmt __VA_OPT__(, ) __VA_ARGS__)
#define VELK_LOG_VERBOUS(domain, fmt, ...) \
  VELK_LOG_AT(domain, VELK_LoggerLevel_Verbous, fmt __VA_OPT__(, ) __VA_ARGS__)
// Written whatever the log level of the domain.
#define VELK_LOG_ALWAYS(level, domain, fmt, ...)                                           \
  VELK_Logger_LogAlwaysf((domain), (level), "%s:%5d: " fmt, __FILE__, __LINE__ __VA_OPT__(, ) \
                             __VA_ARGS__)
