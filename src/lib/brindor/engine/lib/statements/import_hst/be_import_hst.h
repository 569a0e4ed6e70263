#pragma once
// Import of the older finance program's data: its bank accounts with their transfers and
// its booked statements with their categories, read from its configuration-tree files,
// become an import context of the online-banking layer. Nothing is written to the book.

#include "engine/lib/statements/be_stm_debugctx.h"

typedef struct BE_BOOK BE_BOOK;
typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;

// Environment variable: when set, the filled context is also written, for debugging, to a
// new private file (mode 0600, unique name "brindor-hst-…") in the temporary folder.
#define BE_IMPORTHST_SAVECTX_ENV BE_SAVECTX_ENV

// Fills ctx from the program's files below folder (the banking layer's user data folder):
// "apps/hestrel/settings.conf", "apps/hestrel/data/categories.db" and every "*.trans" file
// below "apps/hestrel/data/transactions". The book is accepted and not used. → 0,
// VELK_ERROR_USER_ABORTED when the user aborted, or the first failing read's code (ctx may then hold
// part of the data).
int BE_Book_ImportHst(BE_BOOK *book, const char *folder, ZV_IMEXPORTER_CONTEXT *ctx);
