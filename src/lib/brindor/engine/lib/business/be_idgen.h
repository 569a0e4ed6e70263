#pragma once
// Short, readable document numbers for business jobs: a prefix, the seconds since
// 2010-01-01 00:00:00 UTC in base 23 over an alphabet without easily confused characters,
// and one check character that reveals a mistyped alphabet character.

typedef struct VELK_BUFFER VELK_BUFFER;

// Appends a new id made with the prefix (NULL or empty: none) to buffer. 0, or VELK_ERROR_BAD_DATA when
// the new id fails its own check.
int BE_IdGen_MkId(const char *prefix, VELK_BUFFER *buffer);
// The same, made as if step seconds later (a further id when the one of this second is taken).
int BE_IdGen_MkIdAfter(const char *prefix, unsigned int step, VELK_BUFFER *buffer);
// 0 when the last character of id is the check character of the characters before it;
// otherwise logs "Id [%s] is invalid" and returns VELK_ERROR_BAD_DATA.
int BE_IdGen_CheckId(const char *id);
