#pragma once
// The reason of a failure in words for the user, beside its negative code: the function that
// refuses a request says which record, which value and what the user can do; the program that
// shows the failure takes the reason and shows it with the failed step. One reason per thread;
// a new one replaces an older one that nobody took.

// Sets the reason (printf format, UTF-8).
void VELK_Error_SetReasonf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Forgets the reason: a caller that starts a new request clears what an earlier one left.
void VELK_Error_ClearReason(void);
// Copies the reason set since the last take or clear into buffer (at most size bytes,
// NUL-terminated) and forgets it → 1, or 0 (buffer empty) when there is none.
int VELK_Error_TakeReason(char *buffer, int size);
