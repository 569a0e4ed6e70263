#include <app/ff_memoryrelease.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_journal.h>
#include <strovia/db.h>
#include <velkano/roompool.h>

#include <app/ff_app.h>
#include <widgora/foxclass.h>

namespace {

// Gives the record pools' reserve back once no window of many records closed for
// kFFMemoryReserveMs.
class FF_MemoryReserve : public FXObject {
  FXX_DECLARE(FF_MemoryReserve)
public:
  enum { ID_GIVE_BACK = 1 };
  // The process's one, never destroyed: a timeout may still name it.
  static FF_MemoryReserve &instance() {
    static FF_MemoryReserve *kept = new FF_MemoryReserve;
    return *kept;
  }
  long onGiveBack(FXObject *, FXSelector, void *) {
    velk::releaseFreeMemory();
    return 1;
  }
};

FXDEFMAP(FF_MemoryReserve) FF_MemoryReserveMap[] = {
    FXMAPFUNC(SEL_TIMEOUT, FF_MemoryReserve::ID_GIVE_BACK, FF_MemoryReserve::onGiveBack),
};
FXIMPLEMENT(FF_MemoryReserve, FXObject, FF_MemoryReserveMap, ARRAYNUMBER(FF_MemoryReserveMap))

}  // namespace

bool ffHoldsManyRecords(std::size_t count) { return BE_Book_JournalIsLarge(count) != 0; }

namespace {

// The book's database gives back what its reads left, then the process its free memory but
// for keepBytes of the record pools.
void releaseMemory(FXApp *app, std::size_t keepBytes) {
  auto *ffApp = dynamic_cast<FF_App *>(app);
  BE_BOOK *book = ffApp ? ffApp->getBook() : nullptr;
  if (STV_DB *db = book ? BE_Book_GetDataBase(book) : nullptr) STV_DB_ReleaseMemory(db);
  velk::releaseFreeMemory(keepBytes);
}

}  // namespace

void ffReleaseMemory(FXApp *app) {
  if (app) app->removeTimeout(&FF_MemoryReserve::instance(), FF_MemoryReserve::ID_GIVE_BACK);
  releaseMemory(app, 0);
}

void ffReleaseRecordsMemory(FXApp *app) {
  if (!app) return ffReleaseMemory(app);
  releaseMemory(app, kFFMemoryReserveBytes);
  // A timeout of the same target and message is moved, not added: the reserve goes back
  // kFFMemoryReserveMs after the last window of many records closed.
  app->addTimeout(&FF_MemoryReserve::instance(), FF_MemoryReserve::ID_GIVE_BACK, kFFMemoryReserveMs);
}
