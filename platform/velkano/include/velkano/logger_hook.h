#pragma once
// A logger hook that says which messages it does anything with: it receives only those, and
// VELK_Logger_Logf formats a message only when the domain's level lets it be written or the hook
// wants it.

#include <velkano/logger.h>

// Tells whether the hook does anything with a message of this domain and level (non-zero: yes).
typedef int (*VELK_LOGGER_HOOK_WANTS_FN)(const char *domain, int level);
// Installs fn like VELK_Logger_SetHookFn and with it wants (NULL: the hook wants every message).
// VELK_Logger_SetHookFn drops the wants of the hook it replaces.
VELK_LOGGER_HOOK_FN VELK_Logger_SetHookFnWithWants(VELK_LOGGER_HOOK_FN fn, VELK_LOGGER_HOOK_WANTS_FN wants);
