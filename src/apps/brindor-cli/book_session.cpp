// The work of one command on one book, inside the banking session.
#include "book_session.h"

#include "banking_session.h"
#include "book_open.h"

namespace brindorcli {

int runOnBook(ZV_BANKING *banking, const char *dbUrl, bool readOnly, const std::function<int(BE_BOOK *)> &work) {
  return runWithBanking(banking, [&] {
    OpenBook book;
    if (book.open(banking, dbUrl, readOnly) < 0) return 4;
    int status = work(book.get());
    if (status != 0) return status;
    return book.closeOrStatus();
  });
}

}  // namespace brindorcli
