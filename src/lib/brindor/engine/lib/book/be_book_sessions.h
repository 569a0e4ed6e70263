#pragma once
// Undoing a piece of work by its change sessions: every edit that changed the book is a
// session the database keeps for undo. Work that may have to be taken back (an import the
// user cancels) notes the newest session before it begins and undoes the ones it made.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;

// The id of the book's newest change session; 0 when there is none or they cannot be read.
uint32_t BE_Book_GetNewestSessionId(BE_BOOK *book);

// Undoes the change sessions after before (the newest one when the work began) in one
// transaction, provided they are all this handle's own: another program's session among
// them, or one of the work's no longer kept, gives STV_ERROR_CHANGED (logged, nothing undone),
// since undoing sessions takes back every later one. → 0, also when there is none; or the
// undo's negative code.
int BE_Book_UndoSessionsAfter(BE_BOOK *book, uint32_t before);
