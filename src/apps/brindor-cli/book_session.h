#pragma once
// The work of one command on one book, inside the banking session.
#include <functional>

typedef struct BE_BOOK BE_BOOK;
typedef struct ZV_BANKING ZV_BANKING;

namespace brindorcli {

// Initialises the banking library, opens the book at dbUrl (read-only when asked) and runs
// work on it → the exit status: openFailureStatus (4 unless given) when the book does not
// open; work's status when it is not 0 (the book is then closed discarding what the command
// did); else the book is closed keeping the changes → 0, or 4 when closing fails. The statuses of runWithBanking apply.
int runOnBook(ZV_BANKING *banking, const char *dbUrl, bool readOnly, const std::function<int(BE_BOOK *)> &work,
              int openFailureStatus = 4);

// True (after telling the user) when the output file is the book's database, one of its
// side files or lies in the book's folder: writing it would destroy the book.
bool refuseOutputInsideBook(BE_BOOK *book, const char *outFile);

}  // namespace brindorcli
