#pragma once
// Library start-up and shut-down, and the assertion used for programming errors.

// Initialises the library. Counted: every successful call needs one VELK_Fini.
int VELK_Init(void);
// Undoes one VELK_Init; the last call releases what the library holds.
int VELK_Fini(void);
// Number of VELK_Init calls not yet undone.
int VELK_IsInitialised(void);

// Reports a failed assertion (expression, function, source position) and aborts.
[[noreturn]] void VELK_AssertFailed(const char *expression, const char *function, const char *file,
                                    int line);

// Aborts with the failed expression and its position when expr is false. Always active.
#define VELK_ASSERT(expr) \
  ((expr) ? (void)0 : VELK_AssertFailed(#expr, __func__, __FILE__, __LINE__))
