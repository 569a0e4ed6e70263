#pragma once
// The work of one command on one book, inside the banking session.
#include <functional>

typedef struct BE_BOOK BE_BOOK;
typedef struct ZV_BANKING ZV_BANKING;

namespace brindorcli {

// Exit status of a command whose output file is refused or cannot be written, or whose
// output cannot be made; also of a book that cannot be opened, read, written or closed.
inline constexpr int kStatusOutputFailed = 4;

// The status of a command whose main work on the book failed with the engine's negative code
// (importing, exporting, reconciling, reading a report's splits): the code itself, which the
// program ends with modulo 256 (-6 ends 250).
inline int engineCodeStatus(int code) { return code < 0 ? code : kStatusOutputFailed; }

// Initialises the banking library, opens the book at dbUrl (read-only when asked) and runs
// work on it → the exit status: openFailureStatus (4 unless given) when the book does not
// open; work's status when it is not 0 (the book is then closed discarding what the command
// did); else the book is closed keeping the changes → 0, or 4 when closing fails. The statuses of runWithBanking apply.
int runOnBook(ZV_BANKING *banking, const char *dbUrl, bool readOnly, const std::function<int(BE_BOOK *)> &work,
              int openFailureStatus = 4);

// True (after telling the user) when outFile must not be written by a command on book: it
// lies inside the book, or names a folder, a pipe, a device or a write-protected file
// (console_program::outputFileRefused). Every writing command asks before its work.
bool outputFileRefused(BE_BOOK *book, const char *outFile);

}  // namespace brindorcli
