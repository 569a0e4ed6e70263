#include <app/ff_memoryrelease.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_journal.h>
#include <strovia/db.h>
#include <velkano/roompool.h>

#include <app/ff_app.h>

bool ffHoldsManyRecords(std::size_t count) { return BE_Book_JournalIsLarge(count) != 0; }

void ffReleaseMemory(FXApp *app) {
  auto *ffApp = dynamic_cast<FF_App *>(app);
  BE_BOOK *book = ffApp ? ffApp->getBook() : nullptr;
  if (STV_DB *db = book ? BE_Book_GetDataBase(book) : nullptr) STV_DB_ReleaseMemory(db);
  velk::releaseFreeMemory();
}
