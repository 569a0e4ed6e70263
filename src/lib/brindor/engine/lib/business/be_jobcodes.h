#pragma once
// A new job number that no job of its type holds.
#include <stdint.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct VELK_BUFFER VELK_BUFFER;

// Appends a new code with the prefix (BE_IdGen_MkId) that no job of the type holds
// (BE_Book_JobCodeHeld) → 0, the read's code, or VELK_ERROR_FOUND when none of the codes
// tried is free.
int BE_Book_NewJobCode(BE_BOOK *book, int jobType, const char *prefix, VELK_BUFFER *buffer);
