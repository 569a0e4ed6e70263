// The work of one command on one book, inside the banking session.
#include "book_session.h"

#include <cstdio>

#include <engine/lib/book/be_book.h>
#include <strovia/db.h>

#include "banking_session.h"
#include "book_open.h"

namespace brindorcli {

int runOnBook(ZV_BANKING *banking, const char *dbUrl, bool readOnly, const std::function<int(BE_BOOK *)> &work,
              int openFailureStatus) {
  return runWithBanking(banking, [&] {
    OpenBook book;
    if (book.open(banking, dbUrl, readOnly) < 0) return openFailureStatus;
    int status = work(book.get());
    if (status != 0) return status;
    return book.closeOrStatus();
  });
}

bool refuseOutputInsideBook(BE_BOOK *book, const char *outFile) {
  if (!STV_DB_HoldsPath(BE_Book_GetDataBase(book), outFile)) return false;
  fprintf(stderr, "ERROR: The output file \"%s\" (-o/--outfile) lies inside the book; choose a file "
                  "outside the book's folder.\n", outFile);
  return true;
}

}  // namespace brindorcli
