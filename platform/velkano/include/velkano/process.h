#pragma once
// Starting external programs directly (never through a shell) without waiting for them.

typedef struct VELK_PROCESS VELK_PROCESS;

// Results of VELK_Process_Start besides the negative error codes.
#define VELK_ProcessStateNotStarted 0
#define VELK_ProcessStateRunning 1

VELK_PROCESS *VELK_Process_new(void);
// Starts program with the arguments of argLine and returns at once.
// argLine is split at blanks and TABs into arguments; double quotes group text with blanks
// into one argument (an empty pair gives an empty argument), a backslash makes a following
// quote, backslash, blank or TAB literal, any other backslash stands for itself. A caller
// that puts a value into a line escapes those four characters in it, so the value can
// neither add nor end an argument, inside quotes or not. No shell is involved:
// ";", "|", "$(...)" and the like are plain text. A program name without "/" is looked up
// in PATH. → VELK_ProcessStateRunning when the program runs; VELK_ERROR_INVALID for an unterminated
// quote, VELK_ERROR_NOT_FOUND when the program cannot be found, VELK_ERROR_FOUND when the object was
// started before, VELK_ERROR_IO when the program cannot be run.
int VELK_Process_Start(VELK_PROCESS *process, const char *program, const char *argLine);
// Releases the object; a started program keeps running. NULL is ignored.
void VELK_Process_free(VELK_PROCESS *process);
