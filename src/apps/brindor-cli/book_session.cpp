// The work of one command on one book, inside the banking session.
#include "book_session.h"

#include <console_program/output_file.h>
#include <engine/lib/book/be_book.h>
#include <strovia/db.h>

#include "banking_session.h"
#include "book_open.h"

namespace brindorcli {

int runOnBook(ZV_BANKING *banking, const char *dbUrl, bool readOnly, const std::function<int(BE_BOOK *)> &work,
              int openFailureStatus) {
  return runWithBanking(banking, [&] {
    // Lives inside the lambda, so the book is closed and freed before control returns to
    // runWithBanking.
    OpenBook book;
    if (book.open(banking, dbUrl, readOnly) < 0) return openFailureStatus;
    int status = work(book.get());
    // Skips closeOrStatus, so the book is still open when its holder dies and the destructor
    // closes it with the discard flag.
    if (status != 0) return status;
    return book.closeOrStatus();
  });
}

bool outputFileRefused(BE_BOOK *book, const char *outFile) {
  return console_program::outputFileRefused(BE_Book_GetDataBase(book), "book", outFile);
}

}  // namespace brindorcli
